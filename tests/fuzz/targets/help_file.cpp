// The help and tips viewer on any file of 66-byte lines, opened at any line
// and paged forwards and back by a few keys.
#include "fuzz/fuzz_support.h"
#include "toolkit/colors.h"
#include "toolkit/screen.h"
#include "toolkit/viewer.h"
#include "toolkit/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterScratchFolder();
  fuzz::Input in(data, size);
  const bool tips = in.byte() & 1;
  const int firstLine = static_cast<int8_t>(in.byte());
  // Up to eight keys, each "+", "-", Esc or another.
  const uint8_t keyChoice = in.byte();
  const std::string file = in.rest();
  fuzz::writeFile(tips ? "parvella.tps" : "PARVELLM.HLP", reinterpret_cast<const uint8_t*>(file.data()), file.size());

  platform::HeadlessMachine machine;
  for (int i = 0; i < 8; ++i) {
    static const char kKeys[] = {'+', '-', 27, 'x'};
    machine.key(kKeys[(keyChoice >> (i % 4 * 2)) & 3]);
  }
  initWindowStack();
  ColorScheme colors;
  setMainMenuColorDefaults(colors);
  bool clockOn = false;
  ScreenContext screen;
  screen.colors = &colors;
  screen.clockOn = &clockOn;
  setActiveScreen(screen);
  fuzz::runToEnd([&] {
    if (tips) showTipsFile(firstLine);
    else showHelpFile("PARVELLM.HLP", firstLine);
  });
  return 0;
}
