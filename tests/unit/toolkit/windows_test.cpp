/*
 * Checks the window stack and its screen helpers on a headless machine by looking at cells,
 * attributes and the cursor. The nesting tests take a snapshot before an open and expect the
 * matching close to bring that state back. Columns and rows given to openWindow and at count from
 * 1, those given to writeDirect from 0.
 */
#include <cstring>

#include "headless_fixture.h"

using WindowsTest = HeadlessTest;

namespace {
struct Snapshot {
  uint8_t bytes[platform::VideoPage::kSize];
  crt::State text;
  int x, y;
};
Snapshot snap() {
  Snapshot s;
  std::memcpy(s.bytes, platform::machine().page.bytes, sizeof s.bytes);
  s.text = crt::state();
  s.x = crt::whereX();
  s.y = crt::whereY();
  return s;
}
// Compares the page with its attributes, the limits of the text window and the cursor. The colours
// set for the next write are held in text but not compared.
void expectSame(const Snapshot& a, const Snapshot& b) {
  EXPECT_EQ(0, std::memcmp(a.bytes, b.bytes, sizeof a.bytes));
  EXPECT_EQ(a.text.windMinX, b.text.windMinX);
  EXPECT_EQ(a.text.windMinY, b.text.windMinY);
  EXPECT_EQ(a.text.windMaxX, b.text.windMaxX);
  EXPECT_EQ(a.text.windMaxY, b.text.windMaxY);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
}
}  // namespace

TEST_F(WindowsTest, NestedWindowsRestoreScreenTextWindowAndCursor) {
  crt::write("base text");
  Snapshot s0 = snap();
  openWindow(10, 5, 40, 12, 15, 1);
  crt::write("first");
  Snapshot s1 = snap();
  openWindow(20, 8, 60, 14, 14, 4);
  crt::gotoXY(3, 2);
  crt::write("second");
  Snapshot s2 = snap();
  // Blanks the whole page, so the next close has to bring back every cell of it.
  openWindow(1, 1, 80, 25, 0, 0);
  crt::write("third");
  EXPECT_EQ(3, windowStack().windowDepth);
  closeWindow();
  expectSame(s2, snap());
  closeWindow();
  expectSame(s1, snap());
  closeWindow();
  expectSame(s0, snap());
  EXPECT_EQ(0, windowStack().windowDepth);
}

TEST_F(WindowsTest, FrameInteriorAndColours) {
  crt::textColor(14);
  openWindow(10, 5, 20, 8, 15, 1);
  EXPECT_EQ(0xD5, m.charAt(10, 5));
  EXPECT_EQ(0xCD, m.charAt(11, 5));
  EXPECT_EQ(0xB8, m.charAt(20, 5));
  EXPECT_EQ(0xB3, m.charAt(10, 6));
  EXPECT_EQ(0xB3, m.charAt(20, 7));
  EXPECT_EQ(0xD4, m.charAt(10, 8));
  EXPECT_EQ(0xBE, m.charAt(20, 8));
  EXPECT_EQ(0x1F, attr(10, 5));
  // Text goes into the interior in the previous text colour on the new background.
  crt::write("Hi");
  EXPECT_EQ("Hi", at(11, 6, 2));
  EXPECT_EQ(0x1E, attr(11, 6));
  EXPECT_EQ(0x1E, attr(19, 7));  // cleared interior takes the background
  // The interior lies one cell inside the frame: 10,5 to 20,8 leaves 11,6 to 19,7.
  const WindowRect& w = windowStack().currentWindow;
  EXPECT_EQ((std::vector<int>{11, 6, 19, 7}), (std::vector<int>{w.left, w.top, w.right, w.bottom}));
}

TEST_F(WindowsTest, InvisibleWindowClearsInteriorToBlack) {
  crt::textBackground(4);
  crt::clrScr();
  // Column 80 and row 25 stay uncovered, so cell 80,25 keeps the background 4 of the clrScr above.
  openWindow(1, 1, 79, 24, 0, 0);
  EXPECT_EQ(0x00, attr(1, 1));  // the frame: black on black
  EXPECT_EQ(0, attr(40, 12) >> 4);
  EXPECT_EQ(' ', m.charAt(40, 12));
  EXPECT_EQ(4, attr(80, 25) >> 4);  // outside the window untouched
}

