#include "maintenance/diskette.h"

#include <algorithm>
#include <cerrno>

#include "coursedb/database_file.h"
#include "platform/core/run_time_error.h"
#include "platform/files/drives.h"
#include "platform/machine/machine.h"

namespace {

// Where the diskette file stands: 0, or the errno value of a drive that
// names no folder.
int disketteFilePath(char drive, std::string& path) {
  path.clear();
  if (!platform::isDriveLetter(drive)) return ENODEV;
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

void createDisketteFile(DisketteCopy& copy, char drive, platform::Where w) {
  const std::string path = disketteFilePathOrRaise(drive, w);
  if (int err = platform::drives().checkWritable(drive)) raiseFor(err, w);
  // Finishing the file would put it in place of the database.
  if (isDatabaseFile(path)) platform::raiseRunTimeError(platform::errors::kAccessDenied, w);
  // A link under the diskette file's name is replaced, never written
  // through: it could lead to any file the user can write.
  copy.replacement.emplace(path, platform::workNameFor(activeProfile().fileName), platform::Links::Replaced);
  copy.file.assign(copy.replacement->workFile());
  copy.file.setWriteBehind(true);  // written from start to end in one go
  copy.file.rewrite(w);
}

void finishDisketteFile(DisketteCopy& copy, platform::Where w) {
  copy.file.sync(w);
  copy.file.close(w);
  copy.replacement->putInPlace(w);  // NOLINT(bugprone-unchecked-optional-access): made by createDisketteFile
  copy.replacement.reset();
}

// 0 also when the old file cannot be seen or read: that only counts less
// space as free, so a diskette is at worst called full too soon, never
// written past its room; the drive's own failures show at the file's writes.
// A link's file is not the drive's to reclaim (nor to empty).
uint64_t disketteFileBytes(char drive) {
  std::string path;
  if (disketteFilePath(drive, path) != 0) return 0;
  if (platform::linkTarget(path) != path) return 0;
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
  if (!platform::isDriveLetter(drive)) raiseFor(ENODEV, w);
  if (int err = platform::drives().freeSpace(drive, bytes)) raiseFor(err, w);
  return bytes;
}

namespace {

bool hasCapacity(char drive) {
  platform::DriveMapping m;
  return platform::isDriveLetter(drive) && platform::drives().mapping(drive, m) == 0 && m.capacity.has_value();
}

// The old diskette file emptied in place; the new one takes its place when
// whole, as before.
void emptyDisketteFile(char drive, platform::Where w) {
  platform::RecordFile old(1);
  old.assign(disketteFilePathOrRaise(drive, w));
  old.reset(w);
  old.truncate(w);
  old.close(w);
}

}  // namespace

DisketteSpace::DisketteSpace(char drive, uint64_t bytesToCopy, platform::Where w) : drive_(drive) {
  counted_ = hasCapacity(drive);
  const int64_t old = static_cast<int64_t>(disketteFileBytes(drive));
  ask(w);
  reclaimed_ = old;
  if (counted_ || old == 0 || known_ > static_cast<int64_t>(bytesToCopy) + kNearBytes) return;
  // As much as the file system really gained counts no more as reclaimed.
  const int64_t before = known_;
  emptyDisketteFile(drive, w);
  ask(w);
  reclaimed_ = old - (known_ - before);
}

void DisketteSpace::ask(platform::Where w) {
  known_ = static_cast<int64_t>(std::min<uint64_t>(disketteFreeSpace(drive_, w), INT64_MAX / 2));
  written_ = 0;
}

namespace {

// How many records of `bytes` each fit in `room` with some of it left
// after the last.
int64_t recordsWithin(int64_t room, int64_t bytes) { return room > 0 ? (room - 1) / bytes : 0; }

}  // namespace

int64_t DisketteSpace::recordsWithoutAsking(uint64_t bytes, uint64_t reserve) const {
  const int64_t size = std::max<int64_t>(1, static_cast<int64_t>(bytes));
  const int64_t limit = static_cast<int64_t>(reserve);
  if (counted_) return reclaimed_ > limit ? INT64_MAX : recordsWithin(known_ - written_ + reclaimed_ - limit, size);
  return recordsWithin((known_ + reclaimed_ - limit - kNearBytes) / 2 - written_, size);
}

bool DisketteSpace::roomLeft(platform::RecordFile& file, uint64_t bytes, uint64_t reserve, platform::Where w) {
  const bool sure = !counted_ && recordsWithoutAsking(bytes, reserve) > 0;
  written_ += static_cast<int64_t>(bytes);
  const int64_t limit = static_cast<int64_t>(reserve);
  if (counted_) return std::max<int64_t>(0, known_ - written_) + reclaimed_ > limit;
  if (sure) return true;
  file.flush(w);
  ask(w);
  return known_ + reclaimed_ > limit;
}
