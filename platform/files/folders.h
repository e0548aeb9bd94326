#pragma once
// Folders: made where missing, and what they hold. Calls return 0 or an
// errno value and never throw.
#include <string>
#include <vector>

namespace platform {

// Makes the folder when nothing holds its name; 0 as well when a folder (or
// a link to one) is there already, ENOTDIR when something else is.
int makeFolder(const std::string& path);
// The names in the folder, "." and ".." left out, in no particular order.
int folderNames(const std::string& path, std::vector<std::string>& names);

}  // namespace platform
