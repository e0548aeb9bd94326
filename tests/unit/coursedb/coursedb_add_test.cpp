// Adding records at the end of the database file.
#include "coursedb_fixture.h"

namespace {

using namespace dbkeys;

// Each test queues its keys and screen checks on m first, and add() then runs addRecords against
// that script. The checks in a pause run when the script reaches them, so they see the screen and
// file between the keys around it.
class AddTest : public CourseDbTest {
 protected:
  bool add() {
    return runUntilIdle([] { addRecords(); });
  }
};

TEST_F(AddTest, ToAnEmptyFileEscAtOnceWritesAZeroRecord) {
  startModule(overviewProfile());
  m.pause([this] {
    EXPECT_EQ(1, recordNumberShown());
    EXPECT_EQ("Press <ESC> When Finished", at(11, 25, 25));
    EXPECT_EQ(0x0F, attr(11, 25));
    EXPECT_EQ(std::string(50, ' '), at(12, 5, 50));
    EXPECT_EQ(31, attr(12, 5));
    EXPECT_EQ("Course:", at(3, 5, 7));
  });
  m.key(kEsc);
  m.pause([this] {
    EXPECT_EQ("Add another record? (Y/N) ", at(21, 14, 26));
    EXPECT_EQ(0x1F, attr(20, 13)) << "the frame in the right-window colours";
    EXPECT_EQ(std::string(393, '\0'), fileBytes("OVERVIEW.DAT")) << "written before the question";
  });
  // Neither x nor the extended key answers the question, so it must still be waiting when n
  // arrives.
  m.keys("x");
  m.extended(59);
  m.keys("n");
  EXPECT_TRUE(add());
  EXPECT_EQ(0, m.bells()) << "other keys are ignored without a sound";
  EXPECT_EQ(2, windowStack().windowDepth) << "the form window is closed";
  EXPECT_EQ(std::string(393, '\0'), fileBytes("OVERVIEW.DAT"));
  EXPECT_EQ(1, filePosition()) << "at the end";
  databaseState().profile = &overviewProfile();
  EXPECT_FALSE(currentRecordDeleted());
}

// ZED is entered before ALPHA, so the expected bytes show that new records are appended and not
// put in name order. The answers y and N also cover both letter cases.
TEST_F(AddTest, TwoRecordsAfterTenInTheOrderEntered) {
  std::vector<OverviewRecord> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(overviewNamed("COURSE " + std::to_string(i)));
  writeRecords("OVERVIEW.DAT", ten);
  const std::string before = fileBytes("OVERVIEW.DAT");
  startModule(overviewProfile());
  m.pause([this] { EXPECT_EQ(11, recordNumberShown()); });
  m.keys("ZED");
  // Enter moves on from the course name, so PRO lands in the pro shop field.
  m.key(kEnter);
  m.keys("PRO");
  m.key(kEsc);
  m.key('y');
  m.pause([this] {
    EXPECT_EQ(12, recordNumberShown());
    EXPECT_EQ(std::string(50, ' '), at(12, 5, 50)) << "the areas painted anew";
  });
  m.keys("ALPHA");
  m.key(kEsc);
  m.key('N');
  EXPECT_TRUE(add());
  OverviewRecord zed = overviewNamed("ZED");
  zed.proShop.set("PRO");
  EXPECT_EQ(before + bytesOf(zed) + bytesOf(overviewNamed("ALPHA")), fileBytes("OVERVIEW.DAT"));
}

TEST_F(AddTest, EachNewRecordStartsFromZeros) {
  startModule(directoryProfile());
  for (int i = 0; i < 9; ++i) m.key(kEnter);  // to the yards of hole 2
  m.keys("350");
  m.key(kEsc);
  m.key('Y');
  m.key(kEsc);
  m.key('n');
  EXPECT_TRUE(add());
  const std::string bytes = fileBytes("COURSE.DAT");
  ASSERT_EQ(2u * 249, bytes.size());
  DirectoryRecord first{};
  // Index 1 is hole 2. Only its yards are typed, yet the stored record must also carry the sums:
  // 350 out and 350 in total.
  first.holes[1].yards.set(350);
  first.outYards.set(350);
  first.totalYards.set(350);
  EXPECT_EQ(bytesOf(first), bytes.substr(0, 249));
  // The second record was left with Esc at once, so any 350 here would have been carried over from
  // the first.
  EXPECT_EQ(std::string(249, '\0'), bytes.substr(249));
}

}  // namespace
