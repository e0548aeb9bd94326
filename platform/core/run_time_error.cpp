/*
 * Turns failures into numbered run-time errors and those into a one-line report. raiseRunTimeError
 * throws a code together with a place computed from the caller's source location; codeForErrno
 * supplies such a code for a failed system call. runTimeErrorReport later joins the code, the
 * place in hexadecimal and the message.
 */
#include "platform/core/run_time_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

ErrorPlace ErrorPlace::of(const std::source_location& where) {
  // FNV-1a over the file's base name: the same file gives the same segment in
  // every build tree.
  const char* name = where.file_name();
  // Each slash moves the start past it, leaving the part after the last one; a name without
  // slashes is kept whole.
  for (const char* p = name; *p; ++p)
    if (*p == '/') name = p + 1;
  uint32_t h = 2166136261u;
  for (const char* p = name; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
  // The 32-bit hash is folded to 16 bits by combining its halves, so two files may share a
  // segment. The line number keeps its low 16 bits.
  return ErrorPlace{static_cast<uint16_t>((h >> 16) ^ (h & 0xFFFF)), static_cast<uint16_t>(where.line())};
}

// The location's default argument is evaluated where the call stands, so the place names the
// caller. A helper that should report its own caller has to pass the location on.
void raiseRunTimeError(uint16_t code, std::source_location where) { throw RunTimeError{code, ErrorPlace::of(where)}; }

// Several causes share one code, so the original errno can't be recovered from the result. The
// writing flag matters just for values not listed: a full disk gives the write error either way.
uint16_t codeForErrno(int err, bool writing) {
  switch (err) {
    case ENOENT: return errors::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return errors::kPathNotFound;
    case EMFILE:
    case ENFILE: return errors::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return errors::kAccessDenied;
    case EBADF: return errors::kDamagedFile;
    case EXDEV: return errors::kRenameAcrossDrives;
    case EROFS: return errors::kWriteProtected;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: return errors::kDriveNotReady;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return errors::kDiskWriteError;
    default:  // EIO, and any other failure of the disk
      return writing ? errors::kDiskWriteError : errors::kDiskReadError;
  }
}

std::string hexWord(uint16_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s(4, '0');
  // Fills from the right, lowest four bits first: 300 yields C, 2, 1 and 0, which reads "012C".
  for (int i = 0; i < 4; ++i) {
    s[3 - i] = digits[value & 15];
    value >>= 4;
  }
  return s;
}

std::string errorMessage(uint16_t code) {
  switch (code) {
    case errors::kFileNotFound: return "File not found";
    case errors::kPathNotFound: return "Path not found";
    case errors::kTooManyOpenFiles: return "Too many open files";
    case errors::kAccessDenied: return "File access denied";
    case errors::kDamagedFile: return "Invalid file handle or damaged file";
    case errors::kInvalidDriveNumber: return "Invalid drive number";
    case errors::kInvalidDrive: return "Invalid drive";
    case errors::kRenameAcrossDrives: return "Cannot rename across drives";
    case errors::kDiskReadError: return "Disk read error";
    case errors::kDiskWriteError: return "Disk write error";
    case errors::kFileNotAssigned: return "File not assigned";
    case errors::kFileNotOpen: return "File not open";
    case errors::kFileNotOpenForOutput: return "File not open for output";
    case errors::kInvalidNumericFormat: return "Invalid numeric format";
    case errors::kWriteProtected: return "Disk is write protected";
    case errors::kDriveNotReady: return "Drive not ready";
    case errors::kUnknownCommand: return "Unknown command";
    case errors::kCrcError: return "CRC error in data";
    case errors::kBadRequestLength: return "Bad drive request structure length";
    case errors::kDiskSeekError: return "Disk seek error";
    case errors::kUnknownMedia: return "Unknown media type";
    case errors::kSectorNotFound: return "Sector not found";
    case errors::kPrinterOutOfPaper: return "Printer out of paper";
    case errors::kDeviceWriteFault: return "Device write fault";
    case errors::kDeviceReadFault: return "Device read fault";
    case errors::kHardwareFailure: return "Hardware failure";
    case errors::kDivisionByZero: return "Division by zero";
    case errors::kStackOverflow: return "Stack overflow error";
    case errors::kHeapOverflow: return "Heap overflow error";
    case errors::kFloatOverflow: return "Floating point overflow";
    case errors::kFloatUnderflow: return "Floating pint underflow";
    case errors::kInvalidFloatOperation: return "Invalid floating point operation";
    // A code without a text still gets a message, so the report stays a whole sentence whatever
    // number was raised.
    default: return "Undefined error";
  }
}

std::string runTimeErrorReport(const RunTimeError& error) {
  return "Runtime error " + std::to_string(error.code) + " at " + hexWord(error.place.segment) + ":" +
         hexWord(error.place.offset) + ": " + errorMessage(error.code) + ".";
}

}  // namespace platform
