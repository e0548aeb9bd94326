#include "toolkit/menu.h"

#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/clock.h"
#include "toolkit/colors.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/viewer.h"
#include "toolkit/windows.h"

namespace {
constexpr char kPointer = '\x10';

struct SelectorState {
  long starts = 0;
};
SelectorState& selectorState() {
  static SelectorState s;
  return s;
}
}  // namespace

long menuSelectorStarts() { return selectorState().starts; }

std::string highlightedLine(const std::string& text, int lineWidth) {
  return kPointer + text + spaces(lineWidth - static_cast<int>(text.size()));
}

std::string plainLine(const std::string& text, int lineWidth) {
  return " " + text + spaces(lineWidth - static_cast<int>(text.size()));
}

void selectMenuItem(const MenuDescription& menu, int16_t& selection, bool& leaveRequested) {
  ++selectorState().starts;
  const MenuTable entries = *menu.entries;
  const ScreenContext& screen = activeScreen();
  const ColorScheme& colors = *screen.colors;
  auto writeLine = [&](bool highlighted) {
    crt::gotoXY(1, selection + 1);
    const std::string& text = entries[selection];
    crt::write(highlighted ? highlightedLine(text, menu.lineWidth) : plainLine(text, menu.lineWidth));
  };

  crt::gotoXY(1, selection + 1);
  crt::textBackground(colors.slideBar);
  writeLine(true);
  for (;;) {
    waitForKey();
    const Key key = crt::readWholeKey();
    if (key.isCharacter(keys::esc)) {
      if (!crt::keyPressed()) {
        leaveRequested = true;
        return;
      }
      continue;
    }
    leaveRequested = false;
    if (key.isCharacter(keys::enter)) break;
    if (!key.extended) continue;
    const int scan = key.code;
    if (menu.functionKey && menu.functionKey(scan, selection)) return;
    if (!*screen.clockOn)
      writeDirect(screen.clockColumn, screen.clockRow, static_cast<uint8_t>(colors.titleBackground * 16), spaces(25));
    crt::textBackground(isColorDisplay() ? colors.messageBackground : 0);
    writeLine(false);
    if (scan == keys::scan::up) --selection;
    if (scan == keys::scan::down) ++selection;
    selection = static_cast<int16_t>(((selection + menu.count - 1) % menu.count) + 1);
    crt::textBackground(colors.slideBar);
    writeLine(true);
  }
  leaveRequested = false;
}

bool menuEntryChosen(const MenuDescription& menu, MenuScreenState& screen) {
  screen.leaveRequested = false;
  setCursorSize(1);
  selectMenuItem(menu, screen.menuSelection, screen.leaveRequested);
  if (!screen.leaveRequested) return true;
  if (!confirmExit()) screen.leaveRequested = false;
  return false;
}

bool menuScreenKey(int scanCode, MenuScreenState& screen, const std::string& helpFile, int helpLine) {
  switch (scanCode) {
    case keys::scan::f1: showHelpFile(helpFile, helpLine); return true;
    case keys::scan::f3: editColorScheme(); return true;
    case keys::scan::f4: screen.clockOn = !screen.clockOn; return true;
  }
  return false;
}
