#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "headless_fixture.h"
#include "platform/core/run_time_error.h"
#include "platform/graphics/graph.h"
#include "platform/screen/headless_display.h"
#include "shell/main_state.h"
#include "shell/recovery.h"
#include "toolkit/colors.h"
#include "toolkit/screen.h"

namespace {
// A title line, then fourteen numbers. The eighth and ninth are the title's text and background:
// 10 on 1 gives attribute 0x1A.
const char kDefaultFile[] =
    "Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n1\r\n";
constexpr int kF3 = 61;
}  // namespace

// The dialog where the program runs it: at the first start and on F3.
class FirstStartTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    moduleEntries() = ModuleEntries{};
  }
  void TearDown() override {
    setActiveScreen(ScreenContext{});
    HeadlessTest::TearDown();
  }
  // ScriptExhausted is the normal end here: it breaks out of the main loop when the keys are used
  // up, and the screen stays as it was for the checks.
  void runUntilIdle() {
    try {
      runUnderRecovery();
    } catch (const platform::ScriptExhausted&) {
    }
  }
};

TEST_F(FirstStartTest, ElevenEntersWriteTheDefaultsAndTheMainMenuFollows) {
  crt::write("left over from before");
  crt::gotoXY(1, 24);
  crt::write("more of it");
  // Queued ahead of the Enters, so these checks run inside loadDefaults, while the dialog waits at
  // its first field.
  m.pause([&] {
    EXPECT_EQ(std::string(80, ' '), m.row(1));  // a cleared screen around the dialog
    EXPECT_EQ(std::string(80, ' '), m.row(24));
    EXPECT_EQ(0xD5, m.charAt(1, 5));
    EXPECT_EQ(0xBE, m.charAt(79, 20));
    EXPECT_EQ(" Changing the Colors", at(2, 6, 20));
    EXPECT_EQ("Title text color 10 --> ", at(2, platform::machine().page.cursorRow + 1, 24));
    EXPECT_FALSE(std::filesystem::exists("PARVELLA.CNF"));
  });
  for (int i = 0; i < 11; ++i) m.key(13);
  loadDefaults();
  EXPECT_EQ(kDefaultFile, fileBytes("PARVELLA.CNF"));
  // The dialog has drawn the main screen.
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_EQ(0x1A, attr(34, 3));
  EXPECT_EQ(2, windowStack().windowDepth);
  EXPECT_EQ(" COURSE OVERVIEWS AND COSTS", at(27, 12, 27));
  EXPECT_EQ("Main Menu", mainState().screenTitle);
  runUntilIdle();
  EXPECT_EQ("\x10 COURSE OVERVIEWS AND COSTS", at(26, 12, 28));
}

TEST_F(FirstStartTest, AModuleTitleInTheFileStillGivesMainMenu) {
  writeBytes(
      "PARVELLA.CNF",
      "Handicap For: JOHN SMITH\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n14\r\n3\r\n4\r\n11\r\n15\r\n2\r\n1\r\n");
  loadDefaults();
  runUntilIdle();
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_EQ(0x3E, attr(34, 3));  // the file's title colours
}

// A colour file that holds no colours (a number too large for an integer,
// NUL bytes), or not all of them (an empty file, one cut short), starts the
// program as a missing one does, where it used to end every start with
// error 106 or show black on black.
TEST_F(FirstStartTest, ADamagedColourFileStartsWithTheDialog) {
  for (const std::string& damaged :
       {std::string("Main Menu\r\n15\r\n1\r\n123456789012\r\n"), "Main Menu\r\n" + std::string(8, '\0') + "\r\n",
        std::string(), std::string("Main Menu\r\n15\r\n1\r\n")}) {
    SCOPED_TRACE(damaged.size());
    writeBytes("PARVELLA.CNF", damaged);
    m.pause([&] { EXPECT_EQ(" Changing the Colors", at(2, 6, 20)); });
    for (int i = 0; i < 11; ++i) m.key(13);
    loadDefaults();
    EXPECT_EQ(kDefaultFile, fileBytes("PARVELLA.CNF"));
    runUntilIdle();
    EXPECT_EQ("\x10 COURSE OVERVIEWS AND COSTS", at(26, 12, 28));
    EXPECT_EQ(0x1A, attr(34, 3));
  }
}

