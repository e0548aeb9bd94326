// The score form and entering rounds: the cells of the form, the ring of
// fields, storing with Esc, abandoning with Ctrl-Q, and the ring of 20 slots.
#include "handicap_fixture.h"

namespace {

using namespace hkeys;

// Each test queues its keys and screen checks first and only then calls add(), which plays them
// against addScores.
class ScoreEntryTest : public HandicapTest {
 protected:
  // Writes n rounds, R1 with score 81 up to Rn with 80 + n, all at par 72, and opens them by
  // entering the name that maps to that file.
  void withRounds(int n) {
    std::vector<ScoreRecord> rounds;
    for (int i = 1; i <= n; ++i) rounds.push_back(scoreRound("R" + std::to_string(i), 80 + i, 72));
    writeBytes("JOHNSMIT.dat", playerFileOf(rounds));
    startAs("JOHN SMITH");
  }
  bool add() { return runUntilIdle(addScores); }
};

TEST_F(ScoreEntryTest, FormAtItsCellsWithThePromptLine) {
  withRounds(0);
  m.pause([&] {
    EXPECT_EQ("Handicap For: JOHN SMITH", at(28, 2, 24)) << "centred: (79 - 24) div 2 + 1";
    EXPECT_EQ(std::string(77, '\xCD'), at(2, 4, 77));
    EXPECT_EQ(0x0A, attr(2, 4));
    EXPECT_EQ(0x0A, attr(78, 24));
    EXPECT_EQ("Date of This Round:", at(48, 6, 19));
    EXPECT_EQ("YY/MM/DD", at(67, 5, 8));
    EXPECT_EQ("Score of This Round :", at(16, 10, 21));
    EXPECT_EQ("Course Rating (PAR) :", at(16, 12, 21));
    EXPECT_EQ("Your Differential is:", at(16, 14, 21));
    // Eight cells, 67 to 74, one for each character of YY/MM/DD; 31 is 0x1F, white on blue.
    for (int column = 67; column <= 74; ++column) EXPECT_EQ(31, attr(column, 6));
    for (int row : {10, 12, 14})
      for (int column = 38; column <= 42; ++column) EXPECT_EQ(31, attr(column, row)) << column << "," << row;
    // One column past the five-cell field, so a field drawn too wide fails here.
    EXPECT_NE(31, attr(43, 10));
    EXPECT_EQ("Press <ESC> When Finished        Press <CTRL Q> to Abort This Entry", at(8, 25, 67));
    EXPECT_EQ(0x0F, attr(8, 25));
  });
  // Ctrl-Q leaves without the question about another record, so one key ends the run.
  type({kCtrlQ});
  EXPECT_TRUE(add());
  EXPECT_EQ(2, windowStack().windowDepth) << "back on the menu screen";
}

TEST_F(ScoreEntryTest, DifferentialFollowsEveryFieldAndTheRoundIsStoredWithEsc) {
  withRounds(0);
  m.keys("92/05/17");
  m.key(kEnter);
  m.keys("87");
  m.key(kTab);
  m.keys("72");
  m.pause([&] { EXPECT_EQ(" 87", at(39, 10, 3)); });
  // Enter, Tab and Down each move forward; from the rating, the last field, Down wraps to the date
  // and the differential shows 87 - 72 = 15.
  type({kDown});
  m.pause([&] {
    EXPECT_EQ(" 15", at(39, 14, 3));
    EXPECT_EQ("92/05/17", at(67, 6, 8)) << "back on the date";
    EXPECT_EQ(0x1F, attr(67, 6));
  });
  type({kUp});  // from the date to the rating
  // Typing replaces the 72 already in the field, giving 87 - 89 = -2.
  m.keys("89");
  m.key(kEnter);
  m.pause([&] { EXPECT_EQ(" -2", at(39, 14, 3)); });
  m.key(kEsc);
  m.pause([&] {
    EXPECT_EQ("Add another record? (Y/N) ", at(21, 14, 26));
    const std::string file = fileBytes("JOHNSMIT.dat");
    EXPECT_EQ(recordBytes(scoreRound("92/05/17", 87, 89)), slotBytes(file, 1)) << "in the file before the question";
    EXPECT_EQ((RingHeader{2, 2, 2}), headerOf(file));
  });
  m.key('x');  // ignored
  m.key('n');
  EXPECT_TRUE(add());
  EXPECT_EQ(0, m.bells());
}

TEST_F(ScoreEntryTest, EscOnAnUntouchedFormStoresAnEmptyRoundAndYAddsAnother) {
  withRounds(2);
  type({kEsc, 'y'});
  m.pause([&] { EXPECT_EQ("        ", at(67, 6, 8)) << "a fresh form"; });
  type({kCtrlQ});
  EXPECT_TRUE(add());
  const std::string file = fileBytes("JOHNSMIT.dat");
  // The two rounds fill slots 1 and 2, so the untouched form lands in slot 3 as 15 zero bytes.
  EXPECT_EQ(std::string(15, '\0'), slotBytes(file, 3));
  EXPECT_EQ((RingHeader{4, 4, 4}), headerOf(file));
}

TEST_F(ScoreEntryTest, CtrlQInAnyFieldStoresNothingAndAsksNothing) {
  for (int fieldsBefore : {0, 1, 2}) {
    SCOPED_TRACE(fieldsBefore);
    withRounds(3);
    const std::string before = fileBytes("JOHNSMIT.dat");
    m.keys("9");
    // No Enter leaves the cursor in the date, one moves it to the score, two to the rating.
    for (int i = 0; i < fieldsBefore; ++i) m.key(kEnter);
    m.keys("1");
    m.key(kCtrlQ);
    EXPECT_TRUE(add());
    EXPECT_EQ(before, fileBytes("JOHNSMIT.dat"));
    // The open file is locked, so it must be closed before the next pass writes and opens it
    // again.
    closePlayerFile();
  }
}

TEST_F(ScoreEntryTest, TheNineteenthAndTheTwentyFirstRound) {
  withRounds(18);
  type({kEsc, 'n'});
  ASSERT_TRUE(add());
  EXPECT_EQ((RingHeader{20, 20, 20}), headerOf(fileBytes("JOHNSMIT.dat")));
  // This Esc stores an empty 20th round in the last slot; the next form is the 21st.
  type({kEsc, 'y'});
  // No Enter follows, so Esc must also take the text of the field still being edited.
  m.keys("21ST");
  type({kEsc, 'n'});
  ASSERT_TRUE(add());
  const std::string file = fileBytes("JOHNSMIT.dat");
  // The 21st round went into slot 1, so the first number is 2, the slot after it.
  EXPECT_EQ((RingHeader{2, 20, 21}), headerOf(file));
  EXPECT_EQ("21ST", ScoreRecord(reinterpret_cast<const ScoreRecord&>(*slotBytes(file, 1).data())).roundDate.str())
      << "the oldest round is replaced";
  // 22 records of 15 bytes, the size of a new player's file: replacing a round does not lengthen
  // it.
  EXPECT_EQ(330u, file.size());
}

// Every add changes the slot nextSlot and the header's numbers and no other
// byte (slot 0, the header's first 9 bytes and records after the header
// stay), whether the ring is full or not; the file is replaced whole, and
// the module goes on with the new file, locked from before it took the
// name, so another copy of the program is refused it.
TEST_F(ScoreEntryTest, AnAddReplacesTheFileWholeAndKeepsItLocked) {
  struct Case {
    const char* what;
    int rounds;
    RingHeader header;
  } cases[] = {
      {"no round yet", 0, {1, 1, 1}},   {"the nineteenth", 18, {19, 19, 19}},    {"the twentieth", 19, {20, 20, 20}},
      {"a full ring", 20, {1, 20, 21}}, {"a full ring turned", 20, {7, 20, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ScoreRecord> rounds;
    for (int i = 1; i <= c.rounds; ++i) rounds.push_back(scoreRound("R" + std::to_string(i), 80 + i, 72));
    std::string before = playerFile(rounds, c.header);
    before.replace(0, 15, std::string(15, 'Z'));             // slot 0, never read
    before.replace(21 * 15, 9, "\x04KEEP\x01\x02\x03\x04");  // the header's text
    before += std::string(15, 'T');                          // a record after the header
    writeBytes("JOHNSMIT.dat", before);
    startAs("JOHN SMITH");
    m.keys("NEW");
    type({kEsc});
    // At the question the new round is in place; the module holds the new file.
    int lockCode = 0;
    m.pause([&] { lockCode = lockCodeOf("JOHNSMIT.dat"); });
    type({'n'});
    ASSERT_TRUE(add());
    EXPECT_EQ(5, lockCode) << "another copy is refused the new file";

    std::string expected = before;
    ScoreRecord round = scoreRound("NEW", 0, 0);
    expected.replace(15 * static_cast<size_t>(c.header.nextSlot), 15, recordBytes(round));
    const RingHeader after = afterAddingRound(c.header);
    for (auto [offset, value] : {std::pair{9, after.nextSlot}, {11, after.nextRound20}, {13, after.nextRound21}}) {
      expected[21 * 15 + static_cast<size_t>(offset)] = static_cast<char>(value & 0xFF);
      expected[21 * 15 + static_cast<size_t>(offset) + 1] = static_cast<char>(value >> 8);
    }
    EXPECT_EQ(expected, fileBytes("JOHNSMIT.dat"));
    EXPECT_FALSE(std::filesystem::exists("JOHNSMIT.$$$"));
    closePlayerFile();
  }
}

}  // namespace
