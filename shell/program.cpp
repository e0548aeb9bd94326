#include <new>

#include "platform/core/run_time_error.h"
#include "platform/machine/break_guard.h"
#include "platform/screen/crt.h"
#include "shell/main_state.h"
#include "shell/recovery.h"
#include "shell/title.h"
#include "toolkit/colors.h"
#include "toolkit/windows.h"

MainState& mainState() {
  static MainState s;
  return s;
}

void loadDefaults() {
  MainState& s = mainState();
  s = MainState{};
  s.clockOn = true;
  initWindowStack();
  setMenuTexts();
  s.menuSelection = 1;
  s.screenTitle = "Main Menu";
  setMainMenuColorDefaults(s.colors);
  activateMainScreen();
  // At the very first start this runs the colour dialog, which writes the
  // file and draws the main screen.
  loadColorScheme();
  s.screenTitle = "Main Menu";
  activateMainScreen();
}

void exitScreen() {
  crt::clrScr();
  crt::gotoXY(18, 2);
  crt::write("Thank you for using \"PARVELLA\" ");
  crt::gotoXY(10, 5);
}

namespace {
// Before the recovery handler runs, a run-time error ends the program: its
// report line, and its code as the exit status.
int endWithReport(const platform::RunTimeError& e) {
  crt::writeln(platform::runTimeErrorReport(e));
  return e.code;
}
}  // namespace

int parvellaMain() {
  if (int code = runTitleScreen(); code != 0) return code;
  mainState().currentModule = kNoModule;
  try {
    loadDefaults();
  } catch (const platform::RunTimeError& e) {
    return endWithReport(e);
  } catch (const std::bad_alloc&) {
    return endWithReport(heapOverflow());
  } catch (const platform::Halt& h) {
    return h.exitCode;
  }
  platform::ignoreBreakSignals();
  runUnderRecovery();
  platform::restoreBreakSignals();
  return 0;
}
