#pragma once
// The screen that is running now. The main menu and each module make their
// own context active while they run; toolkit operations that need "the
// screen's" colours, field length, dialog labels, clock or redraw read it
// here.
#include "toolkit/types.h"

enum class DialogLabels { MainMenu, CourseDatabase };

struct ScreenContext {
  ColorScheme* colors = nullptr;
  bool* clockOn = nullptr;
  int integerFieldLength = 5;
  bool ctrlQEndsFields = false;  // the handicap module's fields also end with Ctrl-Q
  DialogLabels labels = DialogLabels::MainMenu;
  int clockColumn = 50;  // 0-based place of the clock line
  int clockRow = 4;
  void (*redraw)() = nullptr;  // draws the screen anew in its colours
};

ScreenContext& activeScreen();
void setActiveScreen(const ScreenContext& screen);
inline ColorScheme& screenColors() { return *activeScreen().colors; }
