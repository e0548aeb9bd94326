#pragma once
// The files of a folder.
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

// The names of the plain files in the folder (a link to one counts), in
// byte order; a folder that cannot be read raises its run-time error.
std::vector<std::string> filesInFolder(const std::string& folder, Where w = Where::current());

}  // namespace platform
