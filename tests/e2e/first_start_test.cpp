// The installed parvella at its very first start (no colour file yet), and
// its help and tips files as the installation puts them in place.
#include <iterator>
#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

// Drives the installed parvella through a terminal and judges it by the text, colours and cursor
// on the screen and by the colour file it writes. One fixture starts in a folder without that
// file, so the colour dialog comes first; the other expects the main menu at once and opens help,
// tips and the dialog from there. Positions are column, then row, counted from 1. The program
// draws in its own time, so a test waits for the expected text before it sends the next key or
// compares colours.
constexpr int kBlack = 0, kGreen = 2, kCyan = 3, kRed = 4, kWhite = 15;

// The colour dialog asks with this prompt on the cursor's line.
bool promptShown(const Terminal& t, const std::string& prompt) { return t.hasText(2, t.cursor().second, prompt); }

// The eleven prompts of the dialog with the main menu's defaults.
const char* const kPrompts[] = {
    "Title text color 10 --> ",
    "Title background color  1 --> ",
    "Bottom window text color 15 --> ",
    "Bottom window function key color 11 --> ",
    "Bottom window background color  4 --> ",
    "Top window text color 15 --> ",
    "Top window background color 1 --> ",
    "Slide Bar color  4 --> ",
    "Pattern Color 11 --> ",
    "Help window foreground color 15 --> ",
    "Help window background color  2 --> ",
};

class FirstStartTest : public testing::Test {
 protected:
  // Starts parvella in dir, passing a title screen with a key if one asks,
  // until the colour dialog asks for its first colour.
  void startAtDialog() {
    ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path())) << "cannot start parvella";
    ASSERT_TRUE(passTitleScreen(term, [&] { return promptShown(term, kPrompts[0]); })) << "no colour dialog:\n"
                                                                                       << term.dump();
  }

  TempFolder dir;
  Terminal term;
};

TEST_F(FirstStartTest, ElevenEntersWriteTheColourFileAndTheMainMenuFollows) {
  startAtDialog();
  EXPECT_TRUE(term.hasText(2, 6, " Changing the Colors")) << term.dump();
  // A cleared screen around the dialog's window (rows 5 to 20).
  for (int row : {1, 2, 3, 4, 21, 22, 23, 24, 25}) EXPECT_EQ(std::string(80, ' '), term.row(row)) << row;
  EXPECT_FALSE(dir.exists("PARVELLA.CNF"));

  for (const char* prompt : kPrompts) {
    ASSERT_TRUE(term.waitFor([&] { return promptShown(term, prompt); }, 3000)) << "expected \"" << prompt << "\"\n"
                                                                               << term.dump();
    term.enter();
  }
  ASSERT_TRUE(reachMainMenu(term)) << term.dump();
  EXPECT_EQ(defaultColorFile(), dir.read("PARVELLA.CNF"));
  EXPECT_EQ(dir.read("PARVELLA.CNF"),
            "Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n1\r\n");
  EXPECT_TRUE(term.hasText(26, 12, "\u25BA COURSE OVERVIEWS AND COSTS")) << term.dump();

  // The next start goes straight to the main menu.
  term.esc();
  ASSERT_TRUE(term.waitForText(16, 9, " Are you sure you want to exit? (Y/N) ")) << term.dump();
  term.type("y");
  ASSERT_EQ(term.waitExit(), 0);
  Terminal again;
  ASSERT_TRUE(again.start(testedProgram("parvella"), dir.path()));
  EXPECT_TRUE(reachMainMenu(again)) << again.dump();
}

