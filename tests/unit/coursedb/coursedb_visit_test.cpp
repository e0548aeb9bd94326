// Both course modules tried as a new user would: an empty directory,
// records added, the module left and entered again, then browsed, found and
// deleted, and the files checked byte for byte.
#include "coursedb_fixture.h"

namespace {

using namespace dbkeys;

// Plays whole visits from a script: keys and pause() checks are queued first, and run() then plays
// them through the module. The files left on disk carry the data from one visit to the next, and
// each is compared with records built in memory, so stray bytes count as errors too.
class VisitTest : public CourseDbTest {
 protected:
  bool run(const DatabaseProfile& profile) {
    return runUntilIdle([&profile] { runDatabaseModule(profile); });
  }
  void leave() { type({kEsc, 'y'}); }
};

OverviewRecord overviewEntered(const std::string& name, const std::string& pro, double rate9, double rate18) {
  // The record starts zeroed because whole records are compared: fields that were not entered, and
  // the unused ends of the texts, must be zero in the file as well.
  OverviewRecord r{};
  r.courseName.set(name);
  r.proShop.set(pro);
  r.weekDayRate9 = Real6::fromDouble(rate9);
  r.weekDayRate18 = Real6::fromDouble(rate18);
  return r;
}

TEST_F(VisitTest, OverviewFromAnEmptyDirectory) {
  writeBytes("PARVELLA.CNF", moduleColorFile("Course Overview and Costs"));
  struct Course {
    const char *name, *pro, *rate9, *rate18;
  } courses[] = {{"ASPEN GLEN", "Tee times", "12.50", "1234.5"},
                 {"Cedar Ridge Golf Club", "Open 7-7", "9", "17.25"},
                 {"PINE VALLEY", "", "0.5", "100"}};
  type({kF9});
  for (const Course& c : courses) {
    m.keys(c.name);
    type({kEnter});
    m.keys(c.pro);
    // The second Enter passes over the club house number, which stays empty.
    type({kEnter, kEnter});
    m.keys(c.rate9);
    type({kEnter});
    m.keys(c.rate18);
    // ESC ends the entry from the field it is in, so the last rate needs no Enter. The question
    // whether to add another then gets y twice and n after the third course.
    type({kEsc});
    m.key(&c == &courses[2] ? 'n' : 'y');
  }
  m.pause([this] {
    EXPECT_EQ("Number of records =    3", at(7, 7, 24));
    EXPECT_EQ(" ADD ANOTHER RECORD", at(43, 16, 19));
  });
  leave();
  EXPECT_TRUE(run(overviewProfile()));

  const OverviewRecord added[] = {overviewEntered("ASPEN GLEN", "Tee times", 12.5, 1234.5),
                                  overviewEntered("Cedar Ridge Golf Club", "Open 7-7", 9, 17.25),
                                  overviewEntered("PINE VALLEY", "", 0.5, 100)};
  std::string expected;
  for (const OverviewRecord& r : added) expected += bytesOf(r);
  // The rest of the test builds on these three records, so it stops here if they are wrong.
  ASSERT_EQ(expected, fileBytes("OVERVIEW.DAT"));

  // Back again: the status, the browser through the three, a find, a delete.
  m.pause([this] {
    EXPECT_EQ("Number of records =    3", at(7, 7, 24));
    EXPECT_EQ("Database size =     1179 bytes", at(7, 8, 30));
  });
  type({kEnter});
  m.pause([this] {
    EXPECT_EQ("ASPEN GLEN", at(12, 5, 10));
    EXPECT_EQ("12.50", at(21, 11, 5));
    // A rate is shown with two decimals however it was typed: 1234.5 appears as 1234.50.
    EXPECT_EQ("1234.50", at(41, 11, 7));
  });
  m.keys("++");
  m.pause([this] { EXPECT_EQ("PINE VALLEY", at(12, 5, 11)); });
  m.keys("F");
  // The search ignores case and accepts a part of the name. It starts on the third record and must
  // still find the second, which lies before it.
  m.keys("cedar ridge");
  type({kEnter});
  m.pause([this] {
    EXPECT_EQ(2, recordNumberShown());
    EXPECT_EQ("Cedar Ridge Golf Club", at(12, 5, 21));
    EXPECT_EQ("17.25", at(41, 11, 5));
  });
  m.keys("Dy");
  type({kEsc, 'y'});
  // Deleting blanks the record in place, so the count stays at three and the other records keep
  // their numbers.
  m.pause([this] { EXPECT_EQ("Number of records =    3", at(7, 7, 24)); });
  leave();
  EXPECT_TRUE(run(overviewProfile()));

  OverviewRecord deleted = added[1];
  // Bytes 77 to 128 are the numbers, 52 in all.
  std::memset(reinterpret_cast<char*>(&deleted) + 77, 0, 52);  // rates, par and yardage
  // Deletion sets a text's length to 1 and its first character to a blank, and leaves the rest
  // alone. For the second course, "edar Ridge Golf Club" is still in the file behind the blank, so
  // the expected record is built from the entered one.
  for (auto* text : {&deleted.courseName.length, &deleted.proShop.length, &deleted.clubHouse.length}) *text = 1;
  deleted.courseName.chars[0] = deleted.proShop.chars[0] = deleted.clubHouse.chars[0] = ' ';
  for (auto& line : deleted.comments) line.set(" ");
  EXPECT_EQ(bytesOf(added[0]) + bytesOf(deleted) + bytesOf(added[2]), fileBytes("OVERVIEW.DAT"));
}

TEST_F(VisitTest, DirectoryCardWithItsSums) {
  writeBytes("PARVELLA.CNF", moduleColorFile("Golf Course Directory"));
  type({kDown, kEnter});
  m.keys("Lakeside Links");
  type({kEnter});
  m.keys("1 Shore Road");
  // The address is the second stop. Six Enters lead over city, postal code, both telephone numbers
  // and the 19th hole to the yards of hole 1.
  for (int i = 0; i < 6; ++i) type({kEnter});
  for (int hole = 1; hole <= 18; ++hole) {
    m.keys(hole <= 9 ? "400" : "300");
    type({kEnter});
    m.keys("4");
    type({kEnter});
  }
  m.keys("White");
  type({kEsc});
  m.key('n');
  leave();
  EXPECT_TRUE(run(directoryProfile()));

  const std::string bytes = fileBytes("COURSE.DAT");
  ASSERT_EQ(249u, bytes.size());
  auto word = [&](int offset) {
    // Each byte is made unsigned before the two are joined. 2700 is stored as 0x8C, 0x0A; where
    // char is signed, 0x8C would be negative and its sign bits would overwrite the high byte.
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
  };
  EXPECT_EQ(2700, word(221));
  EXPECT_EQ(36, word(223));
  EXPECT_EQ(3600, word(225));
  EXPECT_EQ(36, word(227));
  EXPECT_EQ(6300, word(229));
  EXPECT_EQ(72, word(231));
  DirectoryRecord expected{};
  expected.courseName.set("Lakeside Links");
  expected.address.set("1 Shore Road");
  for (int hole = 0; hole < 18; ++hole) {
    expected.holes[hole].yards.set(hole < 9 ? 400 : 300);
    expected.holes[hole].par.set(4);
  }
  expected.inYards.set(2700);
  expected.inPar.set(36);
  expected.outYards.set(3600);
  expected.outPar.set(36);
  expected.totalYards.set(6300);
  expected.totalPar.set(72);
  expected.teesPlayed.set("White");
  // The sums were not typed, yet they are in the file: the form keeps them in the record while the
  // holes are entered. City and the other skipped texts are still all zero.
  EXPECT_EQ(bytesOf(expected), bytes);

  // Found by a part of its name in lower case, then deleted.
  m.pause([this] { EXPECT_EQ("Database size =      249 bytes", at(7, 8, 30)); });
  type({kEnter});
  m.pause([this] { EXPECT_EQ("6300", at(16, 23, 4)); });
  // The commands are typed in lower case here and in capitals in the overview visit; both must
  // work.
  m.keys("f");
  m.pause([this] { EXPECT_EQ("Course: ", at(3, 11, 8)); });
  m.keys("lake");
  type({kEnter});
  m.keys("dY");
  // The total's area is emptied over its seven columns. A deleted record shows no number there,
  // not even a 0.
  m.pause([this] { EXPECT_EQ(std::string(7, ' '), at(16, 23, 7)); });
  type({kEsc, 'y'});
  leave();
  EXPECT_TRUE(run(directoryProfile()));
  const std::string after = fileBytes("COURSE.DAT");
  databaseState().profile = &directoryProfile();
  // The stored bytes are copied into the record buffer because currentRecordDeleted() judges that
  // buffer with the help of the profile. This tests what reached the file, not what the module
  // left in memory.
  std::memcpy(databaseState().currentRecord, after.data(), 249);
  EXPECT_TRUE(currentRecordDeleted());
  EXPECT_EQ(std::string(84, '\0'), after.substr(149, 84)) << "every number zero";
}

}  // namespace
