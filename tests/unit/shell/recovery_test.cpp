#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "main_program_fixture.h"
#include "platform/core/run_time_error.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/graphics/graph.h"
#include "platform/screen/headless_display.h"
#include "shell/main_state.h"
#include "shell/recovery.h"
#include "toolkit/editor.h"
#include "toolkit/menu.h"

class RecoveryTest : public MainProgramTest {
 protected:
};

TEST(HexWord, FourUpperCaseDigits) {
  EXPECT_EQ("0000", platform::hexWord(0));
  EXPECT_EQ("00FF", platform::hexWord(255));
  EXPECT_EQ("ABCD", platform::hexWord(0xABCD));
  EXPECT_EQ("FFFF", platform::hexWord(0xFFFF));
}

TEST(ErrorMessages, TableAndUndefined) {
  struct Case {
    uint16_t code;
    const char* text;
  } cases[] = {{2, "File not found"},
               {5, "File access denied"},
               {100, "Disk read error"},
               {101, "Disk write error"},
               {106, "Invalid numeric format"},
               {152, "Drive not ready"},
               {206, "Floating pint underflow"},
               {0, "Undefined error"},
               {104, "Undefined error"},
               {999, "Undefined error"}};
  for (const Case& c : cases) EXPECT_EQ(c.text, platform::errorMessage(c.code)) << c.code;
}

TEST_F(RecoveryTest, ErrorInAModuleIsReportedThenTheModuleStartsAgain) {
  static int runs;
  runs = 0;
  moduleEntries().overview = [] {
    if (++runs == 1) platform::raiseRunTimeError(152);
  };
  m.key(13);  // enter the overview module
  m.pause([&] {
    // The red report window, waiting at " Press ENTER: ".
    EXPECT_EQ(0xD5, m.charAt(10, 8));
    EXPECT_EQ(0x4F, attr(10, 8));
    EXPECT_EQ(" A problem has developed.", at(11, 9, 25));
    EXPECT_EQ(" Address = ", at(11, 10, 11));
    EXPECT_EQ(':', m.charAt(26, 10));
    EXPECT_EQ(" Drive not ready.", at(11, 11, 17));
    EXPECT_EQ(" Code    = 152", at(11, 12, 14));
    EXPECT_EQ(std::string(59, ' '), at(11, 13, 59));
    EXPECT_EQ(" Press ENTER: ", at(11, 14, 14));
    EXPECT_EQ(1, m.bells());
  });
  m.keys("ab");
  m.key(13);
  runUntilIdle();
  EXPECT_EQ(2, runs);  // restarted, then back to a fresh main menu
  EXPECT_EQ(0, mainState().currentModule);
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_EQ(2, windowStack().windowDepth);
  EXPECT_EQ(1, mainState().menuSelection);
}

// Ctrl-C in a module's field: "Program terminated by user" reaches the
// screen and stays there for a second before the module starts again.
TEST_F(RecoveryTest, CtrlCMessageIsShownBeforeTheModuleStartsAgain) {
  static platform::HeadlessMachine* machine;
  static int runs;
  static std::string rowAtRestart;
  static int64_t sleptAtRestart;
  machine = &m;
  runs = 0;
  moduleEntries().overview = [] {
    if (++runs == 1) {
      std::string text;
      KeyCode last;
      editLine(text, 10, 5, 5, allowedCharacters(), fieldTerminators(), last);
    } else if (runs == 2) {
      rowAtRestart = machine->presentedRow(25);
      sleptAtRestart = machine->totalSleptMs();
    }
  };
  m.key(13);
  int64_t sleptAtCtrlC = 0;
  m.pause([&] { sleptAtCtrlC = m.totalSleptMs(); });
  m.key(3);
  runUntilIdle();
  ASSERT_EQ(2, runs);
  EXPECT_EQ("Program terminated by user" + std::string(54, ' '), rowAtRestart);
  EXPECT_GE(sleptAtRestart - sleptAtCtrlC, 1000);
}

TEST_F(RecoveryTest, AddressIsStableForTheSamePlace) {
  std::string first, second;
  for (std::string* seen : {&first, &second}) {
    try {
      platform::raiseRunTimeError(2);
    } catch (const platform::RunTimeError& e) {
      *seen = platform::hexWord(e.place.segment) + ":" + platform::hexWord(e.place.offset);
    }
  }
  EXPECT_EQ(first, second);
  EXPECT_NE("0000:0000", first);
}

TEST_F(RecoveryTest, PrinterFaultHasItsOwnShortMessage) {
  moduleEntries().overview = [] { platform::raiseRunTimeError(160); };
  m.key(13);
  runUntilIdle();
  EXPECT_EQ("     Printer off line. Press ENTER: ", at(11, 10, 36));
  EXPECT_EQ(std::string(59, ' '), at(11, 9, 59));
}

TEST_F(RecoveryTest, HaltRestartsTheRunningModule) {
  static int runs;
  runs = 0;
  moduleEntries().directory = [] {
    if (++runs == 1) throw platform::Halt{0};
  };
  m.extended(80);
  m.key(13);
  runUntilIdle();
  EXPECT_EQ(2, runs);
  EXPECT_EQ(0, m.bells());  // no report
  EXPECT_EQ(0, mainState().currentModule);
  EXPECT_FALSE(mainState().exitScreenShown);
}