// A colour file that is empty or ends before its last number holds no
// colours to show: the program starts with the dialog, as without a file,
// and the dialog writes a whole one.
TEST_F(FirstStartTest, AnEmptyOrShortColourFileStartsWithTheDialog) {
  for (const std::string& file : {std::string(), std::string("Main Menu\r\n15\r\n1\r\n15\r\n")}) {
    SCOPED_TRACE(file.size());
    dir.write("PARVELLA.CNF", file);
    Terminal t;
    ASSERT_TRUE(t.start(testedProgram("parvella"), dir.path())) << "cannot start parvella";
    ASSERT_TRUE(passTitleScreen(t, [&] { return promptShown(t, kPrompts[0]); })) << "no colour dialog:\n" << t.dump();
    for (const char* prompt : kPrompts) {
      ASSERT_TRUE(t.waitFor([&] { return promptShown(t, prompt); }, 3000)) << t.dump();
      t.enter();
    }
    ASSERT_TRUE(reachMainMenu(t)) << t.dump();
    EXPECT_EQ(defaultColorFile(), dir.read("PARVELLA.CNF"));
  }
}

TEST_F(FirstStartTest, CtrlCInTheDialogEndsTheProgram) {
  startAtDialog();
  // One answer is given before the interruption, so the test also covers a dialog that is partly
  // filled in.
  term.enter();
  ASSERT_TRUE(term.waitFor([&] { return promptShown(term, kPrompts[1]); }, 3000)) << term.dump();
  term.send("\x03");
  // The result is empty if the program has not ended within the time allowed.
  std::optional<int> status = term.waitExit(5000);
  ASSERT_TRUE(status.has_value()) << "still running:\n" << term.dump();
  EXPECT_EQ(*status, 0);
  // The message stays on the screen; the shell's prompt comes on a new line
  // below it, which scrolls the message up from the bottom row.
  EXPECT_TRUE(term.hasText(1, 24, "Program terminated by user")) << term.dump();
  EXPECT_EQ(std::make_pair(1, 25), term.cursor());
  EXPECT_FALSE(dir.exists("PARVELLA.CNF"));
}

class HelpFilesTest : public ParvellaTest {
 protected:
  void startWith(const std::vector<std::string>& env) {
    ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path(), "xterm-256color", env));
    ASSERT_TRUE(reachMainMenu(term)) << term.dump();
  }
  bool menuBack() {
    return term.waitFor([&] { return mainMenuShown(term) && term.hasText(11, 8, "\u2591"); }, 3000);
  }
  testing::AssertionResult pagePrompt(int column) {
    return shows(column, 24, "Press \"-\" or \"+\" or ESC to exit...", kRed, kGreen);
  }
};

TEST_F(HelpFilesTest, F1PagesThroughTheMainHelp) {
  startWith({});
  term.functionKey(1);
  ASSERT_TRUE(term.waitForText(29, 7, "PARVELLA - THE MAIN MENU")) << term.dump();
  // The heading may arrive before the rest of the window, so the frame and colours are compared
  // only when the output has come to rest.
  term.waitQuiet();
  EXPECT_TRUE(shows(29, 7, "PARVELLA - THE MAIN MENU", kWhite, kGreen));
  EXPECT_TRUE(shows(5, 6, "\u2552", kWhite, kGreen));
  EXPECT_TRUE(shows(75, 25, "\u255B", kWhite, kGreen));
  EXPECT_TRUE(pagePrompt(11));
  term.type("+");
  ASSERT_TRUE(term.waitForText(8, 7, "THE FOUR ENTRIES")) << term.dump();
  term.type("-");  // back to the first page
  ASSERT_TRUE(term.waitForText(29, 7, "PARVELLA - THE MAIN MENU")) << term.dump();
  term.type("x");  // not a paging key
  // An ignored key gives nothing to wait for, so some time is allowed in which a wrong page change
  // would show.
  term.pump(200);
  EXPECT_TRUE(term.hasText(29, 7, "PARVELLA - THE MAIN MENU"));
  // Four times "+" lead from page 1 to page 5, the last, where another prompt takes the place of
  // this one.
  for (int page = 2; page <= 5; ++page) {
    ASSERT_TRUE(term.waitFor([&] { return static_cast<bool>(pagePrompt(11)); }, 3000)) << term.dump();
    term.type("+");
    // The prompt reads the same on the pages before the last, so it cannot tell the new page from
    // the old; the pause lets the new one be drawn.
    term.pump(100);
  }
  ASSERT_TRUE(term.waitForText(11, 24, "Press any key to exit help...")) << term.dump();
  term.waitQuiet();
  EXPECT_TRUE(shows(11, 24, "Press any key to exit help...", kRed, kGreen));
  EXPECT_TRUE(term.hasText(8, 7, "YOUR FILES")) << term.dump();
  term.type(" ");
  EXPECT_TRUE(menuBack()) << term.dump();
}

