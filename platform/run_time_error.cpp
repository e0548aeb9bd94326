/*
 * Turns failures into numbered run-time errors and into the text that reports them. The errno of a
 * failed system call becomes a code in codeForErrno, raiseRunTimeError throws that code together
 * with a place, and runTimeErrorReport joins code, place and message into one line. Nothing here
 * keeps state between calls.
 */
#include "platform/run_time_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

ErrorPlace ErrorPlace::of(const std::source_location& where) {
  // FNV-1a over the file's base name: the same file gives the same segment in
  // every build tree.
  const char* name = where.file_name();
  for (const char* p = name; *p; ++p)
    if (*p == '/') name = p + 1;
  uint32_t h = 2166136261u;
  for (const char* p = name; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
  // The two halves of the hash are folded into 16 bits, so 0x12345678 gives 0x444C; the line keeps
  // only its low 16 bits.
  return ErrorPlace{static_cast<uint16_t>((h >> 16) ^ (h & 0xFFFF)),
                    static_cast<uint16_t>(where.line())};
}

// The default argument is evaluated where the call stands, so the place is the caller's own line
// unless the caller passes on a location it was given.
void raiseRunTimeError(uint16_t code, std::source_location where) {
  throw RunTimeError{code, ErrorPlace::of(where)};
}

uint16_t codeForErrno(int err, bool writing) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case ETXTBSY: case EEXIST: return 5;
    case EBADF: return 6;
    case EXDEV: return 17;
    case EROFS: return 150;
    case ENODEV: case ENXIO: case ENOMEDIUM: return 152;
    case ENOSPC: case EFBIG: case EDQUOT: return 101;
    // The direction decides here: EIO gives 101 when writing and 100 when reading. Zero is not
    // treated as success, so callers must test for it first.
    default: return writing ? 101 : 100;  // EIO, and any other failure of the disk
  }
}

std::string hexWord(uint16_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s(4, '0');
  // The lowest four bits go to the rightmost place first: 0x1A2F puts F in s[3], then 2, A and 1
  // leftwards, and small values keep their leading zeros.
  for (int i = 0; i < 4; ++i) {
    s[3 - i] = digits[value & 15];
    value >>= 4;
  }
  return s;
}

std::string errorMessage(uint16_t code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 6: return "Invalid file handle or damaged file";
    case 12: return "Invalid drive number";
    case 15: return "Invalid drive";
    case 17: return "Cannot rename across drives";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 102: return "File not assigned";
    case 103: return "File not open";
    case 105: return "File not open for output";
    case 106: return "Invalid numeric format";
    case 150: return "Disk is write protected";
    case 152: return "Drive not ready";
    case 153: return "Unknown command";
    case 154: return "CRC error in data";
    case 155: return "Bad drive request structure length";
    case 156: return "Disk seek error";
    case 157: return "Unknown media type";
    case 158: return "Sector not found";
    case 159: return "Printer out of paper";
    case 160: return "Device write fault";
    case 161: return "Device read fault";
    case 162: return "Hardware failure";
    case 200: return "Division by zero";
    case 202: return "Stack overflow error";
    case 203: return "Heap overflow error";
    case 205: return "Floating point overflow";
    case 206: return "Floating pint underflow";
    case 207: return "Invalid floating point operation";
    default: return "Undefined error";
  }
}

std::string runTimeErrorReport(const RunTimeError& error) {
  return "Runtime error " + std::to_string(error.code) + " at " + hexWord(error.place.segment) + ":" +
         hexWord(error.place.offset) + ": " + errorMessage(error.code) + ".";
}

}  // namespace platform
