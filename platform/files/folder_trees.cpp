#include "platform/files/folder_trees.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/run_time_error.h"
#include "platform/files/work_files.h"

namespace platform {
namespace {

constexpr int kMostDraws = 100;

EntryKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Other;
}

struct Named {
  std::string name;
  unsigned char type;  // the folder's word for its kind: DT_UNKNOWN where it keeps none
};

// What `name` under `at` is, from the folder's word where it has one, else
// from the name's own status.
int kindUnder(int at, const Named& n, EntryKind& kind) {
  switch (n.type) {
    case DT_REG: kind = EntryKind::File; return 0;
    case DT_DIR: kind = EntryKind::Folder; return 0;
    case DT_LNK: kind = EntryKind::Link; return 0;
    case DT_UNKNOWN: break;
    default: kind = EntryKind::Other; return 0;
  }
  struct stat st;
  if (::fstatat(at, n.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  kind = kindOfMode(st.st_mode);
  return 0;
}

// The names in the folder open as `fd` (closed here), "." and ".." left out.
int namesIn(int fd, std::vector<Named>& names) {
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back({e->d_name, e->d_type});
    errno = 0;
  }
  const int err = errno;
  ::closedir(d);
  return err;
}

// Opens the folder `name` under `at` without following a link.
int openFolder(int at, const std::string& name, int& fd) {
  fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return fd < 0 ? errno : 0;
}

struct Entry {
  std::string name;
  EntryKind kind;
};

// The entries of the folder `name` under `at`, each with its kind, and the
// folder kept open as `held` for the calls under it; the caller closes it
// when this gives 0.
int entriesUnder(int at, const std::string& name, int& held, std::vector<Entry>& entries) {
  int fd = -1;
  if (const int err = openFolder(at, name, fd); err != 0) return err;
  held = ::dup(fd);  // the folder, once namesIn has closed fd
  if (held < 0) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  std::vector<Named> names;
  int err = namesIn(fd, names);
  for (const Named& n : names) {
    EntryKind kind = EntryKind::Other;
    if (err == 0) err = kindUnder(held, n, kind);
    if (err != 0) break;
    entries.push_back({n.name, kind});
  }
  if (err != 0) ::close(held);
  return err;
}

int listUnder(int at, const std::string& name, const std::string& prefix, std::vector<FolderEntry>& entries) {
  int held = -1;
  std::vector<Entry> under;
  if (const int err = entriesUnder(at, name, held, under); err != 0) return err;
  int err = 0;
  for (const Entry& e : under) {
    entries.push_back({prefix + e.name, e.kind});
    if (e.kind == EntryKind::Folder) err = listUnder(held, e.name, prefix + e.name + "/", entries);
    if (err != 0) break;
  }
  ::close(held);
  return err;
}

// Empties the folder `name` under `at` and removes it.
int removeUnder(int at, const std::string& name) {
  int held = -1;
  std::vector<Entry> under;
  if (const int err = entriesUnder(at, name, held, under); err != 0) return err;
  int err = 0;
  for (const Entry& e : under) {
    if (e.kind == EntryKind::Folder) err = removeUnder(held, e.name);
    else if (::unlinkat(held, e.name.c_str(), 0) != 0) err = errno;
    if (err != 0) break;
  }
  ::close(held);
  if (err == 0 && ::unlinkat(at, name.c_str(), AT_REMOVEDIR) != 0) err = errno;
  return err;
}

}  // namespace

int entryKindOf(const std::string& name, EntryKind& kind) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) {
    kind = EntryKind::Missing;
    return errno == ENOENT ? 0 : errno;
  }
  kind = kindOfMode(st.st_mode);
  return 0;
}

int folderTree(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  return listUnder(AT_FDCWD, folder, "", entries);
}

std::string createUniqueWorkFolder(const std::string& name, Where w) {
  int err = EEXIST;
  for (int n = 0; n < kMostDraws && err == EEXIST; ++n) {
    std::string candidate = drawUniqueWorkName(name);
    if (::mkdir(candidate.c_str(), 0777) == 0) return candidate;
    err = errno;
  }
  raiseRunTimeError(codeForErrno(err, true), w);
}

int makeNewFolder(const std::string& name) { return ::mkdir(name.c_str(), 0777) == 0 ? 0 : errno; }

int putFolderInPlace(const std::string& work, const std::string& target, std::string& oldAt) {
  oldAt.clear();
  EntryKind kind;
  if (const int err = entryKindOf(target, kind); err != 0) return err;
  if (kind == EntryKind::Missing)
    return ::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
  if (kind != EntryKind::Folder) return ENOTDIR;
  if (::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    oldAt = work;
    return 0;
  }
  if (errno != EINVAL) return errno;
  const std::string aside = drawUniqueWorkName(target);
  if (::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) return errno;
  if (::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    oldAt = aside;
    return 0;
  }
  // The old folder back under its name, so that a failure leaves it as it was.
  const int err = errno;
  ::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
  return err;
}

int removeFolderTree(const std::string& folder) {
  const int err = removeUnder(AT_FDCWD, folder);
  return err == ENOENT ? 0 : err;
}

}  // namespace platform