TEST_F(HelpFilesTest, TheTipsEntryShowsTheTips) {
  startWith({});
  // Up from the first entry, on row 12, wraps round to the last, on row 15.
  term.up();
  ASSERT_TRUE(term.waitForText(26, 15, "\u25BA")) << term.dump();
  term.enter();
  ASSERT_TRUE(term.waitForText(27, 3, "SETTING A TEE TIME")) << term.dump();
  term.waitQuiet();
  EXPECT_TRUE(shows(5, 2, "\u2552", kWhite, kGreen));
  EXPECT_TRUE(pagePrompt(14));
  term.type("+");
  ASSERT_TRUE(term.waitForText(10, 3, "PICK YOUR TIME WISELY")) << term.dump();
  // Esc leaves from the second page, without paging to the end.
  term.esc();
  EXPECT_TRUE(menuBack()) << term.dump();
  EXPECT_TRUE(term.hasText(26, 15, "\u25BA \"SETTING A TEE TIME\" TIPS"));
}

TEST_F(HelpFilesTest, MissingFilesSaySo) {
  dir.write("PARVELLA.TPS", "");  // not the name the tips are looked for under
  // The help folder named here is never created, so neither file can be found in it.
  startWith({"PARVELLA_HELP_DIR=" + dir.path() + "/none"});
  term.functionKey(1);
  ASSERT_TRUE(term.waitForText(21, 11, " Help file PARVELLM.HLP not found.")) << term.dump();
  term.waitQuiet();
  EXPECT_TRUE(shows(21, 12, " Press any key...", kWhite, kGreen));
  term.type(" ");
  ASSERT_TRUE(menuBack()) << term.dump();

  term.up();
  ASSERT_TRUE(term.waitForText(26, 15, "\u25BA")) << term.dump();
  term.enter();
  ASSERT_TRUE(term.waitForText(21, 11, " TEE Time Tips file 'PARVELLA.TPS' not")) << term.dump();
  term.waitQuiet();
  // The message is too long for its window and goes on in the next row, so its parts are compared
  // row by row.
  EXPECT_TRUE(term.hasText(21, 12, "found."));
  EXPECT_TRUE(term.hasText(21, 13, " Press any key..."));
  term.type(" ");
  EXPECT_TRUE(menuBack()) << term.dump();
}

TEST_F(HelpFilesTest, F3ChangesTheColoursAndTheFile) {
  startWith({});
  term.functionKey(3);
  ASSERT_TRUE(term.waitFor([&] { return promptShown(term, kPrompts[0]); }, 3000)) << term.dump();
  term.enter();
  ASSERT_TRUE(term.waitFor([&] { return promptShown(term, kPrompts[1]); }, 3000)) << term.dump();
  term.type("3");
  term.enter();
  for (size_t i = 2; i < std::size(kPrompts); ++i) {
    ASSERT_TRUE(term.waitFor([&] { return promptShown(term, kPrompts[i]); }, 3000)) << term.dump();
    term.enter();
  }
  ASSERT_TRUE(term.waitFor([&] { return term.cell(34, 3).bg == kCyan && mainMenuShown(term); }, 3000)) << term.dump();
  EXPECT_TRUE(shows(34, 3, "Main Menu", 10, kCyan));
  EXPECT_EQ(dir.read("PARVELLA.CNF"),
            "Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n3\r\n4\r\n11\r\n15\r\n2\r\n1\r\n");
  EXPECT_TRUE(shows(11, 8, "\u2591", 11, kBlack));
}

}  // namespace
}  // namespace e2e