TEST_F(WindowsTest, EighthOpenIsRefusedAndItsCloseStaysInStep) {
  for (int i = 0; i < 7; ++i) openWindow(1 + i, 1 + i, 40 + i, 10 + i, 15, 1);
  crt::gotoXY(1, 1);
  Snapshot before = snap();
  openWindow(30, 15, 70, 20, 15, 2);
  EXPECT_EQ(8, windowStack().windowDepth);
  // The seventh window opened at 7,7, so its interior, and with it the cursor position 1,1, begins
  // at 8,8, where the notice appears.
  EXPECT_EQ(" Window nesting error. ", at(8, 8, 23));
  EXPECT_NE(0xD5, m.charAt(30, 15));  // no frame drawn
  Snapshot refused = snap();
  closeWindow();  // pairs with the refused open: nothing to restore
  EXPECT_EQ(7, windowStack().windowDepth);
  expectSame(refused, snap());
  closeWindow();
  EXPECT_EQ(6, windowStack().windowDepth);
  (void)before;
}

TEST_F(WindowsTest, CloseFiveWindowsWithTwoLevelsRestoresTheFirst) {
  crt::write("bottom");
  Snapshot s0 = snap();
  openWindow(5, 5, 30, 10, 15, 1);
  openWindow(8, 8, 50, 20, 15, 2);
  // Only two windows are open, so the call must end with an empty stack and a depth of 0, not
  // below.
  closeFiveWindows();
  expectSame(s0, snap());
  EXPECT_EQ(0, windowStack().windowDepth);
  closeWindow();  // on an empty stack: ignored
  EXPECT_EQ(0, windowStack().windowDepth);
}

TEST_F(WindowsTest, WriteDirectWrapsAndCutsAtEighty) {
  crt::gotoXY(5, 5);
  // Column 70 from 0 is column 71 on the screen: ten characters fill the row and the other five
  // continue on the next.
  writeDirect(70, 3, 0x1F, "ABCDEFGHIJKLMNO");
  EXPECT_EQ("ABCDEFGHIJ", at(71, 4, 10));
  EXPECT_EQ("KLMNO", at(1, 5, 5));
  EXPECT_EQ(0x1F, attr(1, 5));
  EXPECT_EQ(5, crt::whereX());  // the cursor does not move
  std::string text(85, 'x');
  for (int i = 80; i < 85; ++i) text[i] = 'y';
  writeDirect(0, 10, 0x07, text);
  EXPECT_EQ(std::string(80, 'x'), m.row(11));
  EXPECT_EQ(' ', m.charAt(1, 12));
}

TEST_F(WindowsTest, WriteDirectStopsAtTheEndOfThePage) {
  // The first z takes the last cell, at byte 3998. The spare bytes hold 48 more at two bytes a
  // cell, the last at 4094, and the remaining 31 are dropped.
  writeDirect(79, 24, 0x07, std::string(80, 'z'));  // into the 96 spare bytes, no further
  EXPECT_EQ('z', m.charAt(80, 25));
  EXPECT_EQ('z', platform::machine().page.bytes[4000]);
  EXPECT_EQ('z', platform::machine().page.bytes[4094]);
}

TEST_F(WindowsTest, AskYesNoTakesOnlyYesOrNo) {
  struct Case {
    std::string keys;
    bool answer;
    int bells;
    char echo;
  } cases[] = {{"y", true, 0, 'Y'}, {"\r\x1bN", false, 2, 'N'}, {"x1n", false, 2, 'N'}, {"Y", true, 0, 'Y'}};
  for (const Case& c : cases) {
    // askYesNo reads from this machine while it lives, so each case starts with its own keys.
    platform::HeadlessMachine local;
    local.keys(c.keys);
    int bells = local.bells();
    crt::gotoXY(1, 1);
    EXPECT_EQ(c.answer, askYesNo()) << c.keys;
    EXPECT_EQ(c.bells, local.bells() - bells) << c.keys;
    EXPECT_EQ(c.echo, local.charAt(1, 1)) << c.keys;
  }
}

// For 1 and 7 the start line is 7 - n, so the larger number gives the taller cursor; 0 and 9,
// outside that range, both give 1.
TEST_F(WindowsTest, CursorSizes) {
  struct Case {
    int n, start;
  } cases[] = {{1, 6}, {7, 0}, {0, 1}, {9, 1}};
  for (const Case& c : cases) {
    setCursorSize(c.n);
    EXPECT_EQ(c.start, platform::machine().page.cursorStart) << c.n;
    EXPECT_EQ(7, platform::machine().page.cursorEnd);
  }
}

TEST_F(WindowsTest, BlankTexts) {
  EXPECT_EQ("", spaces(0));
  EXPECT_EQ("", spaces(-3));
  EXPECT_EQ(80u, spaces(100).size());
  EXPECT_EQ("***", repeatChar(3, '*'));
}