TEST_F(RecoveryTest, AThousandErrorsDoNotGrowTheStack) {
  static int runs;
  static uintptr_t lowestFrame, highestFrame;
  runs = 0;
  moduleEntries().overview = [] {
    volatile int marker = 0;
    const uintptr_t here = reinterpret_cast<uintptr_t>(&marker);
    if (runs == 0) lowestFrame = highestFrame = here;
    lowestFrame = std::min(lowestFrame, here);
    highestFrame = std::max(highestFrame, here);
    ++runs;
    platform::raiseRunTimeError(101);
  };
  // Each time: enter the module, Enter at its report, Enter at the report of
  // its restart, which gives back the main menu.
  for (int i = 0; i < 500; ++i) m.keys("\r\r\r");
  m.key(27);
  m.key('Y');
  runUnderRecovery();
  EXPECT_EQ(1000, runs);
  // A recovery that ran each restart inside the one before would put the
  // module's frame deeper at every error: many kilobytes over the thousand.
  // Where nothing grows the frames may still differ by a few bytes, as the
  // compiler lays the first call out otherwise.
  EXPECT_LT(highestFrame - lowestFrame, 4096u);
  EXPECT_TRUE(mainState().exitScreenShown);
  EXPECT_EQ("Thank you for using \"PARVELLA\" ", at(18, 2, 31));
}

TEST_F(RecoveryTest, AModuleThatFailsAgainAtItsStartGivesBackTheMainMenu) {
  static int runs;
  runs = 0;
  moduleEntries().overview = [] {
    ++runs;
    platform::raiseRunTimeError(5);  // e.g. a database file that cannot be opened
  };
  m.key(13);  // enter the module: the first report
  m.key(13);  // Enter: the module starts again and fails the same way
  m.pause([&] { EXPECT_EQ(" File access denied.", at(11, 11, 20)); });
  m.key(13);  // Enter: back to the main menu, not a third start
  runUntilIdle();
  EXPECT_EQ(2, runs);
  EXPECT_EQ(0, mainState().currentModule);
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_EQ(0x10, m.charAt(26, 12));  // its entry still highlighted
}

TEST_F(RecoveryTest, AModuleThatReachedItsMenuIsRestartedEveryTime) {
  static int runs;
  runs = 0;
  moduleEntries().overview = [] {
    ++runs;
    MenuTable entries;
    entries[1] = " ONE";
    MenuDescription menu;
    menu.entries = &entries;
    menu.count = 1;
    int16_t selection = 1;
    bool leave = false;
    selectMenuItem(menu, selection, leave);  // the module's menu, then its work fails
    platform::raiseRunTimeError(101);
  };
  m.key(13);                                   // enter the module
  for (int i = 0; i < 3; ++i) m.keys("\r\r");  // Enter in its menu, Enter at the report
  runUntilIdle();
  EXPECT_EQ(4, runs);
  EXPECT_EQ(1, mainState().currentModule);
}

TEST_F(RecoveryTest, MemoryThatRunsOutIsAHeapOverflowError) {
  static int runs;
  runs = 0;
  moduleEntries().overview = [] {
    if (++runs == 1) throw std::bad_alloc();
  };
  m.key(13);
  m.pause([&] {
    EXPECT_EQ(" Heap overflow error.", at(11, 11, 21));
    EXPECT_EQ(" Code    = 203", at(11, 12, 14));
  });
  m.key(13);
  runUntilIdle();
  EXPECT_EQ(2, runs);
  EXPECT_EQ("Main Menu", at(34, 3, 9));
  EXPECT_FALSE(mainState().exitScreenShown);
}

// The program from its start: the title screen passed with a key.
class StartUpTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    graph::resetGraph();
    m.key(' ');
  }
  platform::HeadlessDisplay display;
};

// Memory runs out while the colour file is being read.
class ReadOutOfMemory : public platform::FaultInjectingFileSystem {
 public:
  using FaultInjectingFileSystem::FaultInjectingFileSystem;
  int read(int, void*, size_t, size_t&) override { throw std::bad_alloc(); }
};

TEST_F(StartUpTest, MemoryThatRunsOutBeforeRecoveryEndsWithTheReport) {
  std::ofstream("PARVELLA.CNF", std::ios::binary) << "Main Menu\r\n";
  std::unique_ptr<platform::FileSystem> real = platform::makePosixFileSystem();
  ReadOutOfMemory fs(*real);
  platform::ScopedServices use({.files = &fs});
  EXPECT_EQ(203, parvellaMain());
  const std::string row = m.row(1);
  EXPECT_EQ("Runtime error 203 at ", row.substr(0, 21));
  EXPECT_NE(std::string::npos, row.find(": Heap overflow error."));
}

// The colour file cannot be read from the disk.
TEST_F(StartUpTest, AnErrorBeforeRecoveryEndsTheProgramWithItsReport) {
  std::ofstream("PARVELLA.CNF", std::ios::binary) << "Main Menu\r\n15\r\n1\r\n";
  std::unique_ptr<platform::FileSystem> real = platform::makePosixFileSystem();
  platform::FaultInjectingFileSystem fs(*real);
  fs.failCall(1, EIO, "read");  // the first read of the program, the colour file's
  platform::ScopedServices use({.files = &fs});
  EXPECT_EQ(100, parvellaMain());
  const std::string row = m.row(1);
  EXPECT_EQ("Runtime error 100 at ", row.substr(0, 21));
  EXPECT_NE(std::string::npos, row.find(": Disk read error."));
}

// A colour file line that is not a whole number is reported by this text.
TEST(ErrorTable, UnreadableNumberHasItsMessage) { EXPECT_EQ("Invalid numeric format", platform::errorMessage(106)); }
