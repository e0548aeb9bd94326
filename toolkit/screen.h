#pragma once
// The screen that is running now. The main menu and each module make their
// own context active while they run; toolkit operations that need "the
// screen's" colours, field length, dialog labels, clock or redraw read it
// here.
#include <array>

#include "toolkit/types.h"

// The colour dialog's prompt for each slot it offers, in its order: title
// text and background; the text, function-key and background colours of the
// window the function keys are in; the text and background of the window
// beside it; slide bar, pattern, help foreground and background. A screen
// names its windows as it shows them.
using ColorDialogLabels = std::array<const char*, 11>;
// The labels of the frame with the function keys in a bottom window and the
// menu in a top window.
extern const ColorDialogLabels kFrameColorLabels;

struct ScreenContext {
  ColorScheme* colors = nullptr;
  bool* clockOn = nullptr;
  int integerFieldLength = 5;
  bool ctrlQEndsFields = false;  // the handicap module's fields also end with Ctrl-Q
  const ColorDialogLabels* colorLabels = &kFrameColorLabels;
  int clockColumn = 50;  // 0-based place of the clock line
  int clockRow = 4;
  void (*redraw)() = nullptr;  // draws the screen anew in its colours
};

ScreenContext& activeScreen();
void setActiveScreen(const ScreenContext& screen);
inline ColorScheme& screenColors() { return *activeScreen().colors; }
