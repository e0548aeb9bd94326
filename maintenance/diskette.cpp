#include "maintenance/diskette.h"

#include <cerrno>

#include "coursedb/database.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"

namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where the diskette file stands: 0, or the errno value of a drive that
// names no folder.
int disketteFilePath(char drive, std::string& path) {
  path.clear();
  if (!isDriveLetter(drive)) return ENODEV;
  return platform::drives().path(disketteFileName(drive), path);
}

bool isDatabaseFile(const std::string& path) { return platform::sameFile(path, activeProfile().fileName); }

[[noreturn]] void raiseFor(int err, platform::Where w) {
  platform::raiseRunTimeError(platform::codeForErrno(err, true), w);
}

// The diskette file's place, for a file about to be opened there.
std::string disketteFilePathOrRaise(char drive, platform::Where w) {
  std::string path;
  if (int err = disketteFilePath(drive, path)) raiseFor(err, w);
  return path;
}

}  // namespace

std::string disketteFileName(char drive) { return std::string(1, drive) + ":" + activeProfile().fileName; }

bool disketteFileExists(char drive) {
  std::string path;
  if (disketteFilePath(drive, path) != 0) return false;
  return platform::fileExists(path) && !isDatabaseFile(path);
}

void createDisketteFile(platform::RecordFile& file, char drive, platform::Where w) {
  const std::string path = disketteFilePathOrRaise(drive, w);
  if (int err = platform::drives().checkWritable(drive)) raiseFor(err, w);
  // Creating the file would empty the database before a record is copied.
  if (isDatabaseFile(path)) platform::raiseRunTimeError(5, w);
  file.assign(path);
  file.rewrite(w);
}

void openDisketteFile(platform::RecordFile& file, char drive, platform::Where w) {
  file.assign(disketteFilePathOrRaise(drive, w));
  file.resetReadOnly(w);
}

uint64_t disketteFreeSpace(char drive, platform::Where w) {
  uint64_t bytes = 0;
  if (!isDriveLetter(drive)) raiseFor(ENODEV, w);
  if (int err = platform::drives().freeSpace(drive, bytes)) raiseFor(err, w);
  return bytes;
}
