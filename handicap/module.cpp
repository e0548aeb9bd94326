// The handicap module: the player, then its menu screen with three entries,
// run until the user leaves it with Esc.
#include "handicap/handicap.h"
#include "handicap/state.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "toolkit/colors.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/viewer.h"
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
  HandicapModuleState& s = handicapState();
  switch (scan) {
    case keys::scan::f1: showHelpFile(kHelpFile, 1); break;
    case keys::scan::f3: editColorScheme(); break;
    case keys::scan::f4: s.clockOn = !s.clockOn; break;
    default: break;
  }
  return false;
}

}  // namespace

void activateHandicapScreen() {
  HandicapModuleState& s = handicapState();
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
  identifyPlayer();
  HandicapModuleState& s = handicapState();
  homeAndClear();
  crt::textBackground(0);
  drawScreenFrame();
  drawMenuEntries(s.menuTable, kEntries);
  MenuDescription menu;
  menu.entries = &s.menuTable;
  menu.count = kEntries;
  menu.lineWidth = kLineWidth;
  menu.functionKey = handicapFunctionKey;
  do {
    showFreeDiskSpace();
    setCursorSize(1);
    s.exitRequested = false;
    selectMenuItem(menu, s.menuSelection, s.exitRequested);
    if (s.exitRequested) {
      if (!confirmExit()) s.exitRequested = false;
    } else if (s.menuSelection == 1) {
      browseScores();
    } else if (s.menuSelection == 2) {
      addScores();
    } else {
      calculateHandicap();
    }
  } while (!s.exitRequested);
  closePlayerFile();
  closeMenuScreen();
}
