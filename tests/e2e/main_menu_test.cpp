// The main menu of the installed parvella, as a terminal shows it.
#include <regex>
#include <string>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

constexpr int kBlack = 0, kBlue = 1, kRed = 4, kLightGreen = 10, kLightCyan = 11, kWhite = 15;

const char* const kEntries[] = {" COURSE OVERVIEWS AND COSTS", " GOLF COURSE DIRECTORY", " PERSONAL HANDICAP CALC.",
                                " \"SETTING A TEE TIME\" TIPS"};

std::string pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

class MainMenuTest : public ParvellaTest {
 protected:
  void SetUp() override {
    ParvellaTest::SetUp();
    startAtMainMenu();
  }

  // Entry n highlighted: the triangle, its text, white on red; the others
  // plain, white on blue.
  testing::AssertionResult highlighted(int n) const {
    for (int i = 1; i <= 4; ++i) {
      std::string line = pad(kEntries[i - 1], 27);
      testing::AssertionResult r =
          i == n ? shows(26, 11 + i, "\u25BA" + line, kWhite, kRed) : shows(26, 11 + i, " " + line, kWhite, kBlue);
      if (!r) return r << " (entry " << i << ", expected entry " << n << " highlighted)";
    }
    return testing::AssertionSuccess();
  }

  bool waitHighlighted(int n) {
    return term.waitFor([&] { return static_cast<bool>(highlighted(n)); }, 3000);
  }

  bool clockShown() const {
    static const std::regex clock(R"(\d\d/\d\d/\d\d\. - \d\d:\d\d:\d\d [AP]M)");
    return std::regex_match(term.text(51, 5, 23), clock);
  }

  bool clockBlank() const {
    for (int i = 0; i < 25; ++i) {
      Cell c = term.cell(51 + i, 5);
      if (c.ch != U' ' || c.bg != kBlue) return false;
    }
    return true;
  }

  bool exitQuestionShown() const { return term.hasText(16, 9, " Are you sure you want to exit? (Y/N) "); }

  // Esc, then the question in its window, drawn to its last cell.
  testing::AssertionResult askToLeave() {
    term.esc();
    if (term.waitFor([&] { return exitQuestionShown() && term.hasText(65, 11, "\u255B"); }, 3000))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no exit question:\n" << term.dump();
  }
};

TEST_F(MainMenuTest, ShowsItsFrameAtItsCellsAndColours) {
  EXPECT_TRUE(shows(34, 3, "Main Menu", kLightGreen, kBlue));
  // The title window, blue from column 5 to 75.
  EXPECT_TRUE(shows(5, 2, " ", kLightGreen, kBlue));
  EXPECT_TRUE(shows(75, 4, " ", kLightGreen, kBlue));
  EXPECT_TRUE(shows(7, 5, "Free disk space = ", kLightGreen, kBlue));
  EXPECT_TRUE(term.waitFor([&] { return clockShown(); }, 2500)) << term.dump();

  // The pattern, wherever the two windows leave it showing.
  for (int row = 8; row <= 24; ++row)
    for (int col = 11; col <= 69; ++col) {
      bool keyWindow = col >= 13 && col <= 67 && row >= 21 && row <= 23;
      bool menuWindow = col >= 25 && col <= 55 && row >= 10 && row <= 18;
      if (keyWindow || menuWindow) continue;
      ASSERT_TRUE(shows(col, row, "\u2591", kLightCyan, kBlack));
    }
  EXPECT_TRUE(shows(10, 8, " ", 7, kBlack));
  EXPECT_TRUE(shows(70, 24, " ", 7, kBlack));

  // The function-key line: key names light cyan, descriptions white, on red.
  struct Piece {
    const char* text;
    int fg;
  } pieces[] = {{"  F1: ", kLightCyan}, {"Help", kWhite},         {"  F3:", kLightCyan}, {"Colors ", kWhite},
                {"  F4: ", kLightCyan}, {"Clock On/Off", kWhite}, {"  ESC", kLightCyan}, {"-Exit", kWhite}};
  int col = 14;
  for (const Piece& p : pieces) {
    EXPECT_TRUE(shows(col, 22, p.text, p.fg, kRed));
    col += static_cast<int>(std::string(p.text).size());
  }
  EXPECT_TRUE(term.hasText(14, 22, "  F1: Help  F3:Colors   F4: Clock On/Off  ESC-Exit"));
  // Its frame and the menu's: double horizontal, single vertical lines.
  EXPECT_TRUE(shows(13, 21, "\u2552\u2550", kWhite, kRed));
  EXPECT_TRUE(shows(67, 23, "\u255B", kWhite, kRed));
  EXPECT_TRUE(shows(25, 10, "\u2552\u2550", kWhite, kBlue));
  EXPECT_TRUE(shows(55, 18, "\u255B", kWhite, kBlue));
  EXPECT_TRUE(shows(25, 14, "\u2502", kWhite, kBlue));

  EXPECT_TRUE(highlighted(1));
}

