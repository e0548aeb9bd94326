#pragma once
// The data folder: where parvella and parvella-data keep the course
// databases, the player files and the colour file. One rule for both
// programs: the folder named on the command line (--data DIR), else the one
// $PARVELLA_DATA names, else the working directory.
#include <optional>
#include <string>

namespace platform {

// The folder by that rule ("." for the working directory).
std::string chooseDataFolder(const std::optional<std::string>& named);

// Makes the folder the working directory, where every file of the program
// (and of the sort programs it starts) is opened by its bare name. 0, or
// the run-time error code of the failure: 3 "Path not found" for a folder
// that is not there or a name that is no folder, 5 "File access denied"
// for one that may not be entered.
int enterDataFolder(const std::string& folder);

// The working directory's full name; empty when it cannot be told.
std::string workingFolder();

// 0 when files can be made in the working directory: a work file under a
// unique work name (PARVELLA.xxxxxx.$$$) is created exclusively and removed
// again, so the answer holds for every user, the superuser too, and for a
// folder on a file system mounted read-only. Otherwise the run-time error
// code that making a file there gives (5 "File access denied", 150 "Disk is
// write protected", ...). Never throws.
int checkDataFolderWritable();

}  // namespace platform
