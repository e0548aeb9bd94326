// The module's menu screen: its entries and highlight, the function keys,
// the exit question, and the player file closed on leaving.
#include "handicap_fixture.h"
#include "toolkit/colors.h"

namespace {

using namespace hkeys;

// Runs the whole module, from typing the player's name to the exit question. SetUp writes a player
// file without rounds and queues the name, each test adds its keys and pause checks behind it, and
// run() plays them all in one go. A script has to end with Esc and y, or the module would still be
// waiting for a key and run() would be false.
class ModuleTest : public HandicapTest {
 protected:
  void SetUp() override {
    HandicapTest::SetUp();
    writeBytes("JOHNSMIT.dat", playerFileOf({}));
    m.keys("JOHN SMITH");
    m.key(kEnter);
  }
  bool run() { return runUntilIdle(runHandicapModule); }
  // The entry highlighted: its row, from the pointer at column 26.
  int highlightedRow() const {
    for (int row = 12; row <= 14; ++row)
      if (m.charAt(26, row) == 0x10) return row;
    // No menu row has the number 0, so a missing pointer fails the comparison in the test.
    return 0;
  }
};

TEST_F(ModuleTest, MenuScreenWithThreeEntriesAndAHighlight28Wide) {
  m.pause([&] {
    EXPECT_EQ("Handicap For: JOHN SMITH", at(27, 3, 24)) << "centred in the title window";
    EXPECT_EQ(0x70, attr(27, 3)) << "black on light grey";
    EXPECT_EQ("\x10 VIEW and/or EDIT A SCORE", at(26, 12, 26));
    EXPECT_EQ("  ADD A NEW SCORE TO LIST", at(26, 13, 25));
    EXPECT_EQ("  CALCULATE YOUR HANDICAP", at(26, 14, 25));
    // Columns 26 to 53 are the 28 cells of the bar; column 54 already has the menu's own colour.
    for (int column = 26; column <= 53; ++column) EXPECT_EQ(0x4F, attr(column, 12)) << column;
    EXPECT_EQ(0x1F, attr(54, 12)) << "the bar is 28 wide";
    EXPECT_EQ("  F1: Help  F3:Colors   F4: Clock On/Off  ESC-Exit", at(14, 22, 50));
    EXPECT_EQ("Free disk space = ", at(7, 5, 18));
  });
  type({kDown, kDown});
  m.pause([&] { EXPECT_EQ(14, highlightedRow()); });
  // A third step down from the first of three entries wraps back to it.
  type({kDown});
  m.pause([&] { EXPECT_EQ(12, highlightedRow()); });
  type({kEsc, 'y'});
  EXPECT_TRUE(run());
}

TEST_F(ModuleTest, CalculationWithoutRoundsReturnsToTheSameEntry) {
  // Up from the first entry wraps to the last, the calculation, which has no rounds to work on.
  type({kUp, kEnter});
  m.pause([&] { EXPECT_EQ("AN ERROR HAS OCCURRED", at(30, 11, 21)); });
  m.key(' ');
  m.pause([&] {
    EXPECT_EQ(14, highlightedRow());
    // The first cell holds the pointer, so it is blanked before the text is compared.
    EXPECT_EQ("  CALCULATE YOUR HANDICAP", at(26, 14, 25).replace(0, 1, " "));
  });
  type({kEsc, 'y'});
  EXPECT_TRUE(run());
}

TEST_F(ModuleTest, EscNoStaysEscYesLeavesWithTheFileClosed) {
  type({kEsc});
  m.pause([&] { EXPECT_EQ(" Are you sure you want to exit? (Y/N) ", at(16, 9, 38)); });
  m.key('n');
  m.pause([&] {
    EXPECT_EQ(12, highlightedRow());
    EXPECT_TRUE(handicapState().playerFile && handicapState().playerFile->isOpen());
  });
  type({kEsc, 'Y'});
  EXPECT_TRUE(run());
  EXPECT_FALSE(handicapState().playerFile) << "closed";
  EXPECT_EQ(std::string(80, ' '), m.row(12)) << "the screen is cleared";
}

TEST_F(ModuleTest, F3SavesTheModuleColoursWithItsTitleAndUsesTheSlideBar) {
  // Moving down first shows that the highlight stays on its entry through the colour screen.
  type({kDown, kF3});
  // Eleven slots: the slide bar (8th) becomes 2, the rest kept.
  for (int slot = 1; slot <= 11; ++slot) {
    if (slot == 8) m.keys("2");
    m.key(kEnter);
  }
  m.pause([&] {
    EXPECT_EQ(13, highlightedRow());
    EXPECT_EQ(0x2F, attr(26, 13)) << "on green";
    EXPECT_EQ("Handicap For: JOHN SMITH", at(27, 3, 24));
  });
  type({kEsc, 'y'});
  EXPECT_TRUE(run());
  const std::string cnf = fileBytes("PARVELLA.CNF");
  // These 60 bytes are the title line and ten numbers. The title now names the player instead of
  // SOMEONE, and the tenth number has gone from 4 to 2.
  EXPECT_EQ("Handicap For: JOHN SMITH\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n0\r\n7\r\n2\r\n", cnf.substr(0, 60));
}

TEST_F(ModuleTest, F1ShowsTheHelpFileFromLine1AndF4StopsTheClock) {
  type({kF1});
  m.pause([&] { EXPECT_EQ(" Help file PARVELLH.hlp not found.", at(21, 11, 34)); });
  m.key(' ');
  type({kF4});
  m.pause([&] { EXPECT_EQ(std::string(25, ' '), at(51, 5, 25)); });
  type({kEsc, 'y'});
  EXPECT_TRUE(run());
}

}  // namespace
