// The player file's layout, its name rule, the ring of 20 slots with its
// header, and compaction after a deletion.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formats/player_file.h"

namespace {

// Checks the bytes of a player file, the file name derived from a player's name, and the ring of
// 20 score slots with its three-number header. The helpers build a table whose scores identify the
// rounds. The ring and deletion tests then change the table in place, take the new header from the
// result and read the scores back to see which round went where. Slots are numbered from 1, so
// slot k of a file begins at byte 15 * k and the header follows slot 20 as number 21.
ScoreRecord round(const std::string& date, int score, int rating) { return scoreRecordOf(date, score, rating); }

// Rounds 1..n told apart by their score: slot k holds score 70 + k.
ScoreTable tableOf(int n) {
  // The loop fills slots 1 to 20 only; index 0 of the table is left as it was constructed.
  ScoreTable t;
  for (int slot = 1; slot <= kRingSlots; ++slot)
    t[slot] = slot <= n ? round("92/05/" + std::to_string(slot), 70 + slot, 72) : emptyScoreRecord();
  return t;
}

// A 0 stands for an empty slot. It cannot be mistaken for a round of tableOf, whose scores start
// at 71. A round dated with one blank would also read as 0, since isEmptySlot goes by the date
// alone.
std::vector<int> scores(const ScoreTable& t) {
  std::vector<int> out;
  for (int slot = 1; slot <= kRingSlots; ++slot) out.push_back(isEmptySlot(t[slot]) ? 0 : t[slot].score.get());
  return out;
}

TEST(PlayerFileName, DerivedFromTheFirstFourCharactersAndTheFourAfterTheFirstBlank) {
  struct Case {
    const char* name;
    const char* fileName;
  } cases[] = {
      {"JOHN SMITH", "JOHNSMIT.dat"},  {"AL JONES", "ALJJONE.dat"},  // first is A, L, blank, J
      {"ANNA", "ANNAANNA.dat"},                                      // no blank: the first four again
      {"MARY ANN LEE", "MARYANN.dat"}, {"JO", "JOJO.dat"},
      {" JOHN", "JOHJOHN.dat"},                                // a leading blank is the first blank
      {"JOHN  SMITH", "JOHNSMI.dat"},  {"A/B C", "A/BC.dat"},  // derived as it is; never opened, see isDosFileName
  };
  // Blanks are dropped from both parts after they are cut out. MARY ANN LEE gives "MARY" and "ANN
  // ", hence MARYANN; AL JONES gives "AL J" and "JONE", hence ALJJONE.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFileName made = makePlayerFileName(c.name);
    EXPECT_EQ(c.fileName, made.fileName);
    // The player name comes back exactly as given, leading and double blanks included; only the
    // file name loses its blanks.
    EXPECT_EQ(c.name, made.playerName);
  }
}

TEST(PlayerFileName, BlankNameGivesThePlaceholderAndNeedname) {
  // An empty name and names of nothing but blanks share one outcome, so the number of blanks must
  // not matter.
  for (const char* name : {"", " ", "     "}) {
    PlayerFileName made = makePlayerFileName(name);
    // Here the name is not handed back as typed: the placeholder text replaces it.
    EXPECT_EQ(" Please Exit and RE-ENTER your name ", made.playerName);
    EXPECT_EQ("needname.dat", made.fileName);
  }
}

TEST(PlayerFileName, NamesThatCouldReachOutsideTheWorkingDirectoryAreNoFileNames) {
  // The derivation itself refuses nothing: "../X" and "Y" are simply joined. Refusing the result
  // is left to isDosFileName.
  EXPECT_EQ("../XY.dat", makePlayerFileName("../X Y").fileName);
  // The list covers path separators, the drive colon, wildcards, quote, redirection and pipe
  // signs, a control character and the empty name.
  for (const char* bad : {"../XY.dat", "A/BC.dat", "A\\B.dat", "C:X.dat", "A*.dat", "A?.dat", "\"A.dat", "<A.dat",
                          ">A.dat", "A|B.dat", "A\tB.dat", ""})
    EXPECT_FALSE(isDosFileName(bad)) << bad;
  // Dots before the extension, even several in a row, are accepted as long as no separator comes
  // with them.
  for (const char* good : {"JOHNSMIT.dat", "needname.dat", "O'NE-3.dat", "A.B.dat", "....dat", "#$%&.dat"})
    EXPECT_TRUE(isDosFileName(good)) << good;
}

