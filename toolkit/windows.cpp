/*
 * Lays framed windows over the text page and takes them off in reverse order. Opening saves the
 * whole page, the current text window and the cursor in the next stack level, then makes the
 * inside of the frame the text window; closing copies all of it back, so whatever was written
 * since the open is lost. Each open therefore needs its own close. The painting, bell, padding and
 * cursor helpers do not touch the stack.
 */
#include "toolkit/windows.h"

#include <cstring>

#include "platform/machine/machine.h"
#include "platform/screen/crt.h"

using platform::machine;
using platform::VideoPage;

WindowStack& windowStack() {
  static WindowStack stack;
  return stack;
}

// Forgets open windows without putting back what they cover.
void initWindowStack() {
  WindowStack& s = windowStack();
  s.currentWindow = WindowRect{1, 1, VideoPage::kColumns, VideoPage::kRows};
  s.windowDepth = 0;
}

void openWindow(int left, int top, int right, int bottom, int frameColor, int background) {
  WindowStack& s = windowStack();
  // The depth rises even when the open is refused: an eighth open makes it 8 and only prints the
  // error, and its close brings it back to 7, leaving the seventh window in place.
  ++s.windowDepth;
  if (s.windowDepth > WindowStack::kLevels) {
    crt::writeln(" Window nesting error. ");
    return;
  }
  WindowLevel& level = s.levels[s.windowDepth - 1];
  // The page and cursor are saved before the frame is drawn, since drawing overwrites the one and
  // moves the other.
  std::memcpy(level.screenImage, machine().page.bytes, VideoPage::kSize);
  level.savedWindow = s.currentWindow;
  level.savedColumn = static_cast<int16_t>(crt::whereX());
  level.savedRow = static_cast<int16_t>(crt::whereY());
  drawWindowFrame(left, top, right, bottom, frameColor, background);
  // The frame takes one cell on each side: a window at (15, 8, 65, 11) leaves columns 16 to 64 and
  // rows 9 to 10 for text.
  s.currentWindow = WindowRect{static_cast<int16_t>(left + 1), static_cast<int16_t>(top + 1),
                               static_cast<int16_t>(right - 1), static_cast<int16_t>(bottom - 1)};
}

void closeWindow() {
  WindowStack& s = windowStack();
  if (s.windowDepth < 1) return;
  // The close that pairs with a refused open has no level to restore.
  if (s.windowDepth > WindowStack::kLevels) {
    --s.windowDepth;
    return;
  }
  const WindowLevel& level = s.levels[s.windowDepth - 1];
  std::memcpy(machine().page.bytes, level.screenImage, VideoPage::kSize);
  s.currentWindow = level.savedWindow;
  // The text window comes back before the cursor, because the saved position is relative to it.
  crt::window(s.currentWindow.left, s.currentWindow.top, s.currentWindow.right, s.currentWindow.bottom);
  crt::gotoXY(level.savedColumn, level.savedRow);
  --s.windowDepth;
}

void closeFiveWindows() {
  // With fewer than five open, the remaining calls do nothing, as closeWindow returns at depth 0.
  for (int i = 0; i < 5; ++i) closeWindow();
}

void drawWindowFrame(int left, int top, int right, int bottom, int frameColor, int background) {
  // Set before clrScr below, which fills the inside with this background; it stays in force for
  // the text written afterwards.
  crt::textBackground(background);
  crt::window(1, 1, VideoPage::kColumns, VideoPage::kRows);
  const uint8_t attr = static_cast<uint8_t>(background * 16 + frameColor);
  auto put = [&](int column, int row, char c) { writeDirect(column - 1, row - 1, attr, std::string_view(&c, 1)); };
  put(left, top, frame::topLeft);
  for (int x = left + 1; x <= right - 1; ++x) put(x, top, frame::horizontal);
  put(right, top, frame::topRight);
  for (int y = top + 1; y <= bottom - 1; ++y) put(left, y, frame::vertical);
  for (int y = top + 1; y <= bottom - 1; ++y) put(right, y, frame::vertical);
  put(left, bottom, frame::bottomLeft);
  for (int x = left + 1; x <= right - 1; ++x) put(x, bottom, frame::horizontal);
  put(right, bottom, frame::bottomRight);
  crt::window(left + 1, top + 1, right - 1, bottom - 1);
  crt::clrScr();
  crt::gotoXY(1, 1);
}

void writeDirect(int column, int row, uint8_t attr, std::string_view text) {
  if (text.size() > 80) text = text.substr(0, 80);
  // A cell is two bytes, character then attribute: on 80 columns, column 5 of row 2 is cell 165,
  // at offset 330.
  int offset = (row * VideoPage::kColumns + column) * 2;
  uint8_t* bytes = machine().page.bytes;
  for (char c : text) {
    // Stops at the first cell outside the page; a start before the page writes nothing, even if
    // later characters would fall inside it.
    if (offset < 0 || offset + 1 >= VideoPage::kSize) break;
    bytes[offset] = static_cast<uint8_t>(c);
    bytes[offset + 1] = attr;
    offset += 2;
  }
}

bool askYesNo() {
  for (;;) {
    const Key key = crt::readWholeKey();
    const char k = key.extended ? '\0' : static_cast<char>(key.code);  // an extended key is one wrong key
    if (k == 'Y' || k == 'y' || k == 'N' || k == 'n') {
      bool yes = (k == 'Y' || k == 'y');
      crt::write(yes ? 'Y' : 'N');
      return yes;
    }
    ringBell();
  }
}

void ringBell() { crt::write('\a'); }

std::string spaces(int n) { return repeatChar(n, ' '); }

std::string repeatChar(int n, char c) {
  // Padding may be computed as zero or negative when a text fills its field; that gives an empty
  // text. Longer runs end at 80 characters.
  if (n <= 0) return {};
  return std::string(n > 80 ? 80 : n, c);
}

void setCursorSize(int n) {
  if (n < 1 || n > 7) n = 6;
  machine().page.cursorStart = static_cast<uint8_t>(7 - n);
  machine().page.cursorEnd = 7;
}

void homeAndClear() {
  crt::gotoXY(1, 1);
  crt::clrScr();
}
