// The title screen of the installed parvella: in character cells where the
// terminal shows no pixels or gives no answer, in sixels or kitty images
// where it does, always gone once the key is pressed; and the message for a
// run without a terminal.
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>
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

// Forced VGA on a terminal not known for kitty images: sixels, and a
// cleared screen after the key.
TEST_F(TitleScreenTest, VgaSendsSixelsAndClearsThemAfterTheKey) {
  term.keepOutput();
  start({"PARVELLA_GRAPHICS=vga"});
  ASSERT_TRUE(term.waitFor([&] { return term.output().find("\x1b\\") != std::string::npos; }, 5000));
  term.waitQuiet(100);
  const std::string& out = term.output();
  size_t sixels = out.find("\x1bP");
  ASSERT_NE(sixels, std::string::npos);
  size_t end = out.find("\x1b\\", sixels);
  ASSERT_NE(out.find('q', sixels), std::string::npos);
  // At most 16 colour registers, all a VT340 holds.
  std::set<int> registers;
  for (size_t at = out.find('#', sixels); at < end; at = out.find('#', at + 1)) {
    size_t semi = out.find(';', at);
    if (semi < end && out.compare(semi, 3, ";2;") == 0) registers.insert(std::atoi(out.c_str() + at + 1));
  }
  EXPECT_GE(registers.size(), 3u);
  EXPECT_LE(registers.size(), 16u);
  for (int r : registers) EXPECT_LT(r, 16);
  term.send(" ");
  ASSERT_TRUE(term.waitFor([&] { return mainMenuShown(term); }, 5000)) << term.dump();
  EXPECT_NE(term.output().find("\x1b[2J", out.rfind("\x1b\\")), std::string::npos);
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
