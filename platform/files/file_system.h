#pragma once
// One interface over the machine's files, in the manner of an Env: calls
// return 0 or an errno value and never throw. The real one wraps POSIX; a
// fault-injecting one wraps another and fails a chosen call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class FileSystem {
 public:
  enum class Mode {
    ReadWrite,  // an existing file, for reading and writing
    ReadOnly,   // an existing file, for reading
    // Created anew, for reading and writing: whatever has the name (a file,
    // a symbolic link) is removed first, then the file is made with
    // O_CREAT | O_EXCL | O_NOFOLLOW, so nothing is written through a link
    // left under the name (EEXIST when another file takes the name between
    // the two steps; EISDIR for a folder, which stays).
    Create,
    // Created only where nothing holds the name (EEXIST otherwise), with
    // O_CREAT | O_EXCL | O_NOFOLLOW: nothing is removed to make room.
    CreateNew,
    // For what a user names as an input or an output, which need not be a
    // file on the disk: the open waits, as a shell's redirection does, for
    // a FIFO's other end.
    ReadAny,      // anything that can be read: a plain file, a FIFO, a pipe, a device
    WriteDevice,  // a device, a FIFO, a pipe or a socket, for writing; a plain file gives EEXIST
  };
  virtual ~FileSystem() = default;
  // Only plain files open (but for ReadAny and WriteDevice): a directory
  // gives EISDIR, a device or FIFO EACCES.
  virtual int open(const std::string& name, Mode mode, int& handle) = 0;
  // Reads up to n bytes; got < n only at the end of the file.
  virtual int read(int handle, void* buffer, size_t n, size_t& got) = 0;
  virtual int write(int handle, const void* buffer, size_t n) = 0;
  virtual int seek(int handle, int64_t offset) = 0;
  virtual int size(int handle, int64_t& bytes) = 0;
  virtual int truncate(int handle, int64_t bytes) = 0;
  virtual int close(int handle) = 0;
  virtual int remove(const std::string& name) = 0;
  // Never replaces an existing file: EEXIST when `to` exists.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // Writes what the file holds through to the disk.
  virtual int sync(int handle) = 0;
  // Gives `from` the name `to` in one step, replacing a file of that name:
  // `to` is the old file or the new one at every moment, even across a
  // crash, and never missing. The new file keeps the old one's permissions.
  // EACCES when `to` is a folder, a device, a FIFO or a socket.
  virtual int replace(const std::string& from, const std::string& to) = 0;
  // Free bytes of the file system that holds the folder.
  virtual int freeSpace(const std::string& folder, uint64_t& bytes) = 0;
  // Takes an advisory lock on the open file, held until this handle is
  // closed, without waiting: EACCES while another handle holds one (another
  // copy of the program). A file system without locks takes none.
  virtual int lock(int handle) {
    (void)handle;
    return 0;
  }
  // Whether the open file is still the one `name` names (the same device
  // and inode, a link followed): false when another file has taken the name
  // since the open (one renamed into its place) or none has it now. A file
  // system that cannot tell says it is.
  virtual int isNamedBy(int handle, const std::string& name, bool& named) {
    (void)handle;
    (void)name;
    named = true;
    return 0;
  }
};

// Plain POSIX calls on names relative to the working directory (a fresh
// one; the program's own is realFileSystem(), platform/machine/machine.h).
std::unique_ptr<FileSystem> makePosixFileSystem();

// The forwarding base for doubles: passes every call to `target`, so that a
// double overrides only the calls it changes.
class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}
  FileSystem& target() { return target_; }

  int open(const std::string& name, Mode mode, int& handle) override { return target_.open(name, mode, handle); }
  int read(int handle, void* buffer, size_t n, size_t& got) override { return target_.read(handle, buffer, n, got); }
  int write(int handle, const void* buffer, size_t n) override { return target_.write(handle, buffer, n); }
  int seek(int handle, int64_t offset) override { return target_.seek(handle, offset); }
  int size(int handle, int64_t& bytes) override { return target_.size(handle, bytes); }
  int truncate(int handle, int64_t bytes) override { return target_.truncate(handle, bytes); }
  int close(int handle) override { return target_.close(handle); }
  int remove(const std::string& name) override { return target_.remove(name); }
  int rename(const std::string& from, const std::string& to) override { return target_.rename(from, to); }
  int sync(int handle) override { return target_.sync(handle); }
  int replace(const std::string& from, const std::string& to) override { return target_.replace(from, to); }
  int freeSpace(const std::string& folder, uint64_t& bytes) override { return target_.freeSpace(folder, bytes); }
  int lock(int handle) override { return target_.lock(handle); }
  int isNamedBy(int handle, const std::string& name, bool& named) override {
    return target_.isNamedBy(handle, name, named);
  }

 private:
  FileSystem& target_;
};

// Passes every call to `inner`, except that call number `failAt` (counted
// from 1 over all calls, or only over calls named `only` when given: "open",
// "read", "write", "seek", "size", "truncate", "close", "remove", "rename",
// "sync", "replace", "freeSpace", "lock", "isNamedBy") returns `err`. failAt 0 never fails. A failing write or read
// does nothing (a write its partial part, when set); a failing close still releases the handle. calls() counts the
// calls counted so far (since the last failCall).
class FaultInjectingFileSystem : public FileSystemWrapper {
 public:
  explicit FaultInjectingFileSystem(FileSystem& inner) : FileSystemWrapper(inner) {}
  void failCall(int failAt, int err, std::string only = "") {
    failAt_ = failAt;
    err_ = err;
    only_ = std::move(only);
    count_ = 0;
  }
  // A failing write writes the first `bytes` of what it was given before it
  // fails (at most all but one), as a disk that fills up in mid-write does.
  void setPartialWrite(size_t bytes) { partialWrite_ = bytes; }
  // Free space reported instead of the real one (for the status lines).
  void setFreeSpace(uint64_t bytes) {
    freeSpaceOverride_ = bytes;
    haveFreeSpace_ = true;
  }
  int calls() const { return count_; }

  int open(const std::string& name, Mode mode, int& handle) override;
  int read(int handle, void* buffer, size_t n, size_t& got) override;
  int write(int handle, const void* buffer, size_t n) override;
  int seek(int handle, int64_t offset) override;
  int size(int handle, int64_t& bytes) override;
  int truncate(int handle, int64_t bytes) override;
  int close(int handle) override;
  int remove(const std::string& name) override;
  int rename(const std::string& from, const std::string& to) override;
  int sync(int handle) override;
  int replace(const std::string& from, const std::string& to) override;
  int freeSpace(const std::string& folder, uint64_t& bytes) override;
  int lock(int handle) override;
  int isNamedBy(int handle, const std::string& name, bool& named) override;

 private:
  bool fails(const char* what);
  int failAt_ = 0, err_ = 0, count_ = 0;
  std::string only_;
  uint64_t freeSpaceOverride_ = 0;
  bool haveFreeSpace_ = false;
  size_t partialWrite_ = 0;
};

}  // namespace platform