TEST(PlayerFileLayout, NewFileIsTwentyEmptySlotsAndTheHeaderOneOneOne) {
  auto bytes = newPlayerFileBytes();
  // 330 is 22 areas of 15 bytes: number 0, the slots 1 to 20 and the header as number 21.
  ASSERT_EQ(330u, bytes.size());
  // The first byte is the length of the date, 1, followed by a single blank. That pair marks a
  // slot as empty; the numbers behind it are zero.
  const uint8_t empty[15] = {1, ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int slot = 1; slot <= 20; ++slot) EXPECT_EQ(0, std::memcmp(empty, bytes.data() + 15 * slot, 15)) << slot;
  // Nine leading bytes, then nextSlot, nextRound20 and nextRound21 as 16-bit numbers, low byte
  // first.
  const uint8_t header[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0};
  EXPECT_EQ(0, std::memcmp(header, bytes.data() + 21 * 15, 15));
  auto contents = decodePlayerFile(bytes);
  ASSERT_TRUE(contents);
  EXPECT_EQ((RingHeader{1, 1, 1}), contents->header);
  for (int slot = 1; slot <= 20; ++slot) EXPECT_TRUE(isEmptySlot(contents->slots[slot]));
}

TEST(PlayerFileLayout, RecordsReadLittleEndianAtTheirOffsets) {
  std::vector<uint8_t> bytes(330, 0);
  // Length byte and eight characters take bytes 0 to 8, so the score starts at 9, the rating at 11
  // and the differential at 13.
  const uint8_t slot3[15] = {8, '9', '2', '/', '0', '5', '/', '1', '7', 87, 0, 72, 0, 15, 0};
  std::memcpy(bytes.data() + 45, slot3, 15);
  // Three fours mean three rounds, which makes slot 3 the last one. A header that disagreed with
  // its own count would make decodePlayerFile return nothing.
  const uint8_t header[6] = {4, 0, 4, 0, 4, 0};
  std::memcpy(bytes.data() + 21 * 15 + 9, header, 6);
  auto contents = decodePlayerFile(bytes);
  ASSERT_TRUE(contents);
  const ScoreRecord& r = contents->slots[3];
  EXPECT_EQ("92/05/17", r.roundDate.str());
  EXPECT_EQ(87, r.score.get());
  EXPECT_EQ(72, r.courseRating.get());
  EXPECT_EQ(15, r.differential.get());
  EXPECT_EQ((RingHeader{4, 4, 4}), contents->header);

  ScoreRecord negative{};
  negative.differential.set(-2);
  // -2 is FFFE in 16 bits, so FE comes first and FF second.
  EXPECT_EQ(0xFE, reinterpret_cast<const uint8_t*>(&negative)[13]);
  EXPECT_EQ(0xFF, reinterpret_cast<const uint8_t*>(&negative)[14]);
}

TEST(PlayerFileLayout, ShortFileOrHeaderOutsideTheRingIsDamaged) {
  auto good = newPlayerFileBytes();
  // One byte less than the full 330 is enough for the file to be refused.
  EXPECT_FALSE(decodePlayerFile(std::span<const uint8_t>(good.data(), 329)));
  // nextRound20 keeps the 1 of a new file in each case. With nextRound21 at 21 that is accepted,
  // and nextSlot may be 20 or 1; with nextRound21 at 1, a nextSlot of 20 contradicts an empty
  // ring.
  struct Case {
    int nextSlot, nextRound21;
    bool usable;
  } cases[] = {{0, 1, false},  {21, 1, false}, {1, 0, false},  {1, 22, false}, {-1, 5, false},
               {20, 21, true}, {1, 21, true},  {20, 1, false}, {1, 1, true}};
  for (const Case& c : cases) {
    auto bytes = good;
    // The number is split by hand into low and high byte, so that values out of range, such as -1
    // as FF FF, can be put into the file.
    bytes[21 * 15 + 9] = static_cast<uint8_t>(c.nextSlot & 0xFF);
    bytes[21 * 15 + 10] = static_cast<uint8_t>((c.nextSlot >> 8) & 0xFF);
    bytes[21 * 15 + 13] = static_cast<uint8_t>(c.nextRound21 & 0xFF);
    bytes[21 * 15 + 14] = static_cast<uint8_t>((c.nextRound21 >> 8) & 0xFF);
    EXPECT_EQ(c.usable, decodePlayerFile(bytes).has_value()) << c.nextSlot << " " << c.nextRound21;
  }
}

