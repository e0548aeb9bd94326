// The colour file: any bytes as PARVELLA.CNF, read into the screen's
// colours, and the menu screen drawn in whatever colours it gave.
#include "fuzz/fuzz_support.h"
#include "toolkit/colors.h"
#include "toolkit/frame.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterScratchFolder();
  fuzz::writeFile("PARVELLA.CNF", data, size);
  platform::HeadlessMachine machine;
  initWindowStack();
  ColorScheme colors;
  setMainMenuColorDefaults(colors);
  bool clockOn = false;
  ScreenContext screen;
  screen.colors = &colors;
  screen.clockOn = &clockOn;
  setActiveScreen(screen);
  fuzz::runToEnd([&] {
    loadColorScheme();
    FUZZ_CHECK(colors.screenTitle.size() <= 60);
    drawScreenFrame();
  });
  return 0;
}
