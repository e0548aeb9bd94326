/*
 * Holds the context of the running screen. It starts out pointing at fallback colours and a
 * fallback clock switch, so screenColors can be read before setActiveScreen.
 */
#include "toolkit/screen.h"

const ColorDialogLabels kFrameColorLabels = {
    "Title text color ",
    "Title background color ",
    "Bottom window text color ",
    "Bottom window function key color ",
    "Bottom window background color ",
    "Top window text color ",
    "Top window background color ",
    "Slide Bar color ",
    "Pattern Color ",
    "Help window foreground color ",
    "Help window background color ",
};

namespace {
ColorScheme fallbackColors;
bool fallbackClock = false;

ScreenContext& current() {
  static ScreenContext screen{&fallbackColors, &fallbackClock};
  return screen;
}
}  // namespace

ScreenContext& activeScreen() { return current(); }
// Copies the pointers, not the colours behind them, so those must outlive their use here.
void setActiveScreen(const ScreenContext& screen) { current() = screen; }
