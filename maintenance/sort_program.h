#pragma once
// F5 in a course module: the database's own sort program run on it. The
// database file is closed while the program runs and open again, at its
// first record, afterwards.
#include <string>
#include <vector>

// The sort program of the active profile: "PARVOSRT" looked for as
// PARVOSRT.EXE, PARVOSRT.exe, PARVOSRT and parvosrt in the folders of the
// programs installed with parvella (beside the running program, then the
// installation's program folder), never in the working directory, which
// others may be able to write. When none is there, a beep and "Sort program
// PARVOSRT.EXE not found..." for one second, and the database stays as it
// was.
void runSortProgram();

// The folders the sort program is looked for in; empty (the start value):
// platform::installedProgramFolders(). A test names its own.
struct SortProgramPlaces {
  std::vector<std::string> folders;
};
SortProgramPlaces& sortProgramPlaces();
// Runs the program at programPath with no arguments, the terminal handed
// over, and writes "Exit code = " and its exit code when that is not 0:
// first on the terminal after what the program left there, which stays
// until a key is pressed, then in the window. False when the program could
// not be started.
bool runCommandLine(const std::string& programPath);
