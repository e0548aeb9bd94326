#pragma once
// The main program's state block, alive for the whole run.
#include <cstdint>

#include "toolkit/menu.h"

// The module that is running, by the number of its main-menu entry.
enum ModuleNumber : uint8_t { kNoModule = 0, kOverviewModule = 1, kDirectoryModule = 2, kHandicapModule = 3 };

struct MainState : MenuScreenState {
  uint8_t currentModule = kNoModule;  // a ModuleNumber
  bool exitScreenShown = false;
  std::string screenTitle;
};

MainState& mainState();

// Start-up defaults of the main program, the colours loaded last.
void loadDefaults();
void setMenuTexts();
void mainLoop();
void exitScreen();
// Makes the main menu the active screen (its colours, clock and redraw).
void activateMainScreen();
void redrawMainScreen();

// What the first three entries run once inside their wrappers; a module
// fills in its own when it comes (tests put theirs here).
struct ModuleEntries {
  void (*overview)() = nullptr;
  void (*directory)() = nullptr;
  void (*handicap)() = nullptr;
};
ModuleEntries& moduleEntries();

// Runs the module with this number inside its wrapper; kNoModule (or any
// other number) runs nothing.
void enterModule(uint8_t module);
void enterOverviewModule();
void enterDirectoryModule();
void enterHandicapModule();

// The program: start-up, the main loop under the recovery handler, the end.
int parvellaMain();
