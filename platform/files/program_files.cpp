/*
 * Builds the list of folders to look for programs in, from the running program's link under /proc
 * and a folder fixed at build time, and tests whether a path can be run.
 */
#include "platform/files/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#ifndef PARVELLA_BINDIR
#define PARVELLA_BINDIR ""
#endif

namespace platform {

std::string runningProgramFolder() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string file(path, static_cast<size_t>(n));
  std::string::size_type slash = file.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::vector<std::string> installedProgramFolders() {
  std::vector<std::string> folders;
  for (const std::string& folder : {runningProgramFolder(), std::string(PARVELLA_BINDIR)})
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  return folders;
}

bool isExecutableFile(const std::string& path) {
  // c_str() would end at an embedded zero, and a different path would be tested.
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ::access(path.c_str(), X_OK) == 0;
}

}  // namespace platform
