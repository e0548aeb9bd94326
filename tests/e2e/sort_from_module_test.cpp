// F5 in the overview module of the installed parvella: the installed sort
// program found beside parvella, run on the database with the terminal
// handed over, and the browser showing the records in name order after.
#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

std::string overviewRecord(const std::string& name) {
  std::string r(393, '\0');
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  return r;
}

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
  const std::string sorted = overviewRecord("ASPEN GLEN") + overviewRecord("Cedar Ridge") + overviewRecord("PINE VALLEY");
  ASSERT_TRUE(term.waitFor([&] { return dir.read("OVERVIEW.DAT") == sorted; }, 10000)) << term.dump();
  // Back in the module: its screen painted again, the windows gone.
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(7, 7, "Number of records =    3") && !term.hasText(21, 11, "Sort?"); },
                           5000))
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

TEST_F(SortFromModuleTest, AnsweredNoChangesNothing) {
  pressF5AndAnswer("n");
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(21, 11, "Sort?"); }, 3000)) << term.dump();
  ASSERT_TRUE(term.waitQuiet(300, 3000));
  EXPECT_EQ(unsorted, dir.read("OVERVIEW.DAT"));
  term.functionKey(8);
  ASSERT_TRUE(waitText(12, 5, "PINE VALLEY")) << term.dump();
}

}  // namespace
}  // namespace e2e
