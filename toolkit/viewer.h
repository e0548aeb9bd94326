#pragma once
// Paging help files and the tee-time tips file in a window.
#include <string>

void showHelpFile(const std::string& fileName, int firstLine);
void showTipsFile(int firstLine);
// Where a help or tips file is read from: the working directory first, then
// the installed data folder (and the build tree when run from there).
std::string locateDataFile(const std::string& fileName);
