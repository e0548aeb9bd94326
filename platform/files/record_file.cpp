// Files of fixed-size records, with read-ahead and write-behind in blocks.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/run_time_error.h"
#include "platform/files/files.h"

namespace platform {
namespace {

// Times a lock is taken on the file the name gives before giving up on a
// name that other programs keep putting new files under.
constexpr int kMostLockTries = 5;

void check(int err, bool writing, Where w) {
  if (err != 0) raiseRunTimeError(codeForErrno(err, writing), w);
}

}  // namespace

RecordFile::~RecordFile() { closeQuietly(); }

void RecordFile::closeQuietly() {
  if (handle_ < 0) return;
  writePending();
  fileSystem().close(handle_);
  handle_ = -1;
}

void RecordFile::open(FileSystem::Mode mode, Where w) {
  check(openHandle(mode, w), mode == FileSystem::Mode::Create, w);
}

// Opens the file, or gives the errno value of an open that failed.
int RecordFile::openHandle(FileSystem::Mode mode, Where w) {
  closeQuietly();
  if (name_.empty()) raiseRunTimeError(errors::kFileNotAssigned, w);
  if (recordSize_ < 1) raiseRunTimeError(errors::kDamagedFile, w);
  int h = -1;
  if (int err = fileSystem().open(name_, mode, h)) return err;
  handle_ = h;
  readOnly_ = mode == FileSystem::Mode::ReadOnly;
  position_ = 0;
  osAt_ = 0;
  dropBlock();
  seekedSinceRead_ = false;
  blockFailed_ = false;
  pending_.clear();
  return 0;
}

void RecordFile::reset(Where w) { open(FileSystem::Mode::ReadWrite, w); }

bool RecordFile::resetExisting(Where w) {
  const int err = openHandle(FileSystem::Mode::ReadWrite, w);
  if (err == ENOENT) return false;
  check(err, false, w);
  return true;
}
void RecordFile::resetReadOnly(Where w) { open(FileSystem::Mode::ReadOnly, w); }
void RecordFile::rewrite(Where w) { open(FileSystem::Mode::Create, w); }

void RecordFile::checkOpen(Where w) const {
  if (handle_ < 0) raiseRunTimeError(errors::kFileNotOpen, w);
}

void RecordFile::close(Where w) {
  checkOpen(w);
  int pendingErr = writePending();
  int h = handle_;
  handle_ = -1;
  position_ = 0;
  osAt_ = -1;
  dropBlock();
  int closeErr = fileSystem().close(h);
  check(pendingErr ? pendingErr : closeErr, !readOnly_, w);
}

int RecordFile::moveTo(int64_t byte) {
  if (osAt_ == byte) return 0;
  int err = fileSystem().seek(handle_, byte);
  osAt_ = err == 0 ? byte : -1;
  return err;
}

void RecordFile::moveOrRaise(int64_t byte, bool writing, Where w) { check(moveTo(byte), writing, w); }

// Writes the kept records; they are gone afterwards, written or not.
int RecordFile::writePending() {
  if (pending_.empty()) return 0;
  int err = moveTo(pendingFirst_ * recordSize_);
  if (err == 0) err = fileSystem().write(handle_, pending_.data(), pending_.size());
  if (err == 0) osAt_ += static_cast<int64_t>(pending_.size());
  else cutToWholeRecords();
  pending_.clear();
  return err;
}

// After a write that failed part way (a disk full in mid-record), the file
// is cut back to its last whole record, so no piece of a record stays at its
// end. Quiet: the write's own error is the one to report.
void RecordFile::cutToWholeRecords() {
  osAt_ = -1;
  int64_t bytes = 0;
  if (fileSystem().size(handle_, bytes) != 0) return;
  const int64_t whole = bytes / recordSize_ * recordSize_;
  if (whole != bytes) fileSystem().truncate(handle_, whole);
}

void RecordFile::flush(Where w) {
  checkOpen(w);
  check(writePending(), true, w);
}

int64_t RecordFile::recordsPerBlock() const {
  int64_t size = static_cast<int64_t>(recordSize_);
  return std::max<int64_t>(1, (static_cast<int64_t>(kBlockBytes) + size - 1) / size);
}

void RecordFile::seek(int64_t record, Where w) {
  checkOpen(w);
  check(writePending(), true, w);
  seekedSinceRead_ = true;
  blockFailed_ = false;
  if (inBlock(record)) {
    position_ = record;
    return;
  }
  if (record < 0 || record > size(w)) raiseRunTimeError(errors::kDiskReadError, w);
  moveOrRaise(record * recordSize_, false, w);
  position_ = record;
}

// Whole records [first, first + count) into the block; false when the call
// fails or the block would not hold the record asked for.
bool RecordFile::readBlock(int64_t first, int64_t count) {
  blockCount_ = 0;
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(recordSize_);
  block_.resize(bytes);
  if (moveTo(first * recordSize_) != 0) return false;
  size_t got = 0;
  if (fileSystem().read(handle_, block_.data(), bytes, got) != 0) {
    osAt_ = -1;
    return false;
  }
  osAt_ += static_cast<int64_t>(got);
  blockFirst_ = first;
  blockCount_ = static_cast<int64_t>(got / static_cast<size_t>(recordSize_));
  return inBlock(position_);
}

void RecordFile::readOne(void* record, Where w) {
  moveOrRaise(position_ * recordSize_, false, w);
  // Read aside first, so that a failed read leaves the caller's record as it was.
  buffer_.resize(static_cast<size_t>(recordSize_));
  size_t got = 0;
  int err = fileSystem().read(handle_, buffer_.data(), buffer_.size(), got);
  if (err != 0) {
    osAt_ = -1;
    raiseRunTimeError(codeForErrno(err, false), w);
  }
  osAt_ += static_cast<int64_t>(got);
  if (got < buffer_.size()) raiseRunTimeError(errors::kDiskReadError, w);  // no whole record left
  std::memcpy(record, buffer_.data(), buffer_.size());
}

void RecordFile::read(void* record, Where w) {
  checkOpen(w);
  check(writePending(), true, w);
  const size_t bytes = static_cast<size_t>(recordSize_);
  // Two steps the same way make a run: a search that happens to step to a
  // neighbour once does not read a block for it.
  const bool forward = lastRead_ >= 0 && position_ == lastRead_ + 1 && !seekedSinceRead_;
  const bool backward = lastRead_ >= 0 && position_ == lastRead_ - 1;
  const int step = forward ? 1 : backward ? -1 : 0;
  runSteps_ = step != 0 && step == runStep_ ? runSteps_ + 1 : step != 0 ? 1 : 0;
  runStep_ = step;
  if (!inBlock(position_) && readAhead_ && !blockFailed_ && runSteps_ >= 2) {
    {
      int64_t first = forward ? position_ : std::max<int64_t>(0, position_ + 1 - recordsPerBlock());
      int64_t count = forward ? recordsPerBlock() : position_ + 1 - first;
      // A block that cannot be read leaves the record to be read alone,
      // which then fails or not as it would have without the block.
      if (!readBlock(first, count)) blockFailed_ = true;
    }
  }
  if (inBlock(position_)) {
    std::memcpy(record, block_.data() + static_cast<size_t>(position_ - blockFirst_) * bytes, bytes);
  } else {
    readOne(record, w);
  }
  lastRead_ = position_;
  seekedSinceRead_ = false;
  ++position_;
}

void RecordFile::write(const void* record, Where w) {
  checkOpen(w);
  if (readOnly_) raiseRunTimeError(errors::kAccessDenied, w);
  dropBlock();
  const size_t bytes = static_cast<size_t>(recordSize_);
  if (writeBehind_) {
    const int64_t pendingEnd = pendingFirst_ + static_cast<int64_t>(pending_.size() / bytes);
    if (!pending_.empty() && position_ != pendingEnd) check(writePending(), true, w);
    if (pending_.empty()) pendingFirst_ = position_;
    const auto* p = static_cast<const unsigned char*>(record);
    pending_.insert(pending_.end(), p, p + bytes);
    ++position_;
    if (pending_.size() >= kBlockBytes) check(writePending(), true, w);
    return;
  }
  moveOrRaise(position_ * recordSize_, true, w);
  int err = fileSystem().write(handle_, record, bytes);
  if (err != 0) {
    cutToWholeRecords();
    raiseRunTimeError(codeForErrno(err, true), w);
  }
  osAt_ += recordSize_;
  ++position_;
}

bool RecordFile::readRecords(void* records, int64_t count, Where w) {
  checkOpen(w);
  check(writePending(), true, w);
  if (count <= 0) return true;
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(recordSize_);
  // A block read ahead gives way: the records come from the file.
  dropBlock();
  if (moveTo(position_ * recordSize_) != 0) return false;
  size_t got = 0;
  const int err = fileSystem().read(handle_, records, bytes, got);
  osAt_ = err == 0 ? osAt_ + static_cast<int64_t>(got) : -1;
  if (err != 0 || got != bytes) return false;
  position_ += count;
  lastRead_ = position_ - 1;
  seekedSinceRead_ = false;
  return true;
}

void RecordFile::writeRecords(const void* records, int64_t count, Where w) {
  checkOpen(w);
  if (readOnly_) raiseRunTimeError(errors::kAccessDenied, w);
  dropBlock();
  check(writePending(), true, w);
  if (count <= 0) return;
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(recordSize_);
  moveOrRaise(position_ * recordSize_, true, w);
  if (int err = fileSystem().write(handle_, records, bytes); err != 0) {
    cutToWholeRecords();
    raiseRunTimeError(codeForErrno(err, true), w);
  }
  osAt_ += static_cast<int64_t>(bytes);
  position_ += count;
}

int64_t RecordFile::position(Where w) const {
  checkOpen(w);
  return position_;
}

int64_t RecordFile::size(Where w) const {
  checkOpen(w);
  int64_t bytes = 0;
  check(fileSystem().size(handle_, bytes), false, w);
  const int64_t records = bytes / recordSize_;
  const int64_t pendingEnd = pendingFirst_ + static_cast<int64_t>(pending_.size() / static_cast<size_t>(recordSize_));
  return pending_.empty() ? records : std::max(records, pendingEnd);
}

// A position inside the block is not the end: the block's records are there.
bool RecordFile::eof(Where w) const {
  checkOpen(w);
  if (inBlock(position_)) return false;
  return position(w) >= size(w);
}

void RecordFile::truncate(Where w) {
  checkOpen(w);
  if (readOnly_) raiseRunTimeError(errors::kAccessDenied, w);
  check(writePending(), true, w);
  dropBlock();
  check(fileSystem().truncate(handle_, position_ * recordSize_), true, w);
}

void RecordFile::sync(Where w) {
  checkOpen(w);
  check(writePending(), true, w);
  check(fileSystem().sync(handle_), true, w);
}

// Open, then lock, leaves a moment in which another program can rename a
// new file over the name: the lock then holds a file no name leads to any
// more, and whatever is written to it is lost. So the name is checked once
// the lock is taken, and the file that has it now is opened and locked.
void RecordFile::lock(Where w) {
  if (!tryLock(w)) raiseRunTimeError(errors::kAccessDenied, w);
}

bool RecordFile::tryLock(Where w) {
  checkOpen(w);
  for (int tries = 1;; ++tries) {
    const int err = fileSystem().lock(handle_);
    if (err == EACCES) return false;
    check(err, false, w);
    bool named = false;
    check(fileSystem().isNamedBy(handle_, name_, named), false, w);
    if (named) return true;
    if (tries == kMostLockTries) raiseRunTimeError(errors::kAccessDenied, w);
    // Opened again as it was, for reading only or for both (a file made
    // here is there by now).
    check(openHandle(readOnly_ ? FileSystem::Mode::ReadOnly : FileSystem::Mode::ReadWrite, w), false, w);
  }
}

void RecordFile::erase(Where w) {
  if (handle_ >= 0) raiseRunTimeError(errors::kAccessDenied, w);
  if (name_.empty()) raiseRunTimeError(errors::kFileNotAssigned, w);
  check(fileSystem().remove(name_), true, w);
}

void RecordFile::rename(const std::string& to, Where w) {
  if (handle_ >= 0) raiseRunTimeError(errors::kAccessDenied, w);
  if (name_.empty()) raiseRunTimeError(errors::kFileNotAssigned, w);
  check(fileSystem().rename(name_, to), true, w);
  name_ = to;
}

}  // namespace platform
