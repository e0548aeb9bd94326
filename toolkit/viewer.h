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
// The build tree's data folder, where the program was built with one (the
// help files of the same build, however old an install beside it), then the
// installed one; only $PARVELLA_HELP_DIR instead when that is set.
void useInstalledDataFolders();
