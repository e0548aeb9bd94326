// F5 in the overview module of the installed parvella: the installed sort
// program found beside parvella, run on the database with the terminal
// handed over, and the browser showing the records in name order after.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

class SortFromModuleTest : public ParvellaTest {
 protected:
  void SetUp() override {
    ParvellaTest::SetUp();
    unsorted = overviewRecord("PINE VALLEY") + overviewRecord("ASPEN GLEN") + overviewRecord("Cedar Ridge");
    dir.write("OVERVIEW.DAT", unsorted);
    startAtMainMenu();
    term.enter();
    ASSERT_TRUE(waitText(7, 7, "Number of records =    3")) << term.dump();
  }
  bool waitText(int column, int row, const std::string& text, int timeoutMs = 5000) {
    return term.waitForText(column, row, text, timeoutMs) && term.waitQuiet(60, 2000);
  }
  void pressF5AndAnswer(const std::string& answer) {
    term.functionKey(5);
    ASSERT_TRUE(waitText(21, 11, "Sort? (Y/N) ")) << term.dump();
    term.type(answer);
  }

  std::string unsorted;
};

TEST_F(SortFromModuleTest, SortedThenBrowsedFromTheFirstRecord) {
  pressF5AndAnswer("y");
  const std::string sorted =
      overviewRecord("ASPEN GLEN") + overviewRecord("Cedar Ridge") + overviewRecord("PINE VALLEY");
  ASSERT_TRUE(term.waitFor([&] { return dir.read("OVERVIEW.DAT") == sorted; }, 10000)) << term.dump();
  // Back in the module: its screen painted again, the windows gone.
  ASSERT_TRUE(term.waitFor(
      [&] { return term.hasText(7, 7, "Number of records =    3") && !term.hasText(21, 11, "Sort?"); }, 5000))
      << term.dump();
  ASSERT_TRUE(term.waitQuiet(150, 3000));
  EXPECT_FALSE(term.hasText(3, 2, "Sort in progress")) << term.dump();
  EXPECT_TRUE(term.hasText(17, 17, "  F5: Sort")) << term.dump();
  EXPECT_FALSE(dir.exists("OVERVIEW.$$$"));
  EXPECT_FALSE(dir.exists("SOWRK.$$$"));

  term.functionKey(8);
  ASSERT_TRUE(waitText(12, 5, "ASPEN GLEN")) << term.dump();
  EXPECT_TRUE(term.hasText(73, 3, "    1"));
  term.type("+");
  ASSERT_TRUE(waitText(12, 5, "Cedar Ridge")) << term.dump();
  term.type("+");
  ASSERT_TRUE(waitText(12, 5, "PINE VALLEY")) << term.dump();
}

// A data folder others can write holds a program under every name the sort
// program has: none of them is run, the installed one sorts.
TEST_F(SortFromModuleTest, NoProgramOfTheDataFolderIsRun) {
  for (const char* name : {"PARVOSRT.EXE", "PARVOSRT.exe", "PARVOSRT", "parvosrt"}) {
    dir.write(name, "#!/bin/sh\necho ran > PLANTED.RAN\n");
    ASSERT_EQ(0, ::chmod((dir.path() + "/" + name).c_str(), 0755));
  }
  pressF5AndAnswer("y");
  const std::string sorted =
      overviewRecord("ASPEN GLEN") + overviewRecord("Cedar Ridge") + overviewRecord("PINE VALLEY");
  ASSERT_TRUE(term.waitFor([&] { return dir.read("OVERVIEW.DAT") == sorted; }, 10000)) << term.dump();
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(7, 7, "Number of records =    3"); }, 5000)) << term.dump();
  EXPECT_FALSE(dir.exists("PLANTED.RAN"));
}

TEST_F(SortFromModuleTest, AnsweredNoChangesNothing) {
  pressF5AndAnswer("n");
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(21, 11, "Sort?"); }, 3000)) << term.dump();
  ASSERT_TRUE(term.waitQuiet(300, 3000));
  EXPECT_EQ(unsorted, dir.read("OVERVIEW.DAT"));
  term.functionKey(8);
  ASSERT_TRUE(waitText(12, 5, "PINE VALLEY")) << term.dump();
}

// A sort program that fails (here it may not write a file as large as the
// database) keeps its last screen, with "Exit code = 101" after it, until a
// key is pressed; then the module's screen comes back.
class FailingSortTest : public ParvellaTest {
 protected:
  void SetUp() override {
    ParvellaTest::SetUp();
    dir.write("OVERVIEW.DAT", database);
    term.fileSizeLimit = 1000;
    startAtMainMenu();
    term.enter();
    ASSERT_TRUE(term.waitForText(7, 7, "Number of records =    3") && term.waitQuiet(60, 2000)) << term.dump();
  }
  // The row on which the text shows from column 1, or 0.
  int rowOf(const std::string& text) const {
    for (int row = 1; row <= Terminal::kRows; ++row)
      if (term.hasText(1, row, text)) return row;
    return 0;
  }

  const std::string database =
      overviewRecord("PINE VALLEY") + overviewRecord("ASPEN GLEN") + overviewRecord("Cedar Ridge");
};

TEST_F(FailingSortTest, LastScreenAndExitCodeStayUntilAKey) {
  term.functionKey(5);
  ASSERT_TRUE(term.waitForText(21, 11, "Sort? (Y/N) ") && term.waitQuiet(60, 2000)) << term.dump();
  term.keepOutput();
  term.type("y");
  ASSERT_TRUE(term.waitFor([&] { return rowOf("Exit code = 101") != 0; }, 10000)) << term.dump();
  EXPECT_NE(std::string::npos, term.output().find(" Sort in progress...")) << "the window shown before the sort";
  term.pump(1500);
  const int exitRow = rowOf("Exit code = 101");
  EXPECT_NE(0, exitRow) << term.dump();
  EXPECT_NE(0, rowOf("Runtime error 101 at ")) << "the sort program's report still shows\n" << term.dump();
  EXPECT_NE(0, rowOf("Sorting...")) << term.dump();
  EXPECT_FALSE(term.hasText(7, 7, "Number of records")) << term.dump();

  term.type("x");
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(7, 7, "Number of records =    3"); }, 5000)) << term.dump();
  ASSERT_TRUE(term.waitQuiet(150, 3000));
  EXPECT_EQ(0, rowOf("Exit code = 101")) << term.dump();
  EXPECT_TRUE(term.hasText(17, 17, "  F5: Sort")) << term.dump();
  EXPECT_EQ(database, dir.read("OVERVIEW.DAT"));
  EXPECT_TRUE(term.running());
}

}  // namespace
}  // namespace e2e
