// The demo folder: written into an empty or new folder only, in files of the
// program's own layouts, with deleted records among the courses and two
// players whose files decode with 20 and 7 rounds.
#include "datatool/demo_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>

#include "datatool/demo_data.h"
#include "datatool/history.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace datatool;

// Each test gets a temporary folder of its own. The demo folder in it is only a path at first: the
// tests that need it to exist beforehand create it, the others leave that to writeDemoFolder.
class DemoFolderTest : public ::testing::Test {
 protected:
  // A file that cannot be opened gives an empty string, not a failure, so callers check a size or
  // the contents. Binary mode keeps the carriage returns that the settings file's test compares.
  std::string bytesOf(const std::string& name) const {
    std::ifstream in(root + "/demo/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  template <typename Record>
  std::vector<Record> recordsOf(const std::string& name) const {
    const std::string bytes = bytesOf(name);
    // A stray tail is reported here but does not stop the read: the division below drops it and
    // the whole records are still returned. An empty or missing file passes with no records, which
    // the callers' record counts catch.
    EXPECT_EQ(0u, bytes.size() % sizeof(Record)) << name;
    std::vector<Record> records(bytes.size() / sizeof(Record));
    // Copied into real Record objects, as the string's buffer need not be aligned for them.
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
  }
  // Must stay declared before root, which is initialised from its path.
  const testsupport::TempFolder folder{"parvella-demo"};
  const std::string root = folder.path();
};

TEST_F(DemoFolderTest, WritesTheFiveFilesIntoANewFolder) {
  ASSERT_EQ(DemoOutcome::Written, writeDemoFolder(root + "/demo"));
  // A set, as the directory is listed in no particular order.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(root + "/demo")) names.insert(e.path().filename());
  EXPECT_EQ((std::set<std::string>{"COURSE.DAT", "DAVIOKAF.dat", "MARGHOLL.dat", "OVERVIEW.DAT", "PARVELLA.CNF"}),
            names);
  EXPECT_EQ("Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n1\r\n",
            bytesOf("PARVELLA.CNF"));
}

TEST_F(DemoFolderTest, CoursesWithDeletedRecordsAmongThemAndRatesWithCents) {
  ASSERT_EQ(DemoOutcome::Written, writeDemoFolder(root + "/demo"));
  const auto overviews = recordsOf<OverviewRecord>("OVERVIEW.DAT");
  // 40 courses and 3 deleted records; fatal, so that front() below has a record to look at.
  ASSERT_EQ(43u, overviews.size());
  std::set<std::string> names;
  int deleted = 0, withCents = 0;
  for (const OverviewRecord& r : overviews) {
    if (isDeleted(r)) {
      ++deleted;
      continue;
    }
    // Names repeated among the courses would collapse here, so the 40 expected below also proves
    // them distinct.
    names.insert(r.courseName.str());
    const double rate = r.weekDayRate18.toDouble();
    // Counts rates that are not whole: 35.50 lies 0.50 from 36 and counts, while the 0.001 absorbs
    // floating-point error in a whole rate and is still well below one cent.
    if (std::fabs(rate - std::round(rate)) > 0.001) ++withCents;
    EXPECT_GT(r.weekendRate18.toDouble(), r.weekDayRate9.toDouble()) << r.courseName.str();
    EXPECT_GE(r.par.get(), 68);
    EXPECT_LE(r.par.get(), 74);
  }
  EXPECT_EQ(3, deleted);
  EXPECT_EQ(40u, names.size());
  EXPECT_GT(withCents, 10);
  // The first record is a course, so the deleted ones lie further in.
  EXPECT_FALSE(isDeleted(overviews.front()));
}

TEST_F(DemoFolderTest, DirectoryCardsFullWithTheirSums) {
  ASSERT_EQ(DemoOutcome::Written, writeDemoFolder(root + "/demo"));
  const auto directory = recordsOf<DirectoryRecord>("COURSE.DAT");
  ASSERT_EQ(42u, directory.size());
  int deleted = 0;
  for (const DirectoryRecord& r : directory) {
    if (isDeleted(r)) {
      ++deleted;
      continue;
    }
    // The sums are worked again on a copy and all bytes compared, so a stored total that differs
    // from what computeTotals gives fails the test.
    DirectoryRecord summed = r;
    computeTotals(summed);
    EXPECT_EQ(0, std::memcmp(&summed, &r, sizeof r)) << r.courseName.str();
    for (const HoleCard& h : r.holes) {
      EXPECT_GE(h.par.get(), 3);
      EXPECT_LE(h.par.get(), 5);
      EXPECT_GT(h.yards.get(), 100);
    }
    EXPECT_GT(r.address.length, 0);
    EXPECT_GT(r.teesPlayed.length, 0);
  }
  EXPECT_EQ(2, deleted);
}

TEST_F(DemoFolderTest, TwoPlayersOfTwentyAndSevenRounds) {
  ASSERT_EQ(DemoOutcome::Written, writeDemoFolder(root + "/demo"));
  // The first element spells out its pair type, which lets the second be plain braces.
  for (auto [name, rounds] : {std::pair{"MARGHOLL.dat", 20}, {"DAVIOKAF.dat", 7}}) {
    SCOPED_TRACE(name);
    const std::string bytes = bytesOf(name);
    // The same size for 20 rounds as for 7: the number of rounds does not change the file's
    // length.
    ASSERT_EQ(330u, bytes.size());
    const auto contents = decodePlayerFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(contents);
    EXPECT_EQ(rounds, contents->header.count());
    const std::vector<HistoryRound> oldestFirst = roundsOldestFirst(*contents);
    for (const HistoryRound& r : oldestFirst) EXPECT_EQ(r.score - r.rating, r.differential);
    // The long list has turned the ring: its oldest round is not in slot 1.
    if (rounds == 20) {
      // The ring has 20 slots, so slot 5 as the oldest fits 24 rounds added: the last four took
      // slots 1 to 4.
      EXPECT_EQ(5, oldestFirst.front().slot);
    }
  }
  // The file is found by the name made from the player's name, so the two must agree.
  EXPECT_EQ("MARGHOLL.dat", makePlayerFileName(kDemoTrendPlayer).fileName);
}

TEST_F(DemoFolderTest, AFolderHoldingAnythingIsLeftAsItIs) {
  std::filesystem::create_directory(root + "/demo");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call looks.
  std::ofstream(root + "/demo/notes.txt") << "mine";
  EXPECT_EQ(DemoOutcome::NotEmpty, writeDemoFolder(root + "/demo"));
  EXPECT_EQ("mine", bytesOf("notes.txt"));
  // One entry still: the refusal came before any demo file was written.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(root + "/demo"), {}));
  std::filesystem::remove(root + "/demo/notes.txt");
  // With the notes gone, a dotted subfolder is the only entry, and it alone must be enough to
  // refuse.
  std::filesystem::create_directory(root + "/demo/.hidden");
  EXPECT_EQ(DemoOutcome::NotEmpty, writeDemoFolder(root + "/demo"));
}

TEST_F(DemoFolderTest, AnEmptyFolderIsFilled) {
  std::filesystem::create_directory(root + "/demo");
  EXPECT_EQ(DemoOutcome::Written, writeDemoFolder(root + "/demo"));
  // 43 records of 393 bytes, 16899 in all, which also pins the record's size on disk.
  EXPECT_EQ(43u * 393u, bytesOf("OVERVIEW.DAT").size());
}

}  // namespace
