/*
 * Reads a folder entry by entry, keeps the regular files and sorts their names, since readdir
 * promises no order.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/run_time_error.h"

namespace platform {

std::vector<std::string> filesInFolder(const std::string& folder, Where w) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) raiseRunTimeError(codeForErrno(errno, false), w);
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    struct stat st;
    // An entry whose stat fails, such as a dangling link, is left out without an error.
    if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
