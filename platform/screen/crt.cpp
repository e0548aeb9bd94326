/*
 * Writes text into a window of the machine's shared video page and reads keys, pasted text and
 * mouse events from its console. The window bounds and the current attribute live in one static
 * state, while the cursor lives in the page, in page coordinates counted from 0. Writing changes
 * just the page; the picture reaches the display through presentDisplay, which the waiting reads
 * call when no input is ready. The machine's console must be set before input, sound or presenting
 * is used.
 */
#include "platform/screen/crt.h"

#include <charconv>

#include "platform/machine/machine.h"

namespace crt {

using platform::machine;
using platform::VideoPage;

State& state() {
  static State s;
  return s;
}

// Restores the window, attribute and progress time to their defaults; the page's cells and cursor
// stay as they are.
void resetState() { state() = State{}; }

namespace {

VideoPage& page() { return machine().page; }

// The display shows the graphics picture while graphics are active, else the page.
void presentDisplay() {
  platform::Machine& m = machine();
  if (m.picture != nullptr && m.graphics != nullptr) m.graphics->show(*m.picture);
  else m.console->present(m.page);
}

void fill(int x0, int x1, int y) {
  State& s = state();
  for (int x = x0; x <= x1; ++x) page().put(x, y, ' ', s.textAttr);
}

void scrollUp() {
  State& s = state();
  VideoPage& p = page();
  // Going from the top down, each row is read before it is overwritten. Attributes move with their
  // characters, and the freed bottom row takes the current attribute.
  for (int y = s.windMinY; y < s.windMaxY; ++y)
    for (int x = s.windMinX; x <= s.windMaxX; ++x) p.put(x, y, p.charAt(x, y + 1), p.attrAt(x, y + 1));
  fill(s.windMinX, s.windMaxX, s.windMaxY);
}

void lineFeed() {
  State& s = state();
  VideoPage& p = page();
  if (p.cursorRow >= s.windMaxY) {
    scrollUp();
    p.cursorRow = s.windMaxY;
  } else {
    ++p.cursorRow;
  }
}

void putGlyph(uint8_t c) {
  State& s = state();
  VideoPage& p = page();
  p.put(p.cursorColumn, p.cursorRow, c, s.textAttr);
  // The wrap comes as soon as the last column is filled, so a glyph in the window's bottom right
  // cell scrolls it at once.
  if (++p.cursorColumn > s.windMaxX) {
    p.cursorColumn = s.windMinX;
    lineFeed();
  }
}

void putByte(uint8_t c) {
  VideoPage& p = page();
  switch (c) {
    case 7: machine().console->bell(); return;
    case 8:
      // Moves without erasing, and stops at the window's left edge.
      if (p.cursorColumn > state().windMinX) --p.cursorColumn;
      return;
    case 10: lineFeed(); return;
    case 13: p.cursorColumn = state().windMinX; return;
    default: putGlyph(c);
  }
}

}  // namespace

void window(int left, int top, int right, int bottom) {
  // Bounds count from 1 and include both ends; a bad set leaves the old window in force.
  // window(11, 6, 20, 10) stores columns 10 to 19 and rows 5 to 9.
  if (left < 1 || top < 1 || right > VideoPage::kColumns || bottom > VideoPage::kRows || left > right || top > bottom)
    return;
  State& s = state();
  s.windMinX = left - 1;
  s.windMinY = top - 1;
  s.windMaxX = right - 1;
  s.windMaxY = bottom - 1;
  // Must follow the new bounds, since gotoXY counts from them.
  gotoXY(1, 1);
}

void clrScr() {
  State& s = state();
  for (int y = s.windMinY; y <= s.windMaxY; ++y) fill(s.windMinX, s.windMaxX, y);
  page().cursorColumn = s.windMinX;
  page().cursorRow = s.windMinY;
}

void clrEol() { fill(page().cursorColumn, state().windMaxX, page().cursorRow); }

void gotoXY(int column, int row) {
  State& s = state();
  int x = s.windMinX + column - 1, y = s.windMinY + row - 1;
  // A position outside the window is ignored, not clamped.
  if (column < 1 || row < 1 || x > s.windMaxX || y > s.windMaxY) return;
  page().cursorColumn = x;
  page().cursorRow = y;
}

int whereX() { return page().cursorColumn - state().windMinX + 1; }
int whereY() { return page().cursorRow - state().windMinY + 1; }

void textColor(int color) {
  State& s = state();
  // A colour above 15 is its low four bits, blinking (Blink is 128).
  uint8_t c = static_cast<uint8_t>(color);
  if (c & 0xF0) c = static_cast<uint8_t>((c & 0x0F) | 0x80);
  // Keeps the background bits alone, so a colour below 16 also ends blinking. Colour 20 (0x14) on
  // attribute 0x1F gives 0x94.
  s.textAttr = static_cast<uint8_t>((s.textAttr & 0x70) | c);
}

void textBackground(int color) {
  State& s = state();
  // Blinking and foreground stay; background 1 on 0x07 gives 0x17.
  s.textAttr = static_cast<uint8_t>((s.textAttr & 0x8F) | ((color & 7) << 4));
}

void lowVideo() { state().textAttr &= 0xF7; }

void write(std::string_view text) {
  for (char c : text) putByte(static_cast<uint8_t>(c));
}

void write(char c) { putByte(static_cast<uint8_t>(c)); }

// Codes such as 7, 8, 10 and 13 are placed as characters here, where write would act on them.
void writeGlyphs(std::string_view text) {
  for (char c : text) putGlyph(static_cast<uint8_t>(c));
}

void writeln(std::string_view text) {
  write(text);
  putByte(13);
  putByte(10);
}

// As write(rightAligned(value, width)), without building the text: the
// progress counters write one for every record copied.
void write(long value, int width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<int>(end - digits);
  // The width is a minimum: a longer number is written whole.
  for (int blanks = width - length; blanks > 0; --blanks) putByte(' ');
  write(std::string_view(digits, static_cast<size_t>(length)));
}

// Without printf's machinery.
std::string rightAligned(long value, int width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<size_t>(end - digits);
  // The lengths are compared before subtracting because an unsigned difference below zero would
  // wrap to a huge count.
  std::string text(width > 0 && static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0, ' ');
  return text.append(digits, length);
}

bool keyPressed() {
  platform::Console& c = *machine().console;
  // Mouse events ahead of the next input are thrown away; a pasted text still counts as a key
  // press.
  while (c.takeMouse()) {
  }
  return c.waitInput(0);
}

bool inputWaiting() { return machine().console->waitInput(0); }

namespace {
// Until a key, a pasted text or a mouse event is waiting, the page presented first.
void waitForInput(platform::Console& c) {
  // With input already waiting nothing is drawn, so keys typed ahead are not held up by
  // presenting.
  if (c.waitInput(0)) return;
  presentDisplay();
  while (!c.waitInput(-1)) {
  }
}
}  // namespace

char readKey() {
  platform::Console& c = *machine().console;
  for (;;) {
    waitForInput(c);
    const int k = c.takeKey();  // a pasted text in the way is dropped
    if (k >= 0) return static_cast<char>(k);
  }
}

std::optional<std::string> readWholeKeyOrPaste(Key& key) {
  platform::Console& c = *machine().console;
  waitForInput(c);
  if (std::optional<std::string> pasted = c.takePaste()) return pasted;
  // A mouse event that ended the wait is dropped by takeKey, and the wait starts again.
  key = readWholeKey();
  return std::nullopt;
}

namespace {
// The key whose first code has been read: an extended one when its scan
// code is waiting behind a 0.
Key wholeKeyFrom(uint8_t first) {
  // The bytes 0, 72 give an extended key with code 72; a 0 with nothing behind it is returned as a
  // plain key 0.
  if (first == 0 && keyPressed()) return Key{true, static_cast<uint8_t>(readKey())};
  return Key{false, first};
}
}  // namespace

Key readWholeKey() { return wholeKeyFrom(static_cast<uint8_t>(readKey())); }

std::optional<platform::MouseEvent> readWholeKeyOrMouse(Key& key) {
  platform::Console& c = *machine().console;
  for (;;) {
    waitForInput(c);
    // Asked before takeKey, which would drop the event.
    if (std::optional<platform::MouseEvent> event = c.takeMouse()) return event;
    const int k = c.takeKey();  // a pasted text in the way is dropped
    if (k >= 0) {
      key = wholeKeyFrom(static_cast<uint8_t>(k));
      return std::nullopt;
    }
  }
}

bool waitKeyUntil(int64_t deadlineMs) {
  platform::Console& c = *machine().console;
  if (c.waitInput(0)) return true;
  presentDisplay();
  int64_t left = deadlineMs - machine().clock->monotonicMs();
  // Presenting counts against the deadline. Returning here also keeps a negative time from
  // waitInput, which would take it as no limit.
  if (left <= 0) return false;
  return c.waitInput(static_cast<int>(left));
}

std::string readLine() {
  std::string line;
  for (;;) {
    const Key key = readWholeKey();
    if (key.extended) continue;  // no effect here
    const uint8_t k = key.code;
    if (k == 13) {
      writeln();
      return line;
    } else if (k == 8) {
      if (!line.empty()) {
        line.pop_back();
        // Code 8 just moves the cursor, so a blank is written over the character and the cursor
        // steps back again.
        write("\b \b");
      }
    } else if (k >= 32 && line.size() < 127) {
      line.push_back(static_cast<char>(k));
      write(static_cast<char>(k));
    }
  }
}

void delay(int ms) {
  platform::Console& c = *machine().console;
  presentDisplay();
  if (ms > 0) c.sleep(ms);
}

void sound(int hz) { machine().console->tone(hz); }
void noSound() { machine().console->tone(0); }
void present() { presentDisplay(); }

void presentProgress() {
  State& s = state();
  const int64_t now = machine().clock->monotonicMs();
  // A negative time lets the first call present at once. Calls inside the interval draw nothing,
  // so the last change shows at a later present or wait.
  if (s.progressShownAtMs >= 0 && now - s.progressShownAtMs < kProgressIntervalMs) return;
  presentDisplay();
  s.progressShownAtMs = now;
}

}  // namespace crt
