// The title screen of the installed parvella: in character cells where the
// terminal shows no pixels or gives no answer, in sixels or kitty images
// where it does, always gone once the key is pressed; and the message for a
// run without a terminal.
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"
#include "tests/support/shell_output.h"

namespace e2e {
namespace {

class TitleScreenTest : public ParvellaTest {
 protected:
  void start(const std::vector<std::string>& env, const std::string& termName = "xterm-256color") {
    ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path(), termName, env));
  }
  // The title screen up, then one key: the main menu, with nothing of the
  // picture left in its cells.
  void passWithOneKey() {
    ASSERT_TRUE(term.waitFor([&] { return titleScreenShown(term); }, 5000)) << term.dump();
    term.waitQuiet(50);
    EXPECT_FALSE(mainMenuShown(term));
    term.send(" ");
    ASSERT_TRUE(term.waitFor([&] { return mainMenuShown(term); }, 5000)) << term.dump();
    term.waitQuiet(100);
    for (int row = 1; row <= Terminal::kRows; ++row)
      for (int col = 1; col <= Terminal::kColumns; ++col) {
        char32_t c = term.cell(col, row).ch;
        ASSERT_FALSE(c >= 0x2800 && c <= 0x28FF) << "a braille cell of the title at " << col << "," << row << "\n"
                                                 << term.dump();
      }
  }
};

TEST_F(TitleScreenTest, CgaInCellsThenTheMainMenuAfterOneKey) {
  start({"PARVELLA_GRAPHICS=cga"});
  passWithOneKey();
  EXPECT_TRUE(shows(34, 3, "Main Menu", 10, 1));
}

// The first sixel image sent (DCS ... ST), empty when none came.
std::string firstSixels(const std::string& out) {
  size_t start = out.find("\x1bP");
  if (start == std::string::npos) return {};
  size_t end = out.find("\x1b\\", start);
  return end == std::string::npos ? std::string() : out.substr(start, end + 2 - start);
}

// The colour registers a sixel image defines (#n;2;r;g;b, in percent).
std::map<int, std::string> sixelRegisters(const std::string& sixels) {
  std::map<int, std::string> registers;
  for (size_t at = sixels.find('#'); at != std::string::npos; at = sixels.find('#', at + 1)) {
    size_t end = sixels.find_first_not_of("0123456789;", at + 1);
    std::string def = sixels.substr(at + 1, end - at - 1);
    size_t semi = def.find(';');
    if (semi != std::string::npos && def.compare(semi, 3, ";2;") == 0)
      registers[std::atoi(def.c_str())] = def.substr(semi + 3);
  }
  return registers;
}

// The raster attributes ("1;1;width;height) of a sixel image.
std::pair<int, int> sixelRaster(const std::string& sixels) {
  size_t q = sixels.find('"');
  int a = 0, b = 0, w = 0, h = 0;
  if (q == std::string::npos || std::sscanf(sixels.c_str() + q + 1, "%d;%d;%d;%d", &a, &b, &w, &h) != 4) return {};
  return {w, h};
}

// The column from which text shows on row, or 0.
int columnOf(const Terminal& t, int row, const std::string& text) {
  for (int col = 1; col <= t.columns(); ++col)
    if (t.hasText(col, row, text)) return col;
  return 0;
}

// The title in cells as it reads: the double frame in yellow box characters
// (ASCII where the locale has no UTF-8), the three small texts as characters
// in their colours, centred on their rows, the Gothic name in green symbols
// (braille where the locale has UTF-8), and no colour anywhere that the picture does not hold.
class TitleInCellsTest : public TitleScreenTest, public testing::WithParamInterface<bool> {};

