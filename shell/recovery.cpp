#include "shell/recovery.h"

#include <new>

#include "platform/screen/crt.h"
#include "shell/main_state.h"
#include "toolkit/menu.h"
#include "toolkit/windows.h"

namespace {
constexpr int kHaltMessageMs = 1000;
}  // namespace

platform::RunTimeError heapOverflow(std::source_location where) {
  return platform::RunTimeError{platform::errors::kHeapOverflow, platform::ErrorPlace::of(where)};
}

void reportRunTimeError(const platform::RunTimeError& error) {
  openWindow(10, 8, 70, 18, 15, 4);
  if (error.code == platform::errors::kDeviceWriteFault) {
    crt::writeln();
    ringBell();
    crt::write("     Printer off line. Press ENTER: ");
    crt::readLine();
    closeFiveWindows();
    return;
  }
  ringBell();
  crt::writeln(" A problem has developed.");
  crt::writeln(" Address = " + platform::hexWord(error.place.segment) + ":" + platform::hexWord(error.place.offset));
  crt::writeln(" " + platform::errorMessage(error.code) + ".");
  crt::write(" Code    = ");
  crt::write(static_cast<long>(error.code));
  crt::writeln();
  crt::writeln();
  crt::write(" Press ENTER: ");
  crt::readLine();
}

void runUnderRecovery() {
  MainState& state = mainState();
  platform::RunTimeError pending{0, {}};
  // A module restarted after an error that fails again before it has shown
  // its menu would fail the same way at every restart, with no way out but
  // Enter: after the second report the main menu comes back instead.
  bool restartingModule = false;
  long selectorStartsAtRestart = 0;
  bool failedAtStartUp = false;
  for (;;) {
    try {
      if (pending.code != 0) {
        platform::RunTimeError error = pending;
        pending = platform::RunTimeError{0, {}};
        reportRunTimeError(error);
        if (failedAtStartUp) state.currentModule = kNoModule;
      }
      restartingModule = state.currentModule != kNoModule;
      selectorStartsAtRestart = menuSelectorStarts();
      mainLoop();
      return;
    } catch (const platform::RunTimeError& error) {
      pending = error;
    } catch (const std::bad_alloc&) {
      pending = heapOverflow();
    } catch (const platform::Halt&) {
      // A halt before the exit screen restarts the loop (and the module that
      // was running); after it, the program ends.
      if (state.exitScreenShown) return;
      // Its message on the bottom row stays readable for a moment before
      // the restart draws over it.
      crt::delay(kHaltMessageMs);
      failedAtStartUp = false;
      continue;
    }
    failedAtStartUp =
        restartingModule && state.currentModule != kNoModule && menuSelectorStarts() == selectorStartsAtRestart;
  }
}
