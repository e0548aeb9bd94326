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
// Leaves a menu screen: closes its function-key and menu windows and clears
// the whole screen in white on black with the normal cursor.
void closeMenuScreen();
// Writes entries 1..count of the table into the current text window.
void drawMenuEntries(const MenuTable& table, int count);
