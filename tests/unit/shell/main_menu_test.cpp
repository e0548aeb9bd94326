/*
 * Drives the main menu on a headless machine with scripted keys and clicks, then checks the text
 * screen and the shared state. A test queues its input first; runUntilIdle() runs the main loop
 * until that script is used up, and the expectations read cells, colour attributes, mainState()
 * and windowStack(). Checks handed to m.pause() run in the middle of the script instead. The last
 * test covers the free-disk-space text alone, without the fixture.
 */
#include <fstream>
#include <string>

#include "main_program_fixture.h"
#include "shell/main_state.h"
#include "shell/recovery.h"
#include "toolkit/frame.h"

namespace {
// Scan codes, so they go to m.extended() and not to m.key().
constexpr int kUp = 72, kDown = 80, kF4 = 62;
}

class MainMenuTest : public MainProgramTest {
 protected:
  // Entries 1 to 4 stand on rows 12 to 15: entry 2 is looked up at row 11 + 2 = 13, in column 26,
  // where the bar's pointer is drawn.
  bool highlighted(int entry) const { return m.charAt(26, 11 + entry) == 0x10; }
};

TEST_F(MainMenuTest, FrameAtItsCellsAndColours) {
  runUntilIdle();
  // Title window: light green on blue, "Main Menu" from column 34 of row 3.
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_EQ(0x1A, attr(34, 3));
  EXPECT_EQ(0x1A, attr(5, 2));
  EXPECT_EQ(0x1A, attr(75, 5));
  EXPECT_EQ(0x07, attr(4, 2));
  EXPECT_EQ("Free disk space = ", at(7, 5, 18));
  // The number depends on the disk, so only its unit is searched for, from index 24 (column 25),
  // the first cell after the label.
  EXPECT_NE(std::string::npos, m.row(5).find(" bytes   ", 24));
  // Pattern: light cyan shade on black where no window lies.
  EXPECT_EQ(0xB0, m.charAt(11, 8));
  EXPECT_EQ(0x0B, attr(11, 8));
  EXPECT_EQ(0xB0, m.charAt(69, 24));
  EXPECT_EQ(' ', m.charAt(70, 24));
  EXPECT_EQ(0xB0, m.charAt(12, 20));
  // Function-key window.
  EXPECT_EQ(0xD5, m.charAt(13, 21));
  EXPECT_EQ(0x4F, attr(13, 21));
  EXPECT_EQ("  F1: Help  F3:Colors   F4: Clock On/Off  ESC-Exit", at(14, 22, 50));
  EXPECT_EQ(0x4B, attr(16, 22));  // F1 in light cyan on red
  EXPECT_EQ(0x4F, attr(20, 22));  // Help in white
  // Menu window: white frame on blue; entry 1 highlighted on red.
  EXPECT_EQ(0xD5, m.charAt(25, 10));
  EXPECT_EQ(0x1F, attr(25, 10));
  EXPECT_EQ("\x10 COURSE OVERVIEWS AND COSTS", at(26, 12, 28));
  EXPECT_EQ(0x4F, attr(26, 12));
  EXPECT_EQ("  GOLF COURSE DIRECTORY      ", at(26, 13, 29));
  EXPECT_EQ(0x1F, attr(26, 13));
  EXPECT_EQ("  PERSONAL HANDICAP CALC.", at(26, 14, 25));
  EXPECT_EQ("  \"SETTING A TEE TIME\" TIPS", at(26, 15, 27));
  EXPECT_EQ(2, windowStack().windowDepth);
}

TEST_F(MainMenuTest, UpAndDownWrapAround) {
  struct Case {
    std::vector<int> scans;
    int entry;
  } cases[] = {{{kUp}, 4}, {{kDown}, 2}, {{kDown, kDown, kDown, kDown}, 1}, {{kUp, kUp, kDown}, 4}};
  for (const Case& c : cases) {
    // Every case counts from entry 1. Without the reset, Down in the second case would start from
    // the 4 left by the first and give 1, not 2. The last case goes 1, 4, 3, 4.
    loadDefaults();
    for (int s : c.scans) m.extended(s);
    runUntilIdle();
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(e == c.entry, highlighted(e)) << "entry " << e;
    EXPECT_EQ(c.entry, mainState().menuSelection);
  }
}

TEST_F(MainMenuTest, EscThenNoKeepsTheMenu) {
  m.extended(kDown);
  m.key(27);
  m.key('x');  // rings the bell
  m.key('n');
  runUntilIdle();
  EXPECT_EQ(1, m.bells());
  EXPECT_TRUE(highlighted(2));
  EXPECT_FALSE(mainState().exitScreenShown);
  EXPECT_EQ(2, windowStack().windowDepth);
  EXPECT_EQ(0xB0, m.charAt(15, 8));  // the question window is closed
}

