#include "shell/recovery.h"

#include <new>

#include "platform/crt.h"
#include "shell/main_state.h"
#include "toolkit/menu.h"
#include "toolkit/windows.h"

std::string hexWord(uint16_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s(4, '0');
  for (int i = 0; i < 4; ++i) {
    s[3 - i] = digits[value & 15];
    value >>= 4;
  }
  return s;
}

std::string errorMessage(uint16_t code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 6: return "Invalid file handle or damaged file";
    case 12: return "Invalid drive number";
    case 15: return "Invalid drive";
    case 17: return "Cannot rename across drives";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 102: return "File not assigned";
    case 103: return "File not open";
    case 105: return "File not open for output";
    case 106: return "Invalid numeric format";
    case 150: return "Disk is write protected";
    case 152: return "Drive not ready";
    case 153: return "Unknown command";
    case 154: return "CRC error in data";
    case 155: return "Bad drive request structure length";
    case 156: return "Disk seek error";
    case 157: return "Unknown media type";
    case 158: return "Sector not found";
    case 159: return "Printer out of paper";
    case 160: return "Device write fault";
    case 161: return "Device read fault";
    case 162: return "Hardware failure";
    case 200: return "Division by zero";
    case 202: return "Stack overflow error";
    case 203: return "Heap overflow error";
    case 205: return "Floating point overflow";
    case 206: return "Floating pint underflow";
    case 207: return "Invalid floating point operation";
    default: return "Undefined error";
  }
}

platform::RunTimeError heapOverflow(std::source_location where) {
  return platform::RunTimeError{203, platform::ErrorPlace::of(where)};
}

void reportRunTimeError(const platform::RunTimeError& error) {
  openWindow(10, 8, 70, 18, 15, 4);
  if (error.code == 160) {
    crt::writeln();
    ringBell();
    crt::write("     Printer off line. Press ENTER: ");
    crt::readLine();
    closeFiveWindows();
    return;
  }
  ringBell();
  crt::writeln(" A problem has developed.");
  crt::writeln(" Address = " + hexWord(error.place.segment) + ":" + hexWord(error.place.offset));
  crt::writeln(" " + errorMessage(error.code) + ".");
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
        if (failedAtStartUp) state.currentModule = 0;
      }
      restartingModule = state.currentModule != 0;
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
      failedAtStartUp = false;
      continue;
    }
    failedAtStartUp = restartingModule && state.currentModule != 0 &&
                      menuSelectorStarts() == selectorStartsAtRestart;
  }
}
