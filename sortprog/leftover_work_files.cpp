#include "sortprog/leftover_work_files.h"

#include <vector>

#include "platform/files/folders.h"
#include "platform/files/work_files.h"
#include "platform/machine/machine.h"
#include "sortprog/engine.h"

namespace {

// The sort's own fixed work names only: a unique work name of the same stem
// may be an export's output being written in the folder right now (it
// holds no lock), so it is left alone.
bool isLeftoverOf(const std::string& name, const std::string& databaseFile) {
  return name == platform::workNameFor(databaseFile) || name == kSortWorkFileName;
}

}  // namespace

void removeLeftoverWorkFiles(const std::string& databaseFile) {
  std::vector<std::string> names;
  if (platform::folderNames(".", names) != 0) return;
  for (const std::string& name : names)
    if (isLeftoverOf(name, databaseFile)) platform::fileSystem().remove(name);
}
