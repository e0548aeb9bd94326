// The messages of run-time errors and the report line that ends a program on one.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "platform/core/run_time_error.h"

TEST(RunTimeErrorReport, CodePlaceAndMessageOnOneLine) {
  struct Case {
    platform::RunTimeError error;
    std::string line;
  };
  // The code is printed in decimal and the address as two groups of four upper-case hex digits, so
  // 0x00FF keeps its zeros. Code 999 has no text of its own and gets the general one.
  const Case cases[] = {
      {{2, {0x0000, 0x0001}}, "Runtime error 2 at 0000:0001: File not found."},
      {{203, {0xABCD, 0x00FF}}, "Runtime error 203 at ABCD:00FF: Heap overflow error."},
      {{999, {0xFFFF, 0xFFFF}}, "Runtime error 999 at FFFF:FFFF: Undefined error."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, platform::runTimeErrorReport(c.error));
}

// Every code of the table by its number, so that no name stands for a wrong
// number and no code loses its message; the numbers between have none.
TEST(RunTimeErrorMessages, EveryCodeOfTheTable) {
  const std::pair<uint16_t, const char*> table[] = {
      {2, "File not found"},
      {3, "Path not found"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {6, "Invalid file handle or damaged file"},
      {12, "Invalid drive number"},
      {15, "Invalid drive"},
      {17, "Cannot rename across drives"},
      {100, "Disk read error"},
      {101, "Disk write error"},
      {102, "File not assigned"},
      {103, "File not open"},
      {105, "File not open for output"},
      {106, "Invalid numeric format"},
      {150, "Disk is write protected"},
      {152, "Drive not ready"},
      {153, "Unknown command"},
      {154, "CRC error in data"},
      {155, "Bad drive request structure length"},
      {156, "Disk seek error"},
      {157, "Unknown media type"},
      {158, "Sector not found"},
      {159, "Printer out of paper"},
      {160, "Device write fault"},
      {161, "Device read fault"},
      {162, "Hardware failure"},
      {200, "Division by zero"},
      {202, "Stack overflow error"},
      {203, "Heap overflow error"},
      {205, "Floating point overflow"},
      {206, "Floating pint underflow"},
      {207, "Invalid floating point operation"},
  };
  std::map<uint16_t, std::string> expected(std::begin(table), std::end(table));
  for (uint16_t code = 0; code <= 256; ++code) {
    const auto it = expected.find(code);
    EXPECT_EQ(it == expected.end() ? "Undefined error" : it->second, platform::errorMessage(code)) << code;
  }
}