TEST_F(MainMenuTest, DownFourTimesComesBackToTheFirstEntry) {
  for (int expected : {2, 3, 4, 1}) {
    term.down();
    ASSERT_TRUE(waitHighlighted(expected)) << highlighted(expected);
  }
  term.up();
  ASSERT_TRUE(waitHighlighted(4)) << highlighted(4);
}

TEST_F(MainMenuTest, ApplicationModeArrowsMoveTheBarToo) {
  term.send("\x1bOB");
  ASSERT_TRUE(waitHighlighted(2)) << highlighted(2);
  term.send("\x1bOA");
  ASSERT_TRUE(waitHighlighted(1)) << highlighted(1);
}

TEST_F(MainMenuTest, EscThenNKeepsTheMenu) {
  term.down();
  ASSERT_TRUE(waitHighlighted(2));
  ASSERT_TRUE(askToLeave());
  EXPECT_TRUE(shows(16, 9, " Are you sure you want to exit? (Y/N) ", kWhite, kBlue));
  term.type("N");
  // Where the question stood, the pattern and the menu's frame are back.
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(65, 11, "\u2591"); }, 3000)) << term.dump();
  EXPECT_FALSE(exitQuestionShown());
  EXPECT_TRUE(shows(15, 8, "\u2591\u2591\u2591", kLightCyan, kBlack));
  EXPECT_TRUE(shows(15, 11, "\u2591", kLightCyan, kBlack));
  EXPECT_TRUE(shows(56, 11, "\u2591", kLightCyan, kBlack));
  EXPECT_TRUE(shows(25, 10, "\u2552", kWhite, kBlue));
  EXPECT_TRUE(shows(55, 11, "\u2502", kWhite, kBlue));
  EXPECT_TRUE(highlighted(2));
  EXPECT_TRUE(term.running());
}

TEST_F(MainMenuTest, TwoEscsAtOnceAskOnceWithoutABell) {
  int before = term.bells();
  term.send("\x1b\x1b");  // the first has the second behind it: no effect
  ASSERT_TRUE(term.waitFor([&] { return exitQuestionShown() && term.hasText(65, 11, "\u255B"); }, 3000)) << term.dump();
  term.pump(300);
  EXPECT_EQ(term.bells(), before);
  term.type("n");
  EXPECT_TRUE(term.waitFor([&] { return !exitQuestionShown(); }, 3000)) << term.dump();
  EXPECT_EQ(term.bells(), before);
}

TEST_F(MainMenuTest, EscThenYLeavesWithTheClosingLine) {
  ASSERT_TRUE(askToLeave());
  term.type("Y");
  std::optional<int> status = term.waitExit(5000);
  ASSERT_TRUE(status.has_value()) << "still running:\n" << term.dump();
  EXPECT_EQ(*status, 0);
  // The closing screen stays on the normal screen, nothing else on it, and
  // the shell's prompt comes at column 10 of row 5.
  EXPECT_TRUE(term.hasText(18, 2, "Thank you for using \"PARVELLA\" ")) << term.dump();
  // In white on black, the page's colours, not the terminal's own.
  EXPECT_TRUE(shows(18, 2, "Thank you for using \"PARVELLA\"", 15, 0));
  for (int row = 1; row <= Terminal::kRows; ++row) {
    if (row == 2) continue;
    EXPECT_EQ(term.row(row), std::string(80, ' ')) << "row " << row << "\n" << term.dump();
  }
  EXPECT_EQ(term.cursor(), std::make_pair(10, 5));
}

TEST_F(MainMenuTest, F4BlanksTheClockAndF4BringsItBack) {
  ASSERT_TRUE(term.waitFor([&] { return clockShown(); }, 2500)) << term.dump();
  term.functionKey(4);
  ASSERT_TRUE(term.waitFor([&] { return clockBlank(); }, 3000)) << term.dump();
  // It stays blank while the seconds pass.
  term.pump(1300);
  EXPECT_TRUE(clockBlank()) << term.dump();
  term.functionKey(4);
  EXPECT_TRUE(term.waitFor([&] { return clockShown(); }, 2000)) << term.dump();
  EXPECT_TRUE(shows(51, 5, term.text(51, 5, 23), kLightGreen, kBlue));
}

TEST_F(MainMenuTest, AltFourWorksAsF4) {
  ASSERT_TRUE(term.waitFor([&] { return clockShown(); }, 2500)) << term.dump();
  term.send(
      "\x1b"
      "4");
  EXPECT_TRUE(term.waitFor([&] { return clockBlank(); }, 3000)) << term.dump();
}

}  // namespace
}  // namespace e2e
