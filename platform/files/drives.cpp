// The drives: letters mapped to folders, free space per drive.
#include "platform/files/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/files/folders.h"
#include "platform/machine/byte_count.h"
#include "platform/machine/machine.h"
#include "platform/screen/keys.h"

namespace platform {
namespace {

// Both 0 and a blank stand for the default drive, so callers test here before they ask
// isDriveLetter, which refuses both.
bool isDefaultDrive(char drive) { return drive == 0 || drive == ' '; }

}  // namespace

bool isDriveLetter(char c) {
  const char u = keys::upperCaseLetter(c);
  return u >= 'A' && u <= 'Z';
}

namespace {

// The bytes of the plain files directly in the folder.
int folderBytes(const std::string& folder, uint64_t& bytes) {
  bytes = 0;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return errno;
  while (dirent* e = ::readdir(d)) {
    struct stat st;
    // Links are not followed, so a link is not a plain file here and adds nothing. An entry that
    // cannot be examined, such as one just removed, is skipped rather than failing the sum.
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) bytes += static_cast<uint64_t>(st.st_size);
  }
  ::closedir(d);
  return 0;
}

}  // namespace

DriveMapping parseDriveMapping(const std::string& text) {
  DriveMapping m;
  size_t colon = text.rfind(':');
  // A colon in first place would leave an empty folder, so such a text is taken whole.
  // "/mnt/a:360K" splits into "/mnt/a" and 368640 bytes.
  if (colon != std::string::npos && colon > 0) {
    if (std::optional<uint64_t> capacity = parseByteCount(text.substr(colon + 1))) {
      m.folder = text.substr(0, colon);
      m.capacity = capacity;
      return m;
    }
  }
  m.folder = text;
  return m;
}

namespace {

// The user's login name: $USER, else the name of the user the program runs as.
std::string userName() {
  if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

std::vector<std::string> userMediaRoots() {
  const std::string user = userName();
  // With no user name the roots would be the parent folders themselves, and a slash in it would
  // point to another level, so both cases give no roots.
  if (user.empty() || user.find('/') != std::string::npos) return {};
  return {"/media/" + user, "/run/media/" + user};
}

bool isFolder(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a folder counts as a folder.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Drives::Drives() : mediaRoots_(userMediaRoots()) {}

Drives::Drives(std::vector<std::string> mediaRoots) : mediaRoots_(std::move(mediaRoots)) {}

std::vector<std::string> Drives::removableMedia() const {
  std::vector<std::pair<std::string, std::string>> found;  // name, folder
  for (const std::string& root : mediaRoots_) {
    std::vector<std::string> names;
    // A root that cannot be listed, for instance because it does not exist, adds no media and is
    // no error.
    if (folderNames(root, names) != 0) continue;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      if (isFolder(root + "/" + name)) found.emplace_back(name, root + "/" + name);
  }
  // The stable sort keeps the order of the roots among equal names. With DISK and ZIP in the first
  // root and DISK in the second, the result is first DISK, second DISK, ZIP, so A and B are the
  // two DISK folders.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> media;
  for (auto& f : found) media.push_back(std::move(f.second));
  return media;
}

// folder, freeSpace and checkWritable ask this virtual method, and path does so through folder, so
// an override changes the answers of all four.
int Drives::mapping(char drive, DriveMapping& m) {
  m = DriveMapping{};
  if (isDefaultDrive(drive)) {
    m.folder = ".";
    return 0;
  }
  if (!isDriveLetter(drive)) return EINVAL;
  const std::string name = std::string("PARVELLA_DRIVE_") + keys::upperCaseLetter(drive);
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || *value == '\0') {
    // A becomes 0 and B becomes 1, the index into removableMedia(); the letters from C on have no
    // medium to fall back on. The list is read afresh at each call, so a letter can change folder
    // as media come and go.
    const size_t medium = static_cast<size_t>(keys::upperCaseLetter(drive) - 'A');
    if (medium > 1) return ENODEV;
    const std::vector<std::string> media = removableMedia();
    if (medium >= media.size()) return ENODEV;
    m.folder = media[medium];
    return 0;
  }
  m = parseDriveMapping(value);
  if (m.folder.empty()) return ENODEV;
  return 0;
}

int Drives::folder(char drive, std::string& folder) {
  folder.clear();
  DriveMapping m;
  if (int err = mapping(drive, m)) return err;
  folder = m.folder;
  return 0;
}

int Drives::freeSpace(char drive, uint64_t& bytes) {
  bytes = 0;
  DriveMapping m;
  if (int err = mapping(drive, m)) return err;
  if (!m.capacity) return fileSystem().freeSpace(m.folder, bytes);
  uint64_t used = 0;
  // A folder that is missing or is no folder means that the drive has no medium; other errors pass
  // unchanged.
  if (int err = folderBytes(m.folder, used)) return err == ENOENT || err == ENOTDIR ? ENODEV : err;
  // The comparison comes first because the unsigned difference would wrap: 1000 bytes of capacity
  // with 1200 used gives 0, not a huge number.
  bytes = used < *m.capacity ? *m.capacity - used : 0;
  return 0;
}

int Drives::checkWritable(char drive) {
  DriveMapping m;
  if (int err = mapping(drive, m)) return err;
  if (m.readOnly) return EROFS;
  struct stat st;
  if (::stat(m.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ENODEV;
  // A folder that nobody may write is a write-protected diskette, also for
  // a user whom the system lets write anywhere.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EROFS;
  // Making a file in a folder takes both write and search permission.
  if (::access(m.folder.c_str(), W_OK | X_OK) == 0) return 0;
  // The folder may have gone since the stat above, which again means no medium.
  return errno == ENOENT || errno == ENOTDIR ? ENODEV : EROFS;
}

int Drives::path(const std::string& name, std::string& path) {
  path.clear();
  // Only a letter followed by a colon is a drive prefix; "1:X" stays as it is. With C on "/srv/c",
  // "C:X" becomes "/srv/c/X".
  if (name.size() < 2 || name[1] != ':' || !isDriveLetter(name[0])) {
    path = name;
    return 0;
  }
  std::string folder;
  if (int err = this->folder(name[0], folder)) return err;
  path = folder + "/" + name.substr(2);
  return 0;
}

namespace {
// Gives 0 and a blank one key, and both cases of a letter another, so map and the lookup in
// mapping agree however the drive was written.
char tableKey(char drive) { return isDefaultDrive(drive) ? '\0' : keys::upperCaseLetter(drive); }
}  // namespace

void DriveTable::map(char drive, DriveMapping m) { table_[tableKey(drive)] = std::move(m); }

int DriveTable::mapping(char drive, DriveMapping& m) {
  m = DriveMapping{};
  if (!isDefaultDrive(drive) && !isDriveLetter(drive)) return EINVAL;
  auto it = table_.find(tableKey(drive));
  if (it != table_.end()) {
    m = it->second;
    return 0;
  }
  // Unmapped letters hold no files; only the default drive falls back to the working directory.
  if (!isDefaultDrive(drive)) return ENODEV;
  m.folder = ".";
  return 0;
}

}  // namespace platform
