/*
 * Stands in front of another file system and makes one chosen call fail. Each method first gives
 * its own name to fails; when that says true it returns err_, otherwise it passes the call to
 * target(). The count is shared by all methods, and failCall starts it again from 0.
 */
#include "platform/files/file_system.h"

#include <algorithm>

namespace platform {

// Counts the call when it is one of those counted; true when it is the one
// chosen to fail.
bool FaultInjectingFileSystem::fails(const char* what) {
  // Calls of other names are not even counted, so failAt_ numbers only those that match.
  if (!only_.empty() && only_ != what) return false;
  ++count_;
  // Equality makes the failure happen once: with failAt_ 3, calls 1 and 2 go through, 3 fails and
  // 4 goes through again.
  return failAt_ > 0 && count_ == failAt_;
}

int FaultInjectingFileSystem::open(const std::string& name, Mode mode, int& handle) {
  if (fails("open")) {
    handle = -1;
    return err_;
  }
  return target().open(name, mode, handle);
}

int FaultInjectingFileSystem::read(int handle, void* buffer, size_t n, size_t& got) {
  if (fails("read")) {
    // The output is set on failure too, so the caller finds no stale count.
    got = 0;
    return err_;
  }
  return target().read(handle, buffer, n, got);
}

int FaultInjectingFileSystem::write(int handle, const void* buffer, size_t n) {
  if (fails("write")) {
    // At least one byte is held back: of 10 bytes, a partial write of 4 writes 4 and one of 20
    // writes 9. The test for 0 keeps n - 1 from wrapping.
    const size_t part = n > 0 ? std::min(partialWrite_, n - 1) : 0;
    if (part > 0) target().write(handle, buffer, part);
    return err_;
  }
  return target().write(handle, buffer, n);
}

int FaultInjectingFileSystem::seek(int handle, int64_t offset) {
  if (fails("seek")) return err_;
  return target().seek(handle, offset);
}

int FaultInjectingFileSystem::size(int handle, int64_t& bytes) {
  if (fails("size")) {
    bytes = 0;
    return err_;
  }
  return target().size(handle, bytes);
}

int FaultInjectingFileSystem::truncate(int handle, int64_t bytes) {
  if (fails("truncate")) return err_;
  return target().truncate(handle, bytes);
}

// A close that fails still releases the handle, as the real one does, so a
// test leaks nothing.
int FaultInjectingFileSystem::close(int handle) {
  if (fails("close")) {
    target().close(handle);
    return err_;
  }
  return target().close(handle);
}

int FaultInjectingFileSystem::remove(const std::string& name) {
  if (fails("remove")) return err_;
  return target().remove(name);
}

int FaultInjectingFileSystem::rename(const std::string& from, const std::string& to) {
  if (fails("rename")) return err_;
  return target().rename(from, to);
}

int FaultInjectingFileSystem::sync(int handle) {
  if (fails("sync")) return err_;
  return target().sync(handle);
}

int FaultInjectingFileSystem::replace(const std::string& from, const std::string& to) {
  if (fails("replace")) return err_;
  return target().replace(from, to);
}

int FaultInjectingFileSystem::freeSpace(const std::string& folder, uint64_t& bytes) {
  if (fails("freeSpace")) {
    bytes = 0;
    return err_;
  }
  // Asked after fails, so a chosen failure wins over the set figure and the call is counted either
  // way.
  if (haveFreeSpace_) {
    bytes = freeSpaceOverride_;
    return 0;
  }
  return target().freeSpace(folder, bytes);
}

int FaultInjectingFileSystem::lock(int handle) {
  if (fails("lock")) return err_;
  return target().lock(handle);
}

int FaultInjectingFileSystem::isNamedBy(int handle, const std::string& name, bool& named) {
  if (fails("isNamedBy")) {
    named = false;
    return err_;
  }
  return target().isNamedBy(handle, name, named);
}

}  // namespace platform