// Enter has accepted the first field when Ctrl-C arrives in the second, yet no file may exist: a
// dialog broken off writes nothing.
TEST_F(FirstStartTest, CtrlCInTheFirstDialogEndsTheProgram) {
  graph::resetGraph();
  platform::HeadlessDisplay display;
  m.key(' ');  // past the title screen
  m.key(13);
  m.key(3);
  EXPECT_EQ(0, parvellaMain());
  EXPECT_EQ("Program terminated by user", at(1, 25, 26));
  EXPECT_EQ(0x07, attr(1, 25));
  EXPECT_FALSE(std::filesystem::exists("PARVELLA.CNF"));
  EXPECT_EQ(0u, m.scriptLeft());
}

TEST_F(FirstStartTest, F3RedrawsTheMenuInTheNewColours) {
  writeBytes("PARVELLA.CNF", kDefaultFile);
  loadDefaults();
  m.extended(80);  // Down: entry 2
  m.extended(kF3);
  m.keys("14");
  m.key(13);  // title text 14
  m.keys("3");
  m.key(13);  // title background 3
  // Five Enters keep fields 3 to 7; with the three after the slide bar all eleven fields are
  // answered.
  for (int i = 2; i < 7; ++i) m.key(13);
  m.keys("12");
  m.key(13);  // slide bar 12: red as a background
  for (int i = 8; i < 11; ++i) m.key(13);
  runUntilIdle();
  EXPECT_EQ("Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n14\r\n3\r\n12\r\n11\r\n15\r\n2\r\n1\r\n",
            fileBytes("PARVELLA.CNF"));
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_EQ(0x3E, attr(34, 3));
  EXPECT_EQ(0x3E, attr(7, 5));  // the free-disk-space line too
  EXPECT_EQ(2, windowStack().windowDepth);
  EXPECT_EQ("\x10 GOLF COURSE DIRECTORY", at(26, 13, 23));  // the same entry
  // The file keeps 12, but as a background only its low three bits count: 12 & 7 = 4, under white
  // text 0x4F.
  EXPECT_EQ(0x4F, attr(26, 13));
  EXPECT_EQ(0x1F, attr(26, 12));
}

// The 3 accepted in the first field is dropped with the dialog, so the file keeps its old bytes.
TEST_F(FirstStartTest, CtrlCAfterF3ReturnsToARedrawnMenu) {
  writeBytes("PARVELLA.CNF", kDefaultFile);
  loadDefaults();
  m.extended(kF3);
  m.keys("3");
  m.key(13);
  m.key(3);  // in the second field
  runUntilIdle();
  EXPECT_EQ(kDefaultFile, fileBytes("PARVELLA.CNF"));
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_EQ(2, windowStack().windowDepth);
  EXPECT_EQ(0xB0, m.charAt(11, 8));  // the pattern where the dialog was
  EXPECT_EQ("\x10 COURSE OVERVIEWS AND COSTS", at(26, 12, 28));
  EXPECT_FALSE(mainState().exitScreenShown);
}

TEST_F(FirstStartTest, F1AndTheTipsEntryOpenTheirFiles) {
  writeBytes("PARVELLA.CNF", kDefaultFile);
  std::string help, tips;
  // Each line is a record of 66 bytes: a length byte, then the text padded to 65. "Main menu help"
  // has length 14 and 51 blanks.
  for (const char* line : {"Main menu help", "second line"})
    help += std::string(1, static_cast<char>(std::strlen(line))) + line + std::string(65 - std::strlen(line), ' ');
  tips = std::string(1, '\x04') + "Tips" + std::string(61, ' ');
  writeBytes("PARVELLM.HLP", help);
  writeBytes("parvella.tps", tips);
  loadDefaults();
  m.extended(59);
  m.pause([&] {
    EXPECT_EQ("Main menu help", at(8, 7, 14));
    EXPECT_EQ("second line", at(8, 8, 11));
  });
  m.key(' ');
  m.extended(72);  // Up: entry 4
  m.key(13);
  m.pause([&] {
    EXPECT_EQ("Tips", at(10, 3, 4));
    EXPECT_EQ("Press any key to exit ...", at(11, 24, 25));
  });
  m.key(' ');
  runUntilIdle();
  EXPECT_EQ(0u, m.scriptLeft());
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_EQ(2, windowStack().windowDepth);
  EXPECT_TRUE(m.charAt(26, 15) == 0x10);
}
