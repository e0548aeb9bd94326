#pragma once
// Program files on the disk: where the running program lies, and whether a
// file is a program that can be run.
#include <string>
#include <vector>

namespace platform {

// The folder of the running program's file, without a trailing slash;
// empty when it cannot be told.
std::string runningProgramFolder();
// The folders of the programs installed with the running one, in the order
// they are looked in: the running program's own folder, then the program
// folder of the installation it was built for; each once. Never the working
// directory, which others may be able to write.
std::vector<std::string> installedProgramFolders();
// A plain file (or a link to one) that the user may execute.
bool isExecutableFile(const std::string& path);

}  // namespace platform
