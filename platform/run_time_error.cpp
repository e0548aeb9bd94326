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
  return ErrorPlace{static_cast<uint16_t>((h >> 16) ^ (h & 0xFFFF)),
                    static_cast<uint16_t>(where.line())};
}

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
    case EIO: return writing ? 101 : 100;
    default: return writing ? 101 : 100;
  }
}

}  // namespace platform
