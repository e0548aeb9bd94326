#include "toolkit/screen.h"

namespace {
ColorScheme fallbackColors;
bool fallbackClock = false;

ScreenContext& current() {
  static ScreenContext screen{&fallbackColors, &fallbackClock};
  return screen;
}
}  // namespace

ScreenContext& activeScreen() { return current(); }
void setActiveScreen(const ScreenContext& screen) { current() = screen; }
