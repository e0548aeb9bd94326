// The report line that ends a program on a run-time error.
#include <gtest/gtest.h>

#include "platform/run_time_error.h"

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
