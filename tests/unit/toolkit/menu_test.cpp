// The highlight-bar selector driven by keys and by the mouse.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"

namespace {
// The menu's text window, 1-based: entry n is on row kTop + n.
constexpr int kLeft = 26, kTop = 11, kRight = 60, kBottom = 17;
constexpr int kLineWidth = 27;  // the line covers columns kLeft .. kLeft + 27
// Scan codes, so they go through scan() and m.extended(); given to key() they would be typed as
// the characters 'P' and 'H'.
constexpr int kDown = 80, kUp = 72;

// One input of a script: a key, an extended key, a click on a cell or a
// wheel turn over one.
struct Input {
  enum Kind { Key, Scan, Click, WheelUp, WheelDown } kind;
  int a = 0, b = 0;  // the key or scan code; or the cell, 1-based
};
Input key(int code) { return {Input::Key, code}; }
Input scan(int code) { return {Input::Scan, code}; }
Input click(int column, int row) { return {Input::Click, column, row}; }
// Five cells in from the left edge, well inside the line: entry 3 gives the cell (31, 14).
Input clickEntry(int entry) { return click(kLeft + 5, kTop + entry); }
Input wheelDown(int column, int row) { return {Input::WheelDown, column, row}; }
Input wheelUp(int column, int row) { return {Input::WheelUp, column, row}; }
}  // namespace

class MenuTest : public HeadlessTest {
 protected:
  // The base call comes first because it sets up the window stack. The active screen and the menu
  // then hold pointers to members of this fixture. Entries are numbered from 1, so slot 0 is not
  // filled.
  void SetUp() override {
    HeadlessTest::SetUp();
    colors.slideBar = 4;
    colors.messageBackground = 1;
    ScreenContext screen;
    screen.colors = &colors;
    screen.clockOn = &clockOn;
    setActiveScreen(screen);
    for (int e = 1; e <= 4; ++e) entries[static_cast<size_t>(e)] = " ENTRY " + std::to_string(e);
    menu.entries = &entries;
    menu.count = 4;
    menu.lineWidth = kLineWidth;
  }
  void TearDown() override {
    // An empty context replaces the one pointing at colors and clockOn, which die with this
    // fixture.
    setActiveScreen(ScreenContext{});
    HeadlessTest::TearDown();
  }

  // Only queues the input; the selector reads it when it runs.
  void type(const Input& in) {
    using Kind = platform::MouseEvent::Kind;
    switch (in.kind) {
      case Input::Key: m.key(in.a); break;
      case Input::Scan: m.extended(in.a); break;
      case Input::Click: m.click(in.a, in.b); break;
      // m.mouse takes 0-based cells where m.click takes the 1-based ones of Input: a wheel turn at
      // (28, 14) is sent as (27, 13).
      case Input::WheelUp: m.mouse({Kind::WheelUp, in.a - 1, in.b - 1}); break;
      case Input::WheelDown: m.mouse({Kind::WheelDown, in.a - 1, in.b - 1}); break;
    }
  }
  // Looks for the marker 0x10 in the first column of the four entry rows: 0 when no row has it,
  // the entry when one has, -1 when several do. Once -1 it stays -1, so a bar left behind on an
  // old row fails the test.
  int highlightedEntry() const {
    int found = 0;
    for (int e = 1; e <= 4; ++e)
      if (m.charAt(kLeft, kTop + e) == 0x10) found = found == 0 ? e : -1;
    return found;
  }

  ColorScheme colors;
  bool clockOn = false;
  MenuTable entries;
  MenuDescription menu;
};

TEST_F(MenuTest, AClickMovesTheBarAndASecondClickChooses) {
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    int chosen;  // the selection when the selector returns
    bool leave;
  } cases[] = {
      {"a click moves the bar, Enter chooses", {clickEntry(3), key(13)}, 3, false},
      {"a second click chooses", {clickEntry(3), clickEntry(3)}, 3, false},
      {"a click on another entry moves it on", {clickEntry(3), clickEntry(2), clickEntry(2)}, 2, false},
      {"a click on the highlighted entry chooses it", {clickEntry(1)}, 1, false},
      {"the line's first and last cells", {click(kLeft, kTop + 4), click(kLeft + kLineWidth, kTop + 4)}, 4, false},
      {"cells off every entry do nothing",
       {click(kLeft, kTop), click(kLeft, kTop + 5), click(kLeft - 1, kTop + 2), click(kLeft + kLineWidth + 1, kTop + 2),
        click(kLeft + 3, 1), key(13)},
       1,
       false},
      {"the wheel does nothing", {wheelDown(kLeft + 2, kTop + 3), wheelUp(kLeft + 2, kTop + 2), key(13)}, 1, false},
      {"keys and clicks in turn",
       {scan(kDown), clickEntry(4), scan(kDown), scan(kUp), clickEntry(2), key(13)},
       2,
       false},
      {"a click after a key was chosen", {scan(kDown), clickEntry(2)}, 2, false},
      {"Esc after a click leaves", {clickEntry(3), key(27)}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one machine, so the window is cleared to keep the previous case's marker out
    // of highlightedEntry()'s search.
    crt::window(kLeft, kTop, kRight, kBottom);
    crt::clrScr();
    for (const Input& in : c.inputs) type(in);
    int16_t selection = 1;
    bool leave = false;
    selectMenuItem(menu, selection, leave);
    EXPECT_EQ(0u, m.scriptLeft());  // nothing chose before the last input
    EXPECT_EQ(c.chosen, selection);
    EXPECT_EQ(c.leave, leave);
    EXPECT_EQ(c.chosen, highlightedEntry());
    EXPECT_EQ("\x10 ENTRY " + std::to_string(c.chosen), at(kLeft, kTop + c.chosen, 9));
    // The mask drops the foreground; slideBar 4 as the background gives 0x40.
    EXPECT_EQ(0x40, attr(kLeft, kTop + c.chosen) & 0xF0);
  }
}
