#pragma once
// Paging help files and the tee-time tips file in a window.
#include <string>
#include <vector>

void showHelpFile(const std::string& fileName, int firstLine);
void showTipsFile(int firstLine);
// Where a help or tips file is read from: the working directory first, then
// the data folders, in order. The name itself when none holds it.
std::string locateDataFile(const std::string& fileName);

struct ViewerState {
  // Searched after the working directory; none until the program entry asks
  // for the installed ones, so tests see only their own directory.
  std::vector<std::string> dataFolders;
};
ViewerState& viewerState();
// The installed data folder, then the build tree's (for a program run before
// it is installed); only $PARVELLA_HELP_DIR instead when that is set.
void useInstalledDataFolders();
