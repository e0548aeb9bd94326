#pragma once
// The colour scheme of the active screen in PARVELLA.CNF, and the colour
// dialog that changes it.
#include <string>

#include "toolkit/types.h"

// The colours a screen starts with before the file is read: the main menu's,
// and the modules' (the same in every module but for the title colours).
void setMainMenuColorDefaults(ColorScheme& c);
void setModuleColorDefaults(ColorScheme& c);

// Reads PARVELLA.CNF into the active screen's ColorScheme; runs the dialog
// instead (which writes the file) when the file does not exist, holds a
// line no number can be read from, or ends before its fourteenth number.
void loadColorScheme();
void saveColorScheme();
void editColorScheme();
void showColorPalette(int n);
