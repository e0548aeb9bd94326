#include "maintenance/diskette.h"

#include <cerrno>

#include "coursedb/database_file.h"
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

std::string disketteWorkFileName(char drive) {
  const std::string name = activeProfile().fileName;
  return std::string(1, drive) + ":" + name.substr(0, name.rfind('.')) + ".$$$";
}

void createDisketteFile(platform::RecordFile& file, char drive, platform::Where w) {
  const std::string path = disketteFilePathOrRaise(drive, w);
  if (int err = platform::drives().checkWritable(drive)) raiseFor(err, w);
  // Finishing the file would put it in place of the database.
  if (isDatabaseFile(path)) platform::raiseRunTimeError(5, w);
  std::string work;
  if (int err = platform::drives().path(disketteWorkFileName(drive), work)) raiseFor(err, w);
  file.assign(work);
  file.rewrite(w);
}

void finishDisketteFile(platform::RecordFile& file, char drive, platform::Where w) {
  const std::string path = disketteFilePathOrRaise(drive, w);
  file.sync(w);
  file.close(w);
  platform::replaceFile(file.name(), path, w);
}

void dropDisketteWorkFile(char drive) {
  std::string work;
  if (isDriveLetter(drive) && platform::drives().path(disketteWorkFileName(drive), work) == 0)
    platform::eraseFileQuietly(work);
}

uint64_t disketteFileBytes(char drive) {
  std::string path;
  if (disketteFilePath(drive, path) != 0) return 0;
  try {
    platform::RecordFile old(1);
    old.assign(path);
    old.resetReadOnly();
    const auto bytes = static_cast<uint64_t>(old.size());
    old.close();
    return bytes;
  } catch (const platform::RunTimeError&) {
    return 0;
  }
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
