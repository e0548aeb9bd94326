#pragma once
// The furniture of the menu screens: title window with pattern, free disk
// space, function-key window and menu window, and the entry list.
#include <cstdint>
#include <string>

#include "toolkit/types.h"

void drawScreenFrame();
void drawTitleWindow();
void showFreeDiskSpace();
// Free bytes on a drive: A, B, C or (any other letter) the current one.
double diskFree(char driveLetter);
// "Free disk space = " with the number right-aligned in 8 and " bytes   ".
std::string freeDiskSpaceText(double bytes);
// Writes entries 1..count of the table into the current text window.
void drawMenuEntries(const MenuTable& table, int count);