// Until the ring is full, only the headers the module writes are taken:
// the next slot right after the rounds, nextRound20 with it or one behind
// (after a deletion from a full ring).
TEST(PlayerFileLayout, HeaderOfFewerThanTwentyRoundsMustFitItsCount) {
  // {20, 19, 20} has nextRound20 one behind and passes, {20, 18, 20} is two behind and fails. At
  // nextRound21 = 21 the ring is full, and {7, 5, 21} passes although nextRound20 lags far behind.
  struct Case {
    RingHeader header;
    bool usable;
  } cases[] = {
      {{1, 1, 1}, true},   {{3, 3, 3}, true},   {{20, 20, 20}, true},  {{20, 19, 20}, true},
      {{5, 4, 5}, true},   {{1, 0, 1}, true},   {{7, 20, 21}, true},   {{7, 5, 21}, true},
      {{10, 3, 3}, false}, {{2, 3, 3}, false},  {{4, 3, 3}, false},    {{3, 4, 3}, false},
      {{3, 1, 3}, false},  {{1, 20, 1}, false}, {{19, 19, 20}, false}, {{20, 18, 20}, false},
  };
  for (const Case& c : cases) {
    const std::string bytes = [&] {
      std::array<uint8_t, kPlayerFileBytes> b = newPlayerFileBytes();
      const PlayerHeader h = encodeHeader(PlayerHeader{}, c.header);
      std::memcpy(b.data() + kHeaderSlot * kSlotSize, &h, kSlotSize);
      return std::string(b.begin(), b.end());
    }();
    const auto decoded = decodePlayerFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(c.usable, decoded.has_value())
        << c.header.nextSlot << ", " << c.header.nextRound20 << ", " << c.header.nextRound21;
  }
}

TEST(PlayerFileLayout, HeaderKeepsItsFirstNineBytesAndStoresNextRound20AtMost20) {
  PlayerHeader buffer;
  // A recognisable pattern, A0 to A8, shows whether the nine leading bytes are carried over from
  // the buffer.
  for (int i = 0; i < 9; ++i) buffer.unused[i] = static_cast<uint8_t>(0xA0 + i);
  // Only the middle number is capped: 21 goes in and 20 is stored, while nextRound21 keeps its 21.
  PlayerHeader out = encodeHeader(buffer, RingHeader{2, 21, 21});
  EXPECT_EQ(0, std::memcmp(buffer.unused, out.unused, 9));
  EXPECT_EQ(2, out.nextSlot.get());
  EXPECT_EQ(20, out.nextRound20.get());
  EXPECT_EQ(21, out.nextRound21.get());
}

TEST(PlayerFileLayout, EmptySlotIsExactlyOneBlank) {
  // The date alone decides; the score of 90 does not make this slot a round.
  EXPECT_TRUE(isEmptySlot(round(" ", 90, 72)));
  EXPECT_FALSE(isEmptySlot(round("", 0, 0))) << "a round with an empty date is a round";
  EXPECT_FALSE(isEmptySlot(round("  ", 0, 0)));
  EXPECT_FALSE(isEmptySlot(round("X", 0, 0)));
}

