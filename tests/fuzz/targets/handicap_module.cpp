// The handicap module on any bytes as the player's file: the player
// identified, the score browser driven by keys taken from the input (forward,
// back, change, delete, the answers), left, and the calculation run. A damaged
// or short file is the module's run-time error, never anything else.
#include <string>

#include "fuzz/fuzz_support.h"
#include "handicap/state.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

// The browser's keys and the answers to its questions.
constexpr char kBrowserKeys[] = "+-CDyn\x1b\x11\r";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterScratchFolder();
  fuzz::Input in(data, size);
  const uint8_t keyCount = in.byte() % 16;
  std::string keys;
  for (const char c : in.take(keyCount)) keys += kBrowserKeys[static_cast<uint8_t>(c) % (sizeof kBrowserKeys - 1)];
  const std::string file = in.rest();
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());

  std::string colors = "Handicap For: JOHN SMITH\r\n";
  for (int v : {15, 1, 15, 11, 4, 15, 1, 0, 7, 4, 11, 15, 2, 1}) colors += std::to_string(v) + "\r\n";
  fuzz::writeFile("PARVELLA.CNF", reinterpret_cast<const uint8_t*>(colors.data()), colors.size());
  fuzz::writeFile("JOHNSMIT.dat", bytes, file.size());
  const ScreenContext saved = activeScreen();
  {
    platform::HeadlessMachine machine;
    initWindowStack();
    machine.keys("JOHN SMITH\r");
    fuzz::runToEnd(identifyPlayer);
    machine.keys(keys);
    machine.keys("\x1by");
    fuzz::runToEnd(browseScores);
    machine.keys("xxx");
    fuzz::runToEnd(calculateHandicap);
    closePlayerFile();
  }
  handicapState() = HandicapModuleState{};
  setActiveScreen(saved);
  return 0;
}
