#pragma once
// A run-time error: a numeric code and the place in the program that raised
// it. The place is two 16-bit words, stable from run to run: a number for the
// source file and the line.
#include <cstdint>
#include <source_location>
#include <string>

namespace platform {

// The codes of run-time errors, each given its message by errorMessage:
// 2..17 the errors of file operations, 100..106 of files misused or
// unreadable, 150..162 of disks and devices, 200..207 of computation.
namespace errors {
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kTooManyOpenFiles = 4;
inline constexpr uint16_t kAccessDenied = 5;
inline constexpr uint16_t kDamagedFile = 6;
inline constexpr uint16_t kInvalidDriveNumber = 12;
inline constexpr uint16_t kInvalidDrive = 15;
inline constexpr uint16_t kRenameAcrossDrives = 17;
inline constexpr uint16_t kDiskReadError = 100;
inline constexpr uint16_t kDiskWriteError = 101;
inline constexpr uint16_t kFileNotAssigned = 102;
inline constexpr uint16_t kFileNotOpen = 103;
inline constexpr uint16_t kFileNotOpenForInput = 104;  // has no message of its own
inline constexpr uint16_t kFileNotOpenForOutput = 105;
inline constexpr uint16_t kInvalidNumericFormat = 106;
inline constexpr uint16_t kWriteProtected = 150;
inline constexpr uint16_t kDriveNotReady = 152;
inline constexpr uint16_t kUnknownCommand = 153;
inline constexpr uint16_t kCrcError = 154;
inline constexpr uint16_t kBadRequestLength = 155;
inline constexpr uint16_t kDiskSeekError = 156;
inline constexpr uint16_t kUnknownMedia = 157;
inline constexpr uint16_t kSectorNotFound = 158;
inline constexpr uint16_t kPrinterOutOfPaper = 159;
inline constexpr uint16_t kDeviceWriteFault = 160;  // reported as a printer off line
inline constexpr uint16_t kDeviceReadFault = 161;
inline constexpr uint16_t kHardwareFailure = 162;
inline constexpr uint16_t kDivisionByZero = 200;
inline constexpr uint16_t kStackOverflow = 202;
inline constexpr uint16_t kHeapOverflow = 203;
inline constexpr uint16_t kFloatOverflow = 205;
inline constexpr uint16_t kFloatUnderflow = 206;
inline constexpr uint16_t kInvalidFloatOperation = 207;
}  // namespace errors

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
