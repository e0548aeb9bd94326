// The title screen of the installed parvella: in character cells where the
// terminal shows no pixels or gives no answer, in sixels or kitty images
// where it does, always gone once the key is pressed; and the message for a
// run without a terminal.
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

class TitleScreenTest : public ParvellaTest {
 protected:
  void start(const std::vector<std::string>& env, const std::string& termName = "xterm-256color") {
    ASSERT_TRUE(term.start(installedProgram("parvella"), dir.path(), termName, env));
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

// A terminal that never answers the device-attributes query gets cells
// after the query's short wait.
TEST_F(TitleScreenTest, NoAnswerToTheQueryMeansCells) {
  term.setAnswering(false);
  term.keepOutput();
  start({});
  passWithOneKey();
  EXPECT_NE(term.output().find("\x1b[c"), std::string::npos);  // it asked
  EXPECT_EQ(term.output().find("\x1bP"), std::string::npos);    // and sent no sixels
}

// A key typed before the picture is drawn still ends the title screen.
TEST_F(TitleScreenTest, AKeyTypedWhileTheTerminalIsAskedEndsIt) {
  term.setAnswering(false);
  start({});
  term.send(" ");
  ASSERT_TRUE(reachMainMenu(term)) << term.dump();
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
    ASSERT_TRUE(t.start(installedProgram("parvella"), dir.path(), "xterm-256color", {"PARVELLA_GRAPHICS=vga"}));
    ASSERT_TRUE(t.waitFor([&] { return !firstSixels(t.output()).empty(); }, 5000));
    const std::string sixels = firstSixels(t.output());
    EXPECT_EQ(sixelRaster(sixels), (std::pair<int, int>{c.width, c.height})) << c.cellWidth << "x" << c.cellHeight;
    std::string placed = "\x1b[1;" + std::to_string(c.column) + "H\x1bP";
    EXPECT_NE(t.output().find(placed), std::string::npos) << c.cellWidth << "x" << c.cellHeight;
    std::map<int, std::string> registers = sixelRegisters(sixels);
    EXPECT_LE(registers.size(), 16u);
    EXPECT_EQ(registers[0], "0;0;0");
    EXPECT_EQ(registers[2], "0;67;0");      // green 0,170,0
    EXPECT_EQ(registers[4], "67;0;0");      // red 170,0,0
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
  ASSERT_TRUE(passTitleScreen(term, [&] { return term.output().find("\x1b_Ga=d") != std::string::npos; }, 5000));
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
  TempDir dir;
  std::string command = "cd '" + dir.path() + "' && '" + installedProgram("parvella") + "' </dev/null 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(out, "Sorry we do not support your hardware:Graphics hardware not detected\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(dir.exists("PARVELLA.CNF"));
}

}  // namespace
}  // namespace e2e
