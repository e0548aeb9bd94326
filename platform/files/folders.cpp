/*
 * Creates or lists a single folder through POSIX calls, keeping no state between calls.
 */
#include "platform/files/folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

int makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  if (errno != EEXIST) return errno;
  struct stat st;
  // Follows links, so a dangling one gives ENOENT here.
  if (::stat(path.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int folderNames(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) return errno;
  // readdir returns null both at the end and on failure; errno zeroed beforehand tells which.
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    errno = 0;
  }
  // Saved before closedir can overwrite it.
  const int err = errno;
  ::closedir(d);
  return err;
}

}  // namespace platform