TEST(Ring, AddingRoundsFillsTheSlotsThenReplacesTheOldest) {
  const struct {
    int added;
    RingHeader header;
  } checks[] = {{1, {2, 2, 2}},    {18, {19, 19, 19}}, {19, {20, 20, 20}},
                {20, {1, 20, 21}}, {21, {2, 20, 21}},  {22, {3, 20, 21}}};  // the 21st round overwrote slot 1
  // One addition must give 2, 2, 2, so a default header has to stand for an empty ring.
  RingHeader h;
  // The count runs on from one check to the next, so the checks must be listed in ascending order.
  int added = 0;
  for (const auto& check : checks) {
    while (added < check.added) {
      h = afterAddingRound(h);
      ++added;
    }
    EXPECT_EQ(check.header, h) << "after " << added << " rounds";
  }
}

TEST(Compaction, TheSlotsAfterTheOneRemovedMoveUpInTheirOrder) {
  for (const int slot : {1, 7, 20}) {
    SCOPED_TRACE(slot);
    ScoreTable t = tableOf(20);
    removeSlot(t, slot);
    // With slot 7 removed, slot 6 still holds 76 and slot 7 now holds 78, the former slot 8.
    for (int at = 1; at <= 19; ++at) EXPECT_EQ(70 + (at < slot ? at : at + 1), t[at].score.get());
    // The last slot must be cleared, score included, or round 20 would stand in the table twice.
    EXPECT_TRUE(isEmptySlot(t[20]));
    EXPECT_EQ(0, t[20].score.get());
  }
}

