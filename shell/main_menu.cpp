/*
 * Runs the main menu and lends the screen to the module chosen from it. mainLoop turns a menu
 * number into a call of enterModule, whose wrappers record the number in currentModule, run the
 * registered function and redraw the main screen. A run-time error thrown by a module leaves the
 * wrapper before the number is cleared, so a restarted mainLoop goes back into that module first.
 */
#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "shell/main_state.h"
#include "toolkit/clock.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/viewer.h"
#include "toolkit/windows.h"

namespace {
constexpr int kEntries = 4;
constexpr int kTipsEntry = 4;  // the entries before it are the modules by number
bool mainFunctionKey(int scanCode, int16_t&) {
  menuScreenKey(scanCode, mainState(), "PARVELLM.HLP", 1);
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
  // Does nothing on a normal start, when currentModule is kNoModule; with 2 left over from an
  // error, the directory runs again before the menu is drawn.
  enterModule(s.currentModule);
  crt::gotoXY(1, 1);
  crt::clrScr();
  crt::textBackground(0);
  drawScreenFrame();
  drawMenuEntries(s.menuTable, kEntries);

  const MenuDescription menu{
      .entries = &s.menuTable, .count = kEntries, .lineWidth = 27, .functionKey = mainFunctionKey};
  do {
    showFreeDiskSpace();
    // In a do-while, continue jumps to the condition, so leaveRequested is still tested after a
    // round without a choice.
    if (!menuEntryChosen(menu, s)) continue;
    if (s.menuSelection == kTipsEntry) showTipsFile(1);
    else enterModule(static_cast<uint8_t>(s.menuSelection));
  } while (!s.leaveRequested);

  // exitScreenShown is set last: a Halt thrown before that restarts the loop, one thrown after it
  // ends the program.
  closeMenuScreen();
  exitScreen();
  s.exitScreenShown = true;
}

namespace {
void runModule(uint8_t module, void (*run)()) {
  MainState& s = mainState();
  closeFiveWindows();
  s.currentModule = module;
  if (run) run();
  s.currentModule = kNoModule;
  redrawMainScreen();
}
}  // namespace

ModuleEntries& moduleEntries() {
  static ModuleEntries entries;
  return entries;
}

void enterModule(uint8_t module) {
  switch (module) {
    case kOverviewModule: enterOverviewModule(); break;
    case kDirectoryModule: enterDirectoryModule(); break;
    case kHandicapModule: enterHandicapModule(); break;
    default: break;
  }
}

void enterOverviewModule() { runModule(kOverviewModule, moduleEntries().overview); }
void enterDirectoryModule() { runModule(kDirectoryModule, moduleEntries().directory); }
void enterHandicapModule() {
  MainState& s = mainState();
  closeFiveWindows();
  // This window has to surround the module's run, a step runModule does not have.
  openWindow(1, 1, 79, 24, 0, 0);
  s.currentModule = kHandicapModule;
  if (moduleEntries().handicap) moduleEntries().handicap();
  s.currentModule = kNoModule;
  closeWindow();
  redrawMainScreen();
}
