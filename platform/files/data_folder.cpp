/*
 * Picks the data folder, makes it the working directory and tests whether files can be made there;
 * checkDataFolderWritable tests whatever directory is current, so enterDataFolder has to come
 * before it.
 */
#include "platform/files/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/core/run_time_error.h"
#include "platform/files/work_files.h"
#include "platform/machine/machine.h"

namespace platform {

std::string chooseDataFolder(const std::optional<std::string>& named) {
  // An empty name counts as none given and falls through to the variable.
  if (named && !named->empty()) return *named;
  const char* value = std::getenv("PARVELLA_DATA");
  if (value != nullptr && *value != '\0') return value;
  return ".";
}

int enterDataFolder(const std::string& folder) {
  if (::chdir(folder.c_str()) == 0) return 0;
  return errno == ENOENT ? errors::kPathNotFound : codeForErrno(errno, false);
}

std::string workingFolder() {
  char path[PATH_MAX];
  return ::getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
}

int checkDataFolderWritable() {
  try {
    const std::string probe = createUniqueWorkFile("PARVELLA.$$$");
    // Only making the file decides the answer; the result of removing it does not count.
    fileSystem().remove(probe);
    return 0;
  } catch (const RunTimeError& e) {
    return e.code;
  }
}

}  // namespace platform
