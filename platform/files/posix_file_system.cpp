// The real file system: POSIX calls on names relative to the working
// directory, exact names, errno passed back unchanged.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/file_system.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

// A name with a NUL in it would silently name another file.
bool badName(const std::string& name) { return name.empty() || name.find('\0') != std::string::npos; }

// Clears a work file's name for its creation: whatever has the name goes,
// but a folder, which is no file to create anew.
int removeForCreation(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) return errno;
  return 0;
}

// Opens the name with the flags, then lets `refusal` look at what was
// opened: the errno that refuses it (the descriptor closed again), or 0.
template <class Refusal>
int openChecked(const std::string& name, int flags, int& handle, Refusal refusal) {
  int fd;
  do fd = ::open(name.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat st;
  const int err = ::fstat(fd, &st) != 0 ? errno : refusal(fd, st);
  if (err) {
    ::close(fd);
    return err;
  }
  handle = fd;
  return 0;
}

class PosixFileSystem : public FileSystem {
 public:
  int open(const std::string& name, Mode mode, int& handle) override {
    handle = -1;
    if (badName(name)) return ENOENT;
    // Non-blocking only for the open itself, so that a FIFO lying under a
    // data file's name cannot hang the program; it is refused below.
    int flags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
      case Mode::ReadWrite: flags |= O_RDWR; break;
      case Mode::ReadOnly: flags |= O_RDONLY; break;
      case Mode::Create:
      case Mode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
      case Mode::ReadAny:
      case Mode::WriteDevice: return openStream(name, mode, handle);
    }
    if (mode == Mode::Create)
      if (int err = removeForCreation(name)) return err;
    // Only plain files are files here: a directory or a device under the
    // name is refused.
    return openChecked(name, flags, handle, [](int fd, const struct stat& st) {
      if (S_ISDIR(st.st_mode)) return EISDIR;
      if (!S_ISREG(st.st_mode)) return EACCES;
      return ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ? errno : 0;
    });
  }

  // An input or output a user names: blocking, so that a FIFO waits for
  // its other end; a folder refused, and for writing a plain file too,
  // which is replaced through a work file and never written over in place.
  int openStream(const std::string& name, Mode mode, int& handle) {
    const int flags = (mode == Mode::ReadAny ? O_RDONLY : O_WRONLY) | O_NOCTTY | O_CLOEXEC;
    return openChecked(name, flags, handle, [mode](int, const struct stat& st) {
      if (S_ISDIR(st.st_mode)) return EISDIR;
      if (mode == Mode::WriteDevice && S_ISREG(st.st_mode)) return EEXIST;
      return 0;
    });
  }

  int read(int handle, void* buffer, size_t n, size_t& got) override {
    got = 0;
    char* p = static_cast<char*>(buffer);
    while (got < n) {
      ssize_t r = ::read(handle, p + got, n - got);
      if (r < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (r == 0) break;  // end of the file
      got += static_cast<size_t>(r);
    }
    return 0;
  }

  int write(int handle, const void* buffer, size_t n) override {
    const char* p = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < n) {
      ssize_t w = ::write(handle, p + done, n - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (w == 0) return ENOSPC;
      done += static_cast<size_t>(w);
    }
    return 0;
  }

  int seek(int handle, int64_t offset) override {
    if (offset < 0) return EINVAL;
    return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
  }

  int size(int handle, int64_t& bytes) override {
    struct stat st;
    if (::fstat(handle, &st) != 0) {
      bytes = 0;
      return errno;
    }
    bytes = st.st_size;
    return 0;
  }

  int truncate(int handle, int64_t bytes) override {
    if (bytes < 0) return EINVAL;
    int r;
    do r = ::ftruncate(handle, static_cast<off_t>(bytes));
    while (r != 0 && errno == EINTR);
    return r != 0 ? errno : 0;
  }

  int close(int handle) override {
    // The descriptor is gone even when close reports EINTR: never retried.
    if (::close(handle) != 0 && errno != EINTR) return errno;
    return 0;
  }

  int remove(const std::string& name) override {
    if (badName(name)) return ENOENT;
    struct stat st;
    // Only files are erased; a directory is not this call's business.
    if (::lstat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EACCES;
    return ::unlink(name.c_str()) != 0 ? errno : 0;
  }

  int rename(const std::string& from, const std::string& to) override {
    if (badName(from)) return ENOENT;
    if (badName(to)) return ENOENT;
    // A rename never replaces a file that already has the new name.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot refuse by itself: look first.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
  }

  int lock(int handle) override {
    int r;
    do r = ::flock(handle, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) return 0;
    if (errno == EWOULDBLOCK) return EACCES;
    // A file system that keeps no locks: the file is used without one.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return 0;
    return errno;
  }

  int isNamedBy(int handle, const std::string& name, bool& named) override {
    named = false;
    struct stat held, now;
    if (::fstat(handle, &held) != 0) return errno;
    if (badName(name)) return 0;
    if (::stat(name.c_str(), &now) != 0) return errno == ENOENT ? 0 : errno;
    named = held.st_dev == now.st_dev && held.st_ino == now.st_ino;
    return 0;
  }

  int sync(int handle) override {
    int r;
    do r = ::fsync(handle);
    while (r != 0 && errno == EINTR);
    return r != 0 ? errno : 0;
  }

  int replace(const std::string& from, const std::string& to) override {
    if (badName(from)) return ENOENT;
    if (badName(to)) return ENOENT;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return EACCES;
      // Only a file is replaced: never a device, a FIFO or a socket.
      if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return EACCES;
      // Who may read and write the file stays as it was.
      if (S_ISREG(st.st_mode)) ::chmod(from.c_str(), st.st_mode & 07777);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) return errno;
    // The new name itself reaches the disk with the folder.
    std::string::size_type slash = to.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    return 0;
  }

  int freeSpace(const std::string& folder, uint64_t& bytes) override {
    bytes = 0;
    struct statvfs v;
    const std::string where = folder.empty() ? "." : folder;
    int r;
    do r = ::statvfs(where.c_str(), &v);
    while (r != 0 && errno == EINTR);
    if (r != 0) return errno;
    bytes = static_cast<uint64_t>(v.f_bavail) * v.f_frsize;
    return 0;
  }
};

}  // namespace

std::unique_ptr<FileSystem> makePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

FileSystem& realFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

}  // namespace platform
