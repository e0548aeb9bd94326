#include "sortprog/leftover_work_files.h"

#include <vector>

#include "platform/folders.h"
#include "platform/machine.h"
#include "platform/work_files.h"
#include "sortprog/engine.h"

namespace {

bool isLeftoverOf(const std::string& name, const std::string& databaseFile) {
  const std::string workName = platform::workNameFor(databaseFile);
  const std::string stem = workName.substr(0, workName.size() - std::string(".$$$").size());
  return name == workName || name == kSortWorkFileName || platform::isUniqueWorkName(name, stem);
}

}  // namespace

void removeLeftoverWorkFiles(const std::string& databaseFile) {
  std::vector<std::string> names;
  if (platform::folderNames(".", names) != 0) return;
  for (const std::string& name : names)
    if (isLeftoverOf(name, databaseFile)) platform::fileSystem().remove(name);
}