TEST_P(TitleInCellsTest, FrameAndTextsAreCharacters) {
  const bool utf8 = GetParam();
  std::vector<std::string> env{"PARVELLA_GRAPHICS=cga"};
  if (!utf8) env.push_back("LC_ALL=C");
  start(env);
  ASSERT_TRUE(term.waitFor([&] { return titleScreenShown(term); }, 5000)) << term.dump();
  term.waitQuiet(100);
  constexpr int kYellow = 14, kGreen = 2, kRed = 4;
  const std::string corner = utf8 ? "\u2554" : "+", across = utf8 ? "\u2550" : "=", down = utf8 ? "\u2551" : "|";
  EXPECT_TRUE(shows(1, 1, corner, kYellow, 0));
  EXPECT_TRUE(shows(2, 1, across, kYellow, 0));
  EXPECT_TRUE(shows(40, 25, across, kYellow, 0));
  EXPECT_TRUE(shows(1, 13, down, kYellow, 0));
  EXPECT_TRUE(shows(80, 13, down, kYellow, 0));
  EXPECT_TRUE(shows(80, 25, utf8 ? "\u255D" : "+", kYellow, 0));
  struct Text {
    int row;
    const char* text;
    int color;
  } texts[] = {{10, "Golf Course Database & Handicap Calculation Program", kGreen},
               {18, "Release 1.00", kGreen},
               {24, "<Press any key to continue>", kRed}};
  for (const Text& t : texts) {
    const int length = static_cast<int>(std::string(t.text).size());
    const int col = columnOf(term, t.row, t.text);
    ASSERT_GT(col, 0) << t.text << "\n" << term.dump();
    EXPECT_NEAR(col - 1 + length / 2.0, 40, 1.5) << t.text;  // centred
    EXPECT_TRUE(shows(col, t.row, t.text, t.color, 0));
  }
  std::set<int> pictureColors{0, kGreen, kRed, kYellow};
  int gothic = 0;
  for (int row = 1; row <= Terminal::kRows; ++row)
    for (int col = 1; col <= Terminal::kColumns; ++col) {
      Cell c = term.cell(col, row);
      bool blank = c.ch == U' ' || c.ch == U'\u2800';
      if (!blank) {
        EXPECT_EQ(pictureColors.count(c.fg), 1u) << col << "," << row << " is " << c.fg;
      }
      EXPECT_EQ(pictureColors.count(c.bg), 1u) << col << "," << row << " is on " << c.bg;
      if (!blank && row >= 5 && row <= 9 && c.fg == kGreen) ++gothic;
      if (!utf8) {
        EXPECT_LT(c.ch, 0x80u) << col << "," << row;
      }
    }
  EXPECT_GE(gothic, 15) << "the Gothic name\n" << term.dump();
  if (!utf8) return;
  // In braille the name takes the rows between the frame and the
  // description, in the wide shape it has on VGA.
  int top = 99, bottom = 0, left = 99, right = 0;
  for (int row = 1; row <= Terminal::kRows; ++row)
    for (int col = 1; col <= Terminal::kColumns; ++col)
      if (Cell c = term.cell(col, row); c.ch > U'\u2800' && c.ch <= U'\u28FF' && c.fg == kGreen) {
        top = std::min(top, row), bottom = std::max(bottom, row);
        left = std::min(left, col), right = std::max(right, col);
      }
  EXPECT_EQ(2, top) << term.dump();
  EXPECT_EQ(9, bottom) << term.dump();
  EXPECT_GE(right - left + 1, 60) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Locales, TitleInCellsTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Utf8" : "Ascii"); });

// A resize while the title shows draws it afresh at the new size, larger or
// smaller, its frame on the new edges and its prompt on the row above the last.
TEST_F(TitleScreenTest, AResizeRedrawsTheTitleInCells) {
  start({"PARVELLA_GRAPHICS=cga"});
  ASSERT_TRUE(term.waitFor([&] { return titleScreenShown(term); }, 5000)) << term.dump();
  term.waitQuiet(50);
  const std::string prompt = "<Press any key to continue>";
  for (auto [columns, rows] : {std::pair{100, 30}, std::pair{70, 20}}) {
    term.resize(columns, rows);
    ASSERT_TRUE(term.waitFor(
        [&] {
          return term.hasText(columns, rows, "\u255D") && term.hasText(1, 1, "\u2554") &&
                 columnOf(term, rows - 1, prompt) > 0;
        },
        5000))
        << columns << "x" << rows << "\n"
        << term.dump();
    EXPECT_TRUE(shows(columns, 1, "\u2557", 14, 0));
    EXPECT_NEAR(columnOf(term, rows - 1, prompt) - 1 + 13.5, columns / 2.0, 1.5);
  }
  term.resize(80, 25);
  term.send(" ");
  ASSERT_TRUE(term.waitFor([&] { return mainMenuShown(term); }, 5000)) << term.dump();
}

// In sixels a resize sends the picture again, at the largest 4:3 area of the
// new size.
TEST_F(TitleScreenTest, AResizeSendsTheSixelsAgainAtTheNewSize) {
  term.cellWidth = 10;
  term.cellHeight = 20;
  term.keepOutput();
  start({"PARVELLA_GRAPHICS=vga"});
  ASSERT_TRUE(term.waitFor([&] { return !firstSixels(term.output()).empty(); }, 5000));
  term.waitQuiet(100);
  EXPECT_EQ(sixelRaster(firstSixels(term.output())), (std::pair<int, int>{640, 480}));
  const size_t before = term.output().size();
  term.resize(100, 31);  // 1000 x 600 pixels above the last row
  ASSERT_TRUE(term.waitFor([&] { return !firstSixels(term.output().substr(before)).empty(); }, 5000));
  EXPECT_EQ(sixelRaster(firstSixels(term.output().substr(before))), (std::pair<int, int>{800, 600}));
}

// A terminal that never answers the device-attributes query gets cells
// after the query's short wait.
TEST_F(TitleScreenTest, NoAnswerToTheQueryMeansCells) {
  term.setAnswering(false);
  term.keepOutput();
  start({});
  passWithOneKey();
  EXPECT_NE(term.output().find("\x1b[c"), std::string::npos);  // it asked
  EXPECT_EQ(term.output().find("\x1bP"), std::string::npos);   // and sent no sixels
}

// A key typed before the picture is drawn still ends the title screen.
TEST_F(TitleScreenTest, AKeyTypedWhileTheTerminalIsAskedEndsIt) {
  term.setAnswering(false);
  start({});
  term.send(" ");
  ASSERT_TRUE(reachMainMenu(term)) << term.dump();
}

// Forced VGA on a terminal not known for kitty images: sixels, and a
// cleared screen after the key.
TEST_F(TitleScreenTest, VgaSendsSixelsAndClearsThemAfterTheKey) {
  term.keepOutput();
  start({"PARVELLA_GRAPHICS=vga"});
  ASSERT_TRUE(term.waitFor([&] { return !firstSixels(term.output()).empty(); }, 5000));
  term.waitQuiet(100);
  const std::string& out = term.output();
  const std::string sixels = firstSixels(out);
  ASSERT_NE(sixels.find('q'), std::string::npos);
  // At most 16 colour registers, all a VT340 holds.
  std::map<int, std::string> registers = sixelRegisters(sixels);
  EXPECT_GE(registers.size(), 3u);
  EXPECT_LE(registers.size(), 16u);
  for (const auto& r : registers) EXPECT_LT(r.first, 16);
  term.send(" ");
  ASSERT_TRUE(term.waitFor([&] { return mainMenuShown(term); }, 5000)) << term.dump();
  EXPECT_NE(term.output().find("\x1b[2J", out.rfind("\x1b\\")), std::string::npos);
}

// The sixels keep the picture's 4:3 shape in the largest such area above
// the last row, centred, and their registers are the PC's own colours.
TEST_F(TitleScreenTest, SixelsAreFourByThreeInThePcColours) {
  struct Case {
    int cellWidth, cellHeight;
    int width, height;  // of the raster
    int column;         // where the image starts, on row 1
  } cases[] = {
      {8, 16, 512, 384, 9},    // 640 x 384 pixels above the last row
      {10, 20, 640, 480, 9},   // 800 x 480
      {12, 12, 384, 288, 25},  // 960 x 288
  };
  for (const Case& c : cases) {
    Terminal t;
    t.cellWidth = c.cellWidth;
    t.cellHeight = c.cellHeight;
    t.keepOutput();
    ASSERT_TRUE(t.start(testedProgram("parvella"), dir.path(), "xterm-256color", {"PARVELLA_GRAPHICS=vga"}));
    ASSERT_TRUE(t.waitFor([&] { return !firstSixels(t.output()).empty(); }, 5000));
    const std::string sixels = firstSixels(t.output());
    EXPECT_EQ(sixelRaster(sixels), (std::pair<int, int>{c.width, c.height})) << c.cellWidth << "x" << c.cellHeight;
    std::string placed = "\x1b[1;" + std::to_string(c.column) + "H\x1bP";
    EXPECT_NE(t.output().find(placed), std::string::npos) << c.cellWidth << "x" << c.cellHeight;
    std::map<int, std::string> registers = sixelRegisters(sixels);
    EXPECT_LE(registers.size(), 16u);
    EXPECT_EQ(registers[0], "0;0;0");
    EXPECT_EQ(registers[2], "0;67;0");       // green 0,170,0
    EXPECT_EQ(registers[4], "67;0;0");       // red 170,0,0
    EXPECT_EQ(registers[14], "100;100;33");  // yellow 255,255,85
  }
}

// A terminal known for the kitty graphics protocol gets a kitty image, and
// every image is deleted after the key.
TEST_F(TitleScreenTest, KittyTerminalGetsAnImageDeletedAfterTheKey) {
  term.keepOutput();
  start({}, "xterm-kitty");
  ASSERT_TRUE(term.waitFor([&] { return term.output().find("\x1b_G") != std::string::npos; }, 5000));
  term.waitQuiet(100);
  term.send(" ");
  ASSERT_TRUE(passTitleScreen(
      term, [&] { return term.output().find("\x1b_Ga=d") != std::string::npos; }, 5000));
}

// The kitty image covers the cells above the last row at their own pixels,
// so the terminal does not stretch it: the title inside keeps its 4:3 shape
// with black around it.
TEST_F(TitleScreenTest, KittyImageIsTheCellsOwnPixels) {
  term.cellWidth = 10;
  term.cellHeight = 20;
  term.keepOutput();
  start({}, "xterm-kitty");
  ASSERT_TRUE(term.waitFor([&] { return term.output().find("\x1b_G") != std::string::npos; }, 5000));
  term.waitQuiet(100);
  EXPECT_NE(term.output().find("\x1b_Ga=T,C=1,f=32,s=800,v=480,c=80,r=24,"), std::string::npos)
      << term.output().substr(term.output().find("\x1b_G"), 60);
}

// Ended by a signal at the title screen, the program still leaves no kitty
// image behind.
TEST_F(TitleScreenTest, KittyImageGoesWhenASignalEndsTheTitleScreen) {
  term.keepOutput();
  start({}, "xterm-kitty");
  ASSERT_TRUE(term.waitFor([&] { return term.output().find("\x1b_G") != std::string::npos; }, 5000));
  term.waitQuiet(100);
  size_t image = term.output().rfind("\x1b_G");
  kill(term.pid(), SIGTERM);
  ASSERT_TRUE(term.waitExit(3000).has_value());
  term.pump(50);
  EXPECT_NE(term.output().find("\x1b_Ga=d", image), std::string::npos);
}

TEST(NoTerminal, PrintsTheHardwareMessageAndEndsWithOne) {
  TempFolder dir;
  std::string command = "cd '" + dir.path() + "' && '" + testedProgram("parvella") + "' </dev/null 2>&1";
  int status = -1;
  std::string out = testsupport::shellOutput(command, &status);
  ASSERT_NE(status, -1);
  EXPECT_EQ(out, "Sorry we do not support your hardware:Graphics hardware not detected\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(dir.exists("PARVELLA.CNF"));
}

}  // namespace
}  // namespace e2e
