// The calculation screen: the differentials used at their rows, the note
// for fewer than 5 rounds, the handicap, "sort.dat" made and erased, and
// its failures.
#include <cerrno>
#include <filesystem>

#include "handicap_fixture.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/machine/machine.h"

namespace {

using namespace hkeys;

// Each test writes a player's file from a plain list of differentials, identifies that player, and
// queues checks and keys on the scripted machine before running the calculation. Checks given to
// pause therefore run in the middle of the run, on the screen that waits for the key queued after
// them. The derived fixture swaps in a file system that fails a chosen call, to show that errors
// leave the player's file unchanged. All tests share the module's global state and the scratch
// directory, so the file has to exist before the player is identified.
class CalculationTest : public HandicapTest {
 protected:
  // Every round has rating 72 and score 72 + d, so its differential is d: -3 becomes a score of
  // 69. The dates "D1", "D2" and so on number the rounds, which lets a test see which one was
  // picked. At most 20 rounds fit, because record 21 holds the header.
  void withDifferentials(const std::vector<int>& differentials) {
    std::vector<ScoreRecord> rounds;
    for (size_t i = 0; i < differentials.size(); ++i)
      rounds.push_back(scoreRound("D" + std::to_string(i + 1), 72 + differentials[i], 72));
    writeBytes("JOHNSMIT.dat", playerFileOf(rounds));
    startAs("JOHN SMITH");
  }
  bool calculate() { return runUntilIdle(calculateHandicap); }
};

TEST_F(CalculationTest, FiveRoundsTheLowestOfTwoEqualAndHandicap12) {
  withDifferentials({18, 12, 25, 12, 30});
  const std::string before = fileBytes("JOHNSMIT.dat");
  m.pause([&] {
    EXPECT_EQ("Handicap Calculation For: JOHN SMITH", at(22, 2, 36));
    EXPECT_EQ(0x0A, attr(2, 4));
    EXPECT_EQ("These Differentials were relevant in calculating your HANDICAP:", at(9, 5, 63));
    EXPECT_EQ("DIFFERENTIAL   DATE OF ROUND", at(27, 8, 28));
    // The rule starts at column 26, so its junction falls on column 26 + 14 = 40, right above the
    // vertical bar checked at column 40 below.
    EXPECT_EQ(std::string(14, '\xC4') + '\xC2' + std::string(15, '\xC4'), at(26, 9, 30));
    EXPECT_EQ(0x0F, attr(26, 9));
    EXPECT_EQ("1.)        12", at(21, 10, 13));
    EXPECT_EQ("\xB3    D2    ", at(40, 10, 11)) << "the first of the two 12s";
    EXPECT_EQ(std::string(20, ' '), at(21, 11, 20)) << "b is 1";
    // 96 % of 12 is 11.52, shown rounded; cutting off the fraction would give 11.
    EXPECT_EQ("Your Handicap is : 12", at(29, 22, 21));
    EXPECT_EQ(0x1A, attr(29, 22));
    EXPECT_EQ("Press Any Key When Done....", at(27, 25, 27));
    EXPECT_EQ(0x0F, attr(27, 25));
    EXPECT_NE("Please Note:", at(34, 13, 12));
    EXPECT_FALSE(std::filesystem::exists("sort.dat")) << "erased before the result is shown";
  });
  m.key(' ');
  EXPECT_TRUE(calculate());
  EXPECT_EQ(before, fileBytes("JOHNSMIT.dat"));
  EXPECT_EQ(2, windowStack().windowDepth);
  EXPECT_EQ("Handicap For: JOHN SMITH", handicapState().colors.screenTitle) << "the menu keeps its title";
}

TEST_F(CalculationTest, FewerThanFiveRoundsShowTheNoteFirst) {
  withDifferentials({-3, 4, 7, 9});
  m.pause([&] {
    EXPECT_EQ(" Please Note:", at(33, 13, 13));
    // The high digit is the background and the low one the text: 2 and 4 are red on green.
    EXPECT_EQ(0x24, attr(33, 13));
    EXPECT_EQ(" Your Handicap is based on less than", at(21, 15, 36));
    EXPECT_EQ(" the required minimun of 5 rounds.", at(21, 16, 34));
    EXPECT_EQ("Press Any Key....", at(31, 18, 17));
    EXPECT_EQ(0x21, attr(31, 18));
    EXPECT_EQ(0x21, attr(18, 12)) << "blue frame on green";
  });
  // This key dismisses the note; the next pause then sees the result screen.
  m.key(' ');
  m.pause([&] { EXPECT_EQ("Your Handicap is : -1", at(29, 22, 21)) << "-300 / 100 * 0.96"; });
  m.key(' ');
  EXPECT_TRUE(calculate());
}

TEST_F(CalculationTest, TwentyRoundsListTheTenLowestTheTenthFromColumn20) {
  // The low values sit in the even rounds, D2 = 1 up to D20 = 10, so taking rounds in file order
  // would give a wrong list.
  withDifferentials({30, 1, 29, 2, 28, 3, 27, 4, 26, 5, 25, 6, 24, 7, 23, 8, 22, 9, 21, 10});
  m.pause([&] {
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(std::to_string(i) + ".)        " + std::to_string(i), at(21, 9 + i, 12));
    // Starting one column further left keeps the dots in column 22 and the differentials from
    // column 32, as in the rows above.
    EXPECT_EQ("10.)        10", at(20, 19, 14));
    EXPECT_EQ("\xB3    D20    ", at(40, 19, 12));
    EXPECT_EQ(std::string(20, ' '), at(20, 20, 20));
    EXPECT_EQ("Your Handicap is : 5", at(29, 22, 20)) << "55 / 10 = 5.5, 96 % is 5.28";
  });
  m.key(' ');
  EXPECT_TRUE(calculate());
}

TEST_F(CalculationTest, NineteenRoundsUseNine) {
  std::vector<int> d(19, 40);
  // Indexes 0, 2, ... 16 get the nine 10s. Were a tenth differential used, a 40 would come in: 130
  // / 10 = 13, 96 % of which is 12.48, not the 9.6 that shows as 10.
  for (int i = 0; i < 9; ++i) d[static_cast<size_t>(2 * i)] = 10;
  withDifferentials(d);
  m.pause([&] {
    EXPECT_EQ("9.)        10", at(21, 18, 13));
    EXPECT_EQ(std::string(14, ' '), at(20, 19, 14));
    EXPECT_EQ("Your Handicap is : 10", at(29, 22, 21));
  });
  m.key(' ');
  EXPECT_TRUE(calculate());
}

TEST_F(CalculationTest, NoRoundShowsTheNoticeForTheCalculation) {
  withDifferentials({});
  m.pause([&] {
    EXPECT_EQ("AN ERROR HAS OCCURRED", at(30, 11, 21));
    EXPECT_EQ("before attempting to CALCULATE YOUR HANDICAP.", at(16, 15, 45));
  });
  m.key(' ');
  EXPECT_TRUE(calculate());
  EXPECT_FALSE(std::filesystem::exists("sort.dat"));
}

// The file system of the test, failing one call as a read-only or full disk would.
class FailingDiskTest : public CalculationTest {
 protected:
  // The real services come back first, because the base class still closes the player's file and
  // the injected file system dies with this object.
  void TearDown() override {
    stopFailing();
    CalculationTest::TearDown();
  }
  // Call it after the set-up, whose own file calls would otherwise meet the fault, and call
  // stopFailing before using it again, or the saved services would be the failing ones.
  void failNext(const char* call, int err) {
    faults.failCall(1, err, call);
    saved = platform::replaceServices({.files = &faults});
    failing = true;
  }
  // The flag makes a second call harmless, so a test may stop the fault early and TearDown can
  // still call this.
  void stopFailing() {
    if (failing) platform::restoreServices(saved);
    failing = false;
  }
  platform::FaultInjectingFileSystem faults{platform::realFileSystem()};
  platform::Services saved;
  bool failing = false;
};

TEST_F(FailingDiskTest, SortFileThatCannotBeReplacedOrWrittenIsARunTimeError) {
  withDifferentials({5, 6});
  const std::string before = fileBytes("JOHNSMIT.dat");
  struct Case {
    const char* call;
    int err;
    uint16_t code;
  } cases[] = {{"open", EACCES, 5}, {"write", ENOSPC, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    failNext(c.call, c.err);
    try {
      // No keys are queued, so the error has to come before the screen first waits for one.
      calculateHandicap();
      ADD_FAILURE() << "no run-time error";
    } catch (const platform::RunTimeError& e) {
      EXPECT_EQ(c.code, e.code);
    }
    stopFailing();
    // The exception may leave windows open; the next case starts from a fresh stack.
    initWindowStack();
    EXPECT_EQ(before, fileBytes("JOHNSMIT.dat"));
    EXPECT_FALSE(std::filesystem::exists("sort.dat")) << "a calculation that failed leaves no sort file";
  }
}

// A "sort.dat" left as a link to another file (here the player's own) is
// removed, not written through: the file it led to stays as it was.
TEST_F(CalculationTest, ASortFileLeftAsALinkIsNotWrittenThrough) {
  withDifferentials({5, 6});
  const std::string before = fileBytes("JOHNSMIT.dat");
  std::filesystem::create_symlink("JOHNSMIT.dat", "sort.dat");
  m.key(' ');  // the note on fewer than 5 rounds
  m.key(' ');
  EXPECT_TRUE(calculate());
  EXPECT_EQ(before, fileBytes("JOHNSMIT.dat"));
  // symlink_status looks at the link itself, so even a link leading nowhere would count as left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("sort.dat")));
}

TEST_F(FailingDiskTest, FullDiskWhileARoundIsStoredLeavesTheFileAsItWas) {
  withDifferentials({5, 6});
  const std::string before = fileBytes("JOHNSMIT.dat");
  m.keys("92/06/01");
  // The keys so far are only queued; the fault is armed before addScores runs and meets the write
  // that Esc sets off.
  failNext("write", ENOSPC);
  m.key(kEsc);
  try {
    runUntilIdle(addScores);
    ADD_FAILURE() << "no run-time error";
  } catch (const platform::RunTimeError& e) {
    EXPECT_EQ(101, e.code);
  }
  EXPECT_EQ(before, fileBytes("JOHNSMIT.dat"));
}

TEST_F(CalculationTest, ShortOrDamagedPlayerFileIsARunTimeError) {
  withDifferentials({5, 6});
  closePlayerFile();
  const std::string good = fileBytes("JOHNSMIT.dat");
  // The whole file is 22 records of 15 bytes, 330 in all. Two rounds call for the header {3, 3,
  // 3}, and the last two cases each change one number of it.
  struct Case {
    const char* what;
    std::string bytes;
    uint16_t code;
  } cases[] = {
      {"shorter than 330 bytes", good.substr(0, 329), 100},
      {"nextRound21 beyond 21", playerFile({}, RingHeader{1, 1, 30}), 6},
      {"nextSlot 0", playerFile({}, RingHeader{0, 3, 3}), 6},
      // The next round would go to slot 10, which nothing reads, and slot 3
      // would count as a round of differential 0.
      {"two rounds with the next slot 10",
       playerFile({scoreRound("A", 80, 72), scoreRound("B", 90, 72)}, RingHeader{10, 3, 3}), 6},
      {"two rounds with nextRound20 5",
       playerFile({scoreRound("A", 80, 72), scoreRound("B", 90, 72)}, RingHeader{3, 5, 3}), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes("JOHNSMIT.dat", c.bytes);
    // Opening stands outside the try block: a damaged file still opens, and each operation must
    // find the damage itself.
    openPlayerFile();
    for (void (*operation)() : {calculateHandicap, browseScores, addScores}) {
      try {
        operation();
        ADD_FAILURE() << "no run-time error";
      } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(c.code, e.code);
      }
      initWindowStack();
    }
    closePlayerFile();
    // This matters most for addScores, which must refuse the file before storing anything.
    EXPECT_EQ(c.bytes, fileBytes("JOHNSMIT.dat"));
  }
}

}  // namespace