TEST(Deletion, FromARingNotWrapped) {
  struct Case {
    const char* what;
    int count, nextSlot, cursor;
    RingHeader after;
    int cursorAfter;
    std::vector<int> firstScores;
    int behind = 0;  // nextRound20 one less than nextRound21, as a deletion from a full ring leaves it
  } cases[] = {
      {"slot 2 of five", 5, 6, 2, {5, 5, 5}, 1, {71, 73, 74, 75, 0}},
      {"slot 2 of five after a full ring lost 15", 5, 6, 2, {5, 4, 5}, 1, {71, 73, 74, 75, 0}, 1},
      {"the only round after a full ring lost 19: a new file's header", 1, 2, 1, {1, 1, 1}, 0, {0, 0}, 1},
      {"slot 1 of five: the cursor goes to the last", 5, 6, 1, {5, 5, 5}, 4, {72, 73, 74, 75, 0}},
      {"the only round", 1, 2, 1, {1, 1, 1}, 0, {0, 0}},
      {"twenty with nextSlot 1", 20, 1, 20, {20, 19, 20}, 19, {71, 72, 73}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreTable t = tableOf(c.count);
    // Twenty rounds give 21, which the cap turns into 20 for nextRound20 while nextRound21 keeps
    // it.
    RingHeader h{static_cast<int16_t>(c.nextSlot), static_cast<int16_t>(std::min(c.count + 1, 20)),
                 static_cast<int16_t>(c.count + 1)};
    // A lag of one survives a further deletion, so 6, 5, 6 becomes 5, 4, 5. Only when the last
    // round goes does the header return to 1, 1, 1.
    h.nextRound20 = static_cast<int16_t>(h.nextRound20 - c.behind);
    DeletionResult d = deleteRound(t, h, c.cursor);
    EXPECT_EQ(c.after, d.header);
    EXPECT_EQ(c.cursorAfter, d.cursorSlot);
    std::vector<int> got = scores(t);
    // Only the leading slots are compared. A 0 at the end of firstScores also checks that the slot
    // given up is empty.
    got.resize(c.firstScores.size());
    EXPECT_EQ(c.firstScores, got);
  }
}

// A date of one blank can be typed; the round it belongs to is a round of
// the count all the same and must survive the deletion of another.
TEST(Deletion, OnlyTheRoundDeletedLeavesEvenBesideARoundDatedWithOneBlank) {
  for (const RingHeader h : {RingHeader{5, 5, 5}, RingHeader{3, 20, 21}}) {
    SCOPED_TRACE(h.count());
    ScoreTable t = tableOf(h.count());
    // Slot 2 now looks exactly like an empty slot. A deletion that looked for rounds by
    // isEmptySlot instead of by the header's count would lose it.
    t[2].roundDate.set(" ");
    const int cursor = h.count() == 4 ? 1 : 3;  // the oldest either way
    const DeletionResult d = deleteRound(t, h, cursor);
    EXPECT_EQ(h.count() - 1, d.header.count());
    std::vector<int> kept;
    // The scores are read directly, because the helper scores() would report the round with the
    // blank date as 0.
    for (int slot = 1; slot <= d.header.count(); ++slot) kept.push_back(t[slot].score.get());
    if (h.count() == 4) EXPECT_EQ((std::vector<int>{72, 73, 74}), kept);
    else  // turned oldest first: slots 4..20, then 1 and 2
      EXPECT_EQ((std::vector<int>{74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 71, 72}), kept);
    EXPECT_TRUE(isEmptySlot(t[d.header.count() + 1]));
  }
}

// Twenty rounds added to a ring after 20 others wrapped it to nextSlot 6:
// slots 6..20 hold the oldest, slots 1..5 the newest.
struct WrappedRing {
  // The table and its header belong together: after deleteRound the test must put the returned
  // header back into h before calling ages() or add().
  ScoreTable t;
  RingHeader h{6, 20, 21};
  WrappedRing() {
    for (int slot = 1; slot <= 20; ++slot) {
      int age = slot >= 6 ? slot - 5 : slot + 15;  // 1 the oldest .. 20 the newest
      t[slot] = round("R" + std::to_string(age), 100 + age, 72);
    }
  }
  // The scores of slots 1..count, less 100: the ages of the rounds.
  std::vector<int> ages() const {
    std::vector<int> out;
    for (int slot = 1; slot <= h.count(); ++slot) out.push_back(t[slot].score.get() - 100);
    return out;
  }
  // The round is written at nextSlot before the header moves on; the other order would skip a
  // slot.
  void add(int age) {
    t[h.nextSlot] = round("R" + std::to_string(age), 100 + age, 72);
    h = afterAddingRound(h);
  }
};

TEST(Deletion, FromAWrappedRingKeepsTheOrderAndFillsTheFreeSlotFirst) {
  WrappedRing ring;
  DeletionResult d = deleteRound(ring.t, ring.h, 8);  // age 3
  // Without this, ages() would still count 20 rounds and read the emptied slot 20 too.
  ring.h = d.header;
  EXPECT_EQ((RingHeader{20, 19, 20}), ring.h);
  EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}), ring.ages());
  EXPECT_TRUE(isEmptySlot(ring.t[20]));
  // The cursor refers to the table as reordered, oldest first: age 2 now stands in slot 2, not in
  // slot 7.
  EXPECT_EQ(2, ring.t[d.cursorSlot].score.get() - 100) << "the round before the deleted one is shown";

  ring.add(21);  // into the free slot 20, overwriting nothing
  EXPECT_EQ((RingHeader{1, 20, 21}), ring.h);
  EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}), ring.ages());
  ring.add(22);  // the oldest, in slot 1, is replaced
  EXPECT_EQ((RingHeader{2, 20, 21}), ring.h);
  EXPECT_EQ(22, ring.t[1].score.get() - 100);
  EXPECT_EQ(2, ring.t[2].score.get() - 100) << "the next oldest is next in line";
}

TEST(Deletion, FromAWrappedRingTheNewestAndTheOldest) {
  {
    WrappedRing ring;
    DeletionResult d = deleteRound(ring.t, ring.h, 5);  // age 20, the newest
    EXPECT_EQ(19, d.cursorSlot);
    EXPECT_EQ(19, ring.t[19].score.get() - 100);
  }
  {
    WrappedRing ring;
    // No round comes before the oldest, so the cursor goes round to slot 19, where the newest, age
    // 20, now stands.
    DeletionResult d = deleteRound(ring.t, ring.h, 6);  // age 1, the oldest
    EXPECT_EQ(19, d.cursorSlot) << "from the first in order to the last";
    EXPECT_EQ(2, ring.t[1].score.get() - 100);
    EXPECT_EQ(20, ring.t[19].score.get() - 100);
  }
}

}  // namespace
