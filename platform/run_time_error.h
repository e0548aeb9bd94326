#pragma once
// A run-time error: a numeric code and the place in the program that raised
// it. The place is two 16-bit words, stable from run to run: a number for the
// source file and the line.
#include <cstdint>
#include <source_location>
#include <string>

namespace platform {

struct ErrorPlace {
  uint16_t segment = 0;
  uint16_t offset = 0;
  static ErrorPlace of(const std::source_location& where);
};

struct RunTimeError {
  uint16_t code;
  ErrorPlace place;
};

// A request to end the program run with an exit code (the program's own
// stop, as after Ctrl-C in a field). Not an error: it carries no place.
struct Halt {
  int exitCode;
};

[[noreturn]] void raiseRunTimeError(uint16_t code, std::source_location where = std::source_location::current());

// The run-time error code for a failed operating-system call.
uint16_t codeForErrno(int err, bool writing);

// Four upper-case hexadecimal digits, the most significant first.
std::string hexWord(uint16_t value);
// The message of a run-time error code ("File not found" for 2, "Undefined
// error" for a code that has none), without a full stop.
std::string errorMessage(uint16_t code);
// The one-line report that ends a program on a run-time error no handler
// takes: "Runtime error N at SSSS:OOOO: message." (code in decimal, place in
// hexadecimal words).
std::string runTimeErrorReport(const RunTimeError& error);

}  // namespace platform
