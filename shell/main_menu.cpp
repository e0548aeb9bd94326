#include "platform/crt.h"
#include "platform/keys.h"
#include "shell/main_state.h"
#include "toolkit/clock.h"
#include "toolkit/colors.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/viewer.h"
#include "toolkit/windows.h"

namespace {
constexpr int kEntries = 4;
bool mainFunctionKey(int scanCode, int16_t&) {
  MainState& s = mainState();
  namespace scan = keys::scan;
  switch (scanCode) {
    case scan::f1:
      showHelpFile("PARVELLM.HLP", 1);
      break;
    case scan::f3:
      editColorScheme();
      break;
    case scan::f4:
      s.clockOn = !s.clockOn;
      break;
  }
  return false;
}
}  // namespace

void setMenuTexts() {
  MenuTable& t = mainState().menuTable;
  t[1] = " COURSE OVERVIEWS AND COSTS";
  t[2] = " GOLF COURSE DIRECTORY";
  t[3] = " PERSONAL HANDICAP CALC.";
  t[4] = " \"SETTING A TEE TIME\" TIPS";
}

void activateMainScreen() {
  MainState& s = mainState();
  s.colors.screenTitle = s.screenTitle;
  setActiveScreen({
      .colors = &s.colors,
      .clockOn = &s.clockOn,
      .integerFieldLength = 5,
      .labels = DialogLabels::MainMenu,
      .clockColumn = 50,
      .clockRow = 4,
      .redraw = redrawMainScreen,
  });
}

void redrawMainScreen() {
  activateMainScreen();
  drawScreenFrame();
  showFreeDiskSpace();
  drawMenuEntries(mainState().menuTable, kEntries);
}

void mainLoop() {
  MainState& s = mainState();
  activateMainScreen();
  switch (s.currentModule) {
    case 1: enterOverviewModule(); break;
    case 2: enterDirectoryModule(); break;
    case 3: enterHandicapModule(); break;
    default: break;
  }
  crt::gotoXY(1, 1);
  crt::clrScr();
  crt::textBackground(0);
  drawScreenFrame();
  drawMenuEntries(s.menuTable, kEntries);

  MenuDescription menu;
  menu.entries = &s.menuTable;
  menu.count = kEntries;
  menu.lineWidth = 27;
  menu.functionKey = mainFunctionKey;
  do {
    showFreeDiskSpace();
    s.leaveRequested = false;
    setCursorSize(1);
    selectMenuItem(menu, s.menuSelection, s.leaveRequested);
    if (s.leaveRequested) {
      openWindow(15, 8, 65, 11, s.colors.messageFrame, s.colors.messageBackground);
      crt::write(" Are you sure you want to exit? (Y/N) ");
      if (!askYesNo()) s.leaveRequested = false;
      closeWindow();
    } else {
      switch (s.menuSelection) {
        case 1: enterOverviewModule(); break;
        case 2: enterDirectoryModule(); break;
        case 3: enterHandicapModule(); break;
        case 4: showTipsFile(1); break;
      }
    }
  } while (!s.leaveRequested);

  closeWindow();
  closeWindow();
  crt::textColor(15);
  crt::textBackground(0);
  setCursorSize(1);
  crt::clrScr();
  exitScreen();
  s.exitScreenShown = true;
}

namespace {
void runModule(uint8_t module, void (*run)()) {
  MainState& s = mainState();
  closeFiveWindows();
  s.currentModule = module;
  if (run) run();
  s.currentModule = 0;
  redrawMainScreen();
}
}  // namespace

ModuleEntries& moduleEntries() {
  static ModuleEntries entries;
  return entries;
}

void enterOverviewModule() { runModule(1, moduleEntries().overview); }
void enterDirectoryModule() { runModule(2, moduleEntries().directory); }
void enterHandicapModule() {
  MainState& s = mainState();
  closeFiveWindows();
  openWindow(1, 1, 79, 24, 0, 0);
  s.currentModule = 3;
  if (moduleEntries().handicap) moduleEntries().handicap();
  s.currentModule = 0;
  closeWindow();
  redrawMainScreen();
}
