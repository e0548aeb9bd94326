/*
 * Runs a highlight bar over a numbered list of entries in the current text window and turns keys
 * and clicks into a selection. Control goes from menuEntryChosen into selectMenuItem and, when Esc
 * ended that, on to the exit question; the caller repeats the pass until an entry is chosen or
 * leaving is confirmed. Colours and clock state come from the active screen, which must be set
 * before the selector starts.
 */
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
  // An entry of 10 characters at width 27 gets 17 blanks, 28 cells with the pointer. A text longer
  // than the width gets none and is not cut.
  return kPointer + text + spaces(lineWidth - static_cast<int>(text.size()));
}

std::string plainLine(const std::string& text, int lineWidth) {
  return " " + text + spaces(lineWidth - static_cast<int>(text.size()));
}

namespace {
// The entry whose line holds the cell clicked, or 0: entry n is on line n + 1
// of the current text window, from its left edge across the pointer and the
// line's width.
int entryClicked(const MenuDescription& menu, const platform::MouseEvent& event) {
  if (event.kind != platform::MouseEvent::Kind::Click) return 0;
  const crt::State& w = crt::state();
  const int entry = event.row - w.windMinY;
  // The pointer adds a cell, so both ends count: with windMinX 10 and width 27, columns 10 to 37
  // belong to the line.
  const bool onLine = event.column >= w.windMinX && event.column <= w.windMinX + menu.lineWidth;
  return onLine && entry >= 1 && entry <= menu.count ? entry : 0;
}
}  // namespace

void selectMenuItem(const MenuDescription& menu, int16_t& selection, bool& leaveRequested) {
  ++selectorState().starts;
  // The texts are copied once, so a callback that changes the table does not alter this run; the
  // colours are references and follow changes at the next move.
  const MenuTable entries = *menu.entries;
  const ScreenContext& screen = activeScreen();
  const ColorScheme& colors = *screen.colors;
  auto writeLine = [&](bool highlighted) {
    crt::gotoXY(1, selection + 1);
    const std::string& text = entries[selection];
    crt::write(highlighted ? highlightedLine(text, menu.lineWidth) : plainLine(text, menu.lineWidth));
  };
  // The bar leaves the highlighted line for the entry `next` (wrapping round).
  auto moveBar = [&](int next) {
    // With the clock off, each move blanks 25 cells at its place, so that no earlier time stays
    // there.
    if (!*screen.clockOn)
      writeDirect(screen.clockColumn, screen.clockRow, static_cast<uint8_t>(colors.titleBackground * 16), spaces(25));
    crt::textBackground(isColorDisplay() ? colors.messageBackground : 0);
    writeLine(false);
    // With 5 entries, next 0 gives 4 % 5 + 1 = 5 and next 6 gives 10 % 5 + 1 = 1. The count must
    // be at least 1, as it is the divisor.
    selection = static_cast<int16_t>(((next + menu.count - 1) % menu.count) + 1);
    crt::textBackground(colors.slideBar);
    writeLine(true);
  };

  crt::gotoXY(1, selection + 1);
  crt::textBackground(colors.slideBar);
  writeLine(true);
  for (;;) {
    waitForKeyOrMouse();
    Key key;
    // A click on the highlighted entry chooses it; on another, moves the bar there.
    if (std::optional<platform::MouseEvent> event = crt::readWholeKeyOrMouse(key)) {
      const int entry = entryClicked(menu, *event);
      if (entry == 0) continue;
      leaveRequested = false;
      if (entry == selection) break;
      moveBar(entry);
      continue;
    }
    if (key.isCharacter(keys::esc)) {
      // Esc leaves only when no other key is waiting behind it; otherwise it is dropped and the
      // loop reads that key.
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
    // A callback that changes the selection should return true: moveBar takes the bar off the line
    // that selection names, so the old line would stay highlighted.
    if (menu.functionKey && menu.functionKey(scan, selection)) return;
    // An extended key other than up or down moves by 0 and just redraws the bar in place.
    moveBar(selection + (scan == keys::scan::up ? -1 : 0) + (scan == keys::scan::down ? 1 : 0));
  }
  leaveRequested = false;
}

bool menuEntryChosen(const MenuDescription& menu, MenuScreenState& screen) {
  screen.leaveRequested = false;
  setCursorSize(1);
  selectMenuItem(menu, screen.menuSelection, screen.leaveRequested);
  if (!screen.leaveRequested) return true;
  // Both answers return false, so the caller has to look at leaveRequested to tell them apart.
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