TEST_F(MainMenuTest, EscWithAKeyWaitingIsIgnored) {
  // Both keys are already waiting when Esc is read. The bell count of 0 shows that x did not reach
  // the question, where it would ring.
  m.typeAhead(
      "\x1b"
      "x");
  runUntilIdle();
  EXPECT_FALSE(mainState().leaveRequested);
  EXPECT_EQ(0, m.bells());
}

TEST_F(MainMenuTest, EscThenYesWritesTheClosingScreen) {
  m.key(27);
  m.key('y');
  // Called directly, because a yes ends the main loop and the call returns before the script runs
  // out.
  runUnderRecovery();
  EXPECT_TRUE(mainState().exitScreenShown);
  EXPECT_EQ("Thank you for using \"PARVELLA\" ", at(18, 2, 31));
  EXPECT_EQ(std::string(80, ' '), m.row(1));
  EXPECT_EQ(std::string(80, ' '), m.row(12));
  EXPECT_EQ(0x0F, attr(18, 2));
  EXPECT_EQ(9, platform::machine().page.cursorColumn);
  // The page counts its rows from 0, at() and attr() from 1: this is screen row 5.
  EXPECT_EQ(4, platform::machine().page.cursorRow);
  EXPECT_EQ(0, windowStack().windowDepth);
}

TEST_F(MainMenuTest, F4BlanksTheClockAndBringsItBack) {
  m.setNow({1991, 12, 20, 15, 4, 5, 0});
  m.extended(kF4);
  runUntilIdle();
  EXPECT_EQ(std::string(25, ' '), at(51, 5, 25));
  EXPECT_EQ(0x10, attr(51, 5));  // black on the title background
  EXPECT_EQ(0x10, attr(75, 5));
  EXPECT_FALSE(mainState().clockOn);
  m.extended(kF4);
  // The late key keeps the loop running for a second of machine time, in which the clock is drawn
  // again.
  m.keyAt(m.elapsedMs() + 1000, 'x');  // a second later
  runUntilIdle();
  EXPECT_TRUE(mainState().clockOn);
  EXPECT_EQ("12/20/91. - ", at(51, 5, 12));
  EXPECT_EQ(0x1A, attr(51, 5));
}

TEST_F(MainMenuTest, ModuleReturnRedrawsWithItsEntryHighlighted) {
  // Static, so that the lambda reaches it without a capture; set to 0 below because a static is
  // initialised only once, even if the test is repeated.
  static int runs;
  runs = 0;
  moduleEntries().directory = [] {
    ++runs;
    EXPECT_EQ(2, mainState().currentModule);
    // Wipes the menu, so what is found on the screen afterwards must have been drawn anew.
    crt::clrScr();
  };
  m.extended(kDown);
  m.key(13);
  runUntilIdle();
  EXPECT_EQ(1, runs);
  EXPECT_EQ(0, mainState().currentModule);
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_TRUE(highlighted(2));
  EXPECT_EQ(2, windowStack().windowDepth);
}

// A click on an entry's line moves the bar there; a click on the entry
// highlighted enters it, as Enter does.
TEST_F(MainMenuTest, AClickMovesTheBarAndASecondClickEnters) {
  static int runs;
  runs = 0;
  moduleEntries().directory = [] {
    ++runs;
    crt::clrScr();
  };
  m.click(40, 13);  // GOLF COURSE DIRECTORY
  m.pause([&] {
    EXPECT_EQ(0, runs);
    EXPECT_TRUE(highlighted(2));
    EXPECT_FALSE(highlighted(1));
    EXPECT_EQ(0x4F, attr(26, 13));
  });
  m.click(60, 13);  // beside the menu's lines: nothing
  // Only one of these two clicks may enter the module, or runs would not be 1.
  m.click(53, 13);  // the line's last cell
  runUntilIdle();
  EXPECT_EQ(1, runs);
  EXPECT_TRUE(highlighted(2));
}

TEST(FreeDiskSpace, RightAlignedInEight) {
  // Seven digits get one space of padding; longer numbers widen the text and are not cut.
  EXPECT_EQ("Free disk space =  1457664 bytes   ", freeDiskSpaceText(1457664));
  EXPECT_EQ("Free disk space = 123456789 bytes   ", freeDiskSpaceText(123456789));
  EXPECT_EQ("Free disk space =        0 bytes   ", freeDiskSpaceText(0));
  EXPECT_EQ("Free disk space = 214748364800 bytes   ", freeDiskSpaceText(214748364800.0));
}
