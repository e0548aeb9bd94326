// The handicap module: the player, then its menu screen with three entries,
// run until the user leaves it with Esc.
#include "handicap/handicap.h"
#include "handicap/state.h"
#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

constexpr int kEntries = 3;
constexpr int kLineWidth = 27;
constexpr char kHelpFile[] = "PARVELLH.hlp";

void redrawHandicapScreen() {
  drawScreenFrame();
  showFreeDiskSpace();
  drawMenuEntries(handicapState().menuTable, kEntries);
}

bool handicapFunctionKey(int scan, int16_t&) {
  menuScreenKey(scan, handicapState(), kHelpFile, 1);
  return false;
}

}  // namespace

void activateHandicapScreen() {
  HandicapModuleState& s = handicapState();
  // The colour and clock pointers stay valid after this returns, because the state is a
  // function-local static that identifyPlayer resets by assignment, in place.
  setActiveScreen({
      .colors = &s.colors,
      .clockOn = &s.clockOn,
      .integerFieldLength = 3,
      .ctrlQEndsFields = true,
      .clockColumn = 50,
      .clockRow = 4,
      .redraw = redrawHandicapScreen,
  });
}

void runHandicapModule() {
  HandicapModuleState& s = handicapState();
  // Back to the main menu: the other copy has the player's rounds.
  if (!identifyPlayer()) {
    showFileOpenElsewhere(s.playerFileName);
    return;
  }
  homeAndClear();
  crt::textBackground(0);
  drawScreenFrame();
  drawMenuEntries(s.menuTable, kEntries);
  const MenuDescription menu{
      .entries = &s.menuTable, .count = kEntries, .lineWidth = kLineWidth, .functionKey = handicapFunctionKey};
  do {
    showFreeDiskSpace();
    if (!menuEntryChosen(menu, s)) continue;
    if (s.menuSelection == 1) browseScores();
    else if (s.menuSelection == 2) addScores();
    else calculateHandicap();
  } while (!s.leaveRequested);
  closePlayerFile();
  closeMenuScreen();
}
