// The score browser: the newest round first, forward and back with wrap,
// change stored on leaving, delete stored at once, help, the notices.
#include <filesystem>

#include "handicap_fixture.h"

namespace {

using namespace hkeys;

// Runs the score browser against a real player file and checks both what the screen shows and what
// the file holds. A test first writes the file and starts as its player, then queues keys, clicks
// and pauses with checks, and only then calls browse(), which works through that script. The
// checks therefore run later than the lines around them suggest, and what they capture by
// reference must live until browse() returns. Leaving has to be queued too, normally as the last
// step.
class BrowserTest : public HandicapTest {
 protected:
  // The file name is the one derived from JOHN SMITH, so the rounds written here are those the
  // browser opens.
  void withRounds(const std::vector<ScoreRecord>& rounds) {
    writeBytes("JOHNSMIT.dat", playerFileOf(rounds));
    startAs("JOHN SMITH");
  }
  // Round i is dated Ri with score 80 + i and rating 72, so R3 has 83 and the differential 11.
  void withRounds(int n) {
    std::vector<ScoreRecord> rounds;
    for (int i = 1; i <= n; ++i) rounds.push_back(scoreRound("R" + std::to_string(i), 80 + i, 72));
    withRounds(rounds);
  }
  bool browse() { return runUntilIdle(browseScores); }
  // Eight columns are read, so a shorter date comes back filled up with blanks.
  std::string dateShown() const { return at(67, 6, 8); }
  // Esc asks whether to quit and y confirms. This only queues the two keys, so it must stand
  // before browse().
  void leave() { type({kEsc, 'y'}); }
};

TEST_F(BrowserTest, OpensOnTheNewestAndWrapsBothWays) {
  withRounds(3);
  m.pause([&] {
    EXPECT_EQ("R3      ", dateShown());
    EXPECT_EQ(" 83", at(39, 10, 3));
    EXPECT_EQ(" 72", at(39, 12, 3));
    EXPECT_EQ(" 11", at(39, 14, 3));
    const std::string commands = "       <D>el    <+>Forward    <->Back     <C>hange    <ESC> When Finished";
    EXPECT_EQ(commands, at(2, 25, static_cast<int>(commands.size())));
    EXPECT_EQ(0x0F, attr(2, 25));
  });
  // Forward from the newest, in slot 3, wraps to slot 1, and back from there returns to slot 3.
  m.key('+');
  m.pause([&] { EXPECT_EQ("R1      ", dateShown()); });
  m.key('-');
  m.pause([&] { EXPECT_EQ("R3      ", dateShown()); });
  m.key('-');
  m.pause([&] { EXPECT_EQ("R2      ", dateShown()); });
  type({kF2, kF3, 'x', kEnter});  // taken or ignored, nothing done
  m.pause([&] { EXPECT_EQ("R2      ", dateShown()); });
  leave();
  EXPECT_TRUE(browse());
  // The depth is 3 while a round is shown, as the click test checks, so 2 means that leaving has
  // closed what browsing opened.
  EXPECT_EQ(2, windowStack().windowDepth);
}

// A click on a command of the prompt line, from its "<" to its ">", types
// its key; the command is found on the line as drawn. Anywhere else a
// click does nothing.
TEST_F(BrowserTest, AClickOnACommandTypesIt) {
  // The cases form one sequence, each starting from the round the one before left: R3, R1, R3, R2,
  // R3. Changing their order changes the rounds expected.
  struct Case {
    const char* command;
    int cell;            // within the command, from its "<"
    const char* shown;   // the round shown after the click and what follows it
    const char* window;  // the question the click opens, if any, at (column, 11)
    int column;
  } cases[] = {
      {"<+>", 1, "R1      ", nullptr, 0},
      {"<->", 1, "R3      ", nullptr, 0},
      {"<->", 2, "R2      ", nullptr, 0},
      {"<+>", 0, "R3      ", nullptr, 0},
      {"<C>", 1, "R3      ", "Change? (Y/N) ", 21},
      {"<D>", 1, "R3      ", "Are you sure you want to delete this record? (Y/N) ", 11},
      {"<ESC>", 3, "R3      ", " Quit? (Y/N) ", 21},
  };
  withRounds(3);
  std::string line;
  // This first session only fetches the prompt line. The text is filled in when the pause runs, so
  // line may be searched only after browse() has returned.
  m.pause([&] { line = m.row(25); });
  leave();
  ASSERT_TRUE(browse());

  withRounds(3);
  for (const Case& c : cases) {
    const size_t at = line.find(c.command);
    ASSERT_NE(std::string::npos, at) << c.command;
    // find counts from 0 and click columns from 1. With "<+>" at index 17, cell 1 is the "+" in
    // column 19.
    m.click(static_cast<int>(at) + 1 + c.cell, 25);
    if (c.window) {
      // The case is captured by value, because the loop has moved on when the pause runs. The
      // local at hides the fixture's method, hence this->at.
      m.pause([this, c] {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(c.window, this->at(c.column, 11, static_cast<int>(std::strlen(c.window))));
      });
      // Refusing the question keeps the round and the session as they are for the next case.
      m.key('n');
    }
    m.pause([this, c] {
      SCOPED_TRACE(c.command);
      EXPECT_EQ(c.shown, dateShown());
      // A depth of 3 also proves that a question opened by the click is closed again.
      EXPECT_EQ(3, windowStack().windowDepth);
    });
  }
  // The blanks and names of the line, the form, the wheel.
  for (size_t i = 0; i < line.size(); i += line[i] == '<' ? line.find('>', i) - i + 1 : 1)
    if (line[i] != '<') m.click(static_cast<int>(i) + 1, 25);
  // A click on the score in the form must not start a change.
  m.click(39, 10);
  m.mouse({platform::MouseEvent::Kind::WheelDown, 18, 24});
  m.pause([this] {
    EXPECT_EQ("R3      ", dateShown());
    EXPECT_EQ(3, windowStack().windowDepth);
  });
  leave();
  EXPECT_TRUE(browse());
  // Nothing may be left of the script, and the clicks that do nothing must not ring either.
  EXPECT_EQ(0u, m.scriptLeft());
  EXPECT_EQ(0, m.bells());
}

// A number wider than the four columns from where it stands to the end of
// its area (a stored 5-digit score, the differential -1098 of score -99 and
// rating 999) shows as "****"; nothing is written past the area, and the
// next round shown leaves no digit of it behind.
TEST_F(BrowserTest, AValueTooWideShowsAsStarsAndLeavesNothingBehind) {
  // R3 has the differential 12345 - 72 = 12273, five digits. R2 has -99 - 999 = -1098, five
  // characters with the sign, while its score still fits.
  withRounds({scoreRound("R1", 87, 72), scoreRound("R2", -99, 999), scoreRound("R3", 12345, 72)});
  // The areas end at column 42. Column 43 must be blank and have the colour of its neighbour in
  // column 44, which shows that the field's colour did not spill over either.
  const auto nothingPastTheAreas = [&] {
    for (int row : {10, 12, 14}) {
      EXPECT_EQ(' ', m.charAt(43, row)) << row;
      EXPECT_EQ(m.attrAt(44, row), m.attrAt(43, row)) << row << ": as the form beside it";
      EXPECT_EQ(31, m.attrAt(42, row)) << row;  // white on blue
    }
  };
  m.pause([&] {
    EXPECT_EQ("R3      ", dateShown());
    // The reading starts one column before the area, so the blank in front shows that the stars do
    // not begin too early.
    EXPECT_EQ(" ****", at(38, 10, 5));
    EXPECT_EQ("  72 ", at(38, 12, 5));
    EXPECT_EQ(" ****", at(38, 14, 5));
    nothingPastTheAreas();
  });
  m.key('-');
  m.pause([&] {
    // The blank after -99 is the column where the fourth star stood before.
    EXPECT_EQ(" -99 ", at(38, 10, 5));
    EXPECT_EQ(" 999 ", at(38, 12, 5));
    EXPECT_EQ(" ****", at(38, 14, 5));
    nothingPastTheAreas();
  });
  m.key('-');
  m.pause([&] {
    EXPECT_EQ("  87 ", at(38, 10, 5));
    EXPECT_EQ("  15 ", at(38, 14, 5));
    nothingPastTheAreas();
  });
  leave();
  ASSERT_TRUE(browse());
  EXPECT_EQ(12345, reinterpret_cast<const ScoreRecord*>(slotBytes(fileBytes("JOHNSMIT.dat"), 3).data())->score.get())
      << "the stored value stays";
}

TEST_F(BrowserTest, TheNewestOfAWrappedRingIsBeforeNextSlot) {
  std::vector<ScoreRecord> rounds;
  for (int i = 1; i <= 20; ++i) rounds.push_back(scoreRound("R" + std::to_string(i), 80, 72));
  writeBytes("JOHNSMIT.dat", playerFile(rounds, RingHeader{6, 20, 21}));
  startAs("JOHN SMITH");
  // nextSlot 6 means that slot 5 was written last, although slot 20 is the last slot in the file.
  m.pause([&] { EXPECT_EQ("R5      ", dateShown()); });
  leave();
  EXPECT_TRUE(browse());
}

TEST_F(BrowserTest, ChangeShowsTheDifferentialAtOnceAndIsStoredOnlyOnLeaving) {
  withRounds({scoreRound("92/05/01", 90, 72)});
  // Taken before the browser runs, as the yardstick for the checks that nothing has been written
  // yet.
  const std::string before = fileBytes("JOHNSMIT.dat");
  type({'c', 'x'});  // x: ignored by the question
  m.pause([&] { EXPECT_EQ("Change? (Y/N) ", at(21, 11, 14)); });
  m.key('y');
  // Enter passes over the date unchanged, so the 85 goes into the score and replaces the 90.
  m.key(kEnter);
  m.keys("85");
  m.key(kEnter);
  // 85 - 72 = 13: the differential follows as soon as the score is entered, before the change is
  // ended.
  m.pause([&] { EXPECT_EQ(" 13", at(39, 14, 3)); });
  m.key(kCtrlQ);  // ends the change, keeping it
  m.pause([&] { EXPECT_EQ(before, fileBytes("JOHNSMIT.dat")) << "nothing written before leaving"; });
  // Refusing to quit neither stores the change nor drops it: the file is still the old one, the
  // screen shows 85.
  type({kEsc, 'n'});
  m.pause([&] {
    EXPECT_EQ(before, fileBytes("JOHNSMIT.dat"));
    EXPECT_EQ(" 85", at(39, 10, 3));
  });
  leave();
  ASSERT_TRUE(browse());
  const std::string after = fileBytes("JOHNSMIT.dat");
  EXPECT_EQ(recordBytes(scoreRound("92/05/01", 85, 72)), slotBytes(after, 1));
  // Slot 1 takes bytes 15 to 29, so everything from byte 30 on, the header included, must be
  // untouched.
  EXPECT_EQ(before.substr(30), after.substr(30)) << "the rest as it was";
}

TEST_F(BrowserTest, DeleteIsStoredAtOnceWithTheCompactedRounds) {
  withRounds(5);
  // The browser opens on R5; the first step wraps to R1, the second reaches R2.
  m.key('+');
  m.key('+');  // slot 2
  m.key('d');
  m.key(kEnter);  // rings
  m.pause([&] { EXPECT_EQ("Are you sure you want to delete this record? (Y/N) ", at(11, 11, 51)); });
  m.key('y');
  m.pause([&] {
    // The single bell is the Enter, which the question does not take as an answer.
    EXPECT_EQ(1, m.bells());
    EXPECT_EQ("R1      ", dateShown());
    // Slots and header together: a program ended here keeps four rounds.
    const std::string file = fileBytes("JOHNSMIT.dat");
    EXPECT_EQ((RingHeader{5, 5, 5}), headerOf(file));
    // R3 has moved up from slot 3 to slot 2, and slot 5, given up by the move, is empty on disk
    // too.
    EXPECT_EQ(recordBytes(scoreRound("R3", 83, 72)), slotBytes(file, 2));
    EXPECT_EQ(recordBytes(scoreRound("R5", 85, 72)), slotBytes(file, 4));
    EXPECT_EQ(recordBytes(emptyScoreRecord()), slotBytes(file, 5));
  });
  // Back from slot 1 must wrap to slot 4, the new last round, and not to the emptied slot 5.
  m.key('-');
  m.pause([&] { EXPECT_EQ("R5      ", dateShown()) << "four rounds left"; });
  leave();
  ASSERT_TRUE(browse());
  EXPECT_EQ(playerFileOf({scoreRound("R1", 81, 72), scoreRound("R3", 83, 72), scoreRound("R4", 84, 72),
                          scoreRound("R5", 85, 72)}),
            fileBytes("JOHNSMIT.dat"));
}

TEST_F(BrowserTest, AChangeWaitsForLeavingEvenWhenADeletionFollows) {
  withRounds(3);
  type({'C', 'Y'});
  m.keys("CHANGED");
  // Esc ends the change and keeps it, "-" goes from slot 3 to slot 2, and D with Y deletes that
  // one.
  type({kEsc, '-', 'D', 'Y'});  // change slot 3, delete slot 2
  m.pause([&] {
    const std::string file = fileBytes("JOHNSMIT.dat");
    // The deletion writes R3 as it was stored, moved to slot 2. The new date is still held back
    // and must follow its round to the new slot when the player leaves.
    EXPECT_EQ(recordBytes(scoreRound("R3", 83, 72)), slotBytes(file, 2)) << "the stored round, unchanged";
    EXPECT_EQ((RingHeader{3, 3, 3}), headerOf(file));
  });
  leave();
  ASSERT_TRUE(browse());
  // Byte 30 is the start of slot 2. The pointer leads into a temporary string, so the date has to
  // be read within this same statement.
  EXPECT_EQ("CHANGED",
            reinterpret_cast<const ScoreRecord*>(fileBytes("JOHNSMIT.dat").substr(30, 15).data())->roundDate.str());
}

TEST_F(BrowserTest, DeletingTheLastRoundShowsTheNoticeAndEmptiesTheFile) {
  withRounds(1);
  type({'D', 'Y'});
  m.pause([&] {
    EXPECT_EQ("SORRY, YOU HAVE DELETED THE LAST AVALABLE RECORD", at(16, 11, 48));
    EXPECT_EQ("A score must be entered before you can use this", at(16, 13, 47));
    EXPECT_EQ("option. Please goto ADD A NEW SCORE TO LIST", at(16, 14, 43));
    EXPECT_EQ("before attempting to EDIT and/or VIEW A SCORE", at(16, 15, 45));
    EXPECT_EQ("Press Any Key....", at(31, 17, 17));
    EXPECT_EQ(0x4F, attr(10, 10)) << "white frame on red";
    EXPECT_EQ(' ', m.charAt(5, 5)) << "the screen behind is black";
  });
  m.key(' ');
  ASSERT_TRUE(browse());
  // The file must equal one written for no rounds at all, not merely have a header that says so.
  EXPECT_EQ(playerFileOf({}), fileBytes("JOHNSMIT.dat"));
  EXPECT_EQ(2, windowStack().windowDepth);
}

TEST_F(BrowserTest, NoRoundStoredShowsTheNoticeAndNothingElse) {
  withRounds(0);
  m.pause([&] {
    EXPECT_EQ("AN ERROR HAS OCCURRED", at(30, 11, 21));
    EXPECT_EQ("before attempting to EDIT and/or VIEW A SCORE", at(16, 15, 45));
  });
  m.key(' ');
  const std::string before = fileBytes("JOHNSMIT.dat");
  ASSERT_TRUE(browse());
  EXPECT_EQ(before, fileBytes("JOHNSMIT.dat"));
  EXPECT_EQ(1, m.bells());
}

TEST_F(BrowserTest, HelpFromLine49ByF1OrSemicolon) {
  std::string help;
  for (int line = 1; line <= 60; ++line) {
    std::string text = "LINE " + std::to_string(line);
    std::string record(66, '\0');
    record[0] = static_cast<char>(text.size());
    record.replace(1, text.size(), text);
    help += record;
  }
  writeBytes("PARVELLH.hlp", help);
  withRounds(2);
  // The cast gives both values the same type, which a braced list in a range for needs.
  for (int key : {kF1, static_cast<int>(';')}) {
    type({key});
    m.pause([&] { EXPECT_EQ("LINE 49", at(8, 7, 7)); });
    m.key(27);
    // Closing the help must return to the round that was shown before, for both keys.
    m.pause([&] { EXPECT_EQ("R2      ", dateShown()); });
  }
  leave();
  EXPECT_TRUE(browse());
}

// The issue's rule for a wrapped ring, through the browser and two more
// rounds added.
TEST_F(BrowserTest, DeletionFromAWrappedRingThenTwoRoundsAdded) {
  std::vector<ScoreRecord> rounds;
  for (int slot = 1; slot <= 20; ++slot) {
    const int age = slot >= 6 ? slot - 5 : slot + 15;  // slot 6 holds the oldest
    rounds.push_back(scoreRound("A" + std::to_string(age), 80 + age, 72));
  }
  writeBytes("JOHNSMIT.dat", playerFile(rounds, RingHeader{6, 20, 21}));
  startAs("JOHN SMITH");
  // The browser opens on slot 5, age 20, so one step back is slot 4.
  type({'-', 'D', 'Y'});  // slot 4, age 19
  leave();
  ASSERT_TRUE(browse());
  std::string file = fileBytes("JOHNSMIT.dat");
  EXPECT_EQ((RingHeader{20, 19, 20}), headerOf(file));
  for (int slot = 1; slot <= 19; ++slot) {
    // With age 19 gone, slots 1 to 18 hold the ages 1 to 18 and the newest, age 20, closes up into
    // slot 19.
    const int age = slot <= 18 ? slot : 20;
    EXPECT_EQ(recordBytes(scoreRound("A" + std::to_string(age), 80 + age, 72)), slotBytes(file, slot)) << slot;
  }
  // These keys are for addScores and are queued only now that browsing has ended. After the first
  // round y goes on to another, after the second n stops.
  m.keys("A21");
  type({kEsc, 'y'});
  m.keys("A22");
  type({kEsc, 'n'});
  ASSERT_TRUE(runUntilIdle(addScores));
  file = fileBytes("JOHNSMIT.dat");
  // The header goes from 20, 19, 20 to 1, 20, 21 with A21 and to 2, 20, 21 with A22.
  EXPECT_EQ((RingHeader{2, 20, 21}), headerOf(file));
  EXPECT_EQ("A21", reinterpret_cast<const ScoreRecord*>(slotBytes(file, 20).data())->roundDate.str())
      << "the free slot first";
  EXPECT_EQ("A22", reinterpret_cast<const ScoreRecord*>(slotBytes(file, 1).data())->roundDate.str())
      << "then the oldest";
  // Slot 2 still holds age 2, now the oldest round and the next to be replaced.
  EXPECT_EQ("A2", reinterpret_cast<const ScoreRecord*>(slotBytes(file, 2).data())->roundDate.str());
}

}  // namespace
