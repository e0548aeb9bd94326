#pragma once
// Program files on the disk: where the running program lies, and whether a
// file is a program that can be run.
#include <string>

namespace platform {

// The folder of the running program's file, without a trailing slash;
// empty when it cannot be told.
std::string runningProgramFolder();
// A plain file (or a link to one) that the user may execute.
bool isExecutableFile(const std::string& path);

}  // namespace platform
