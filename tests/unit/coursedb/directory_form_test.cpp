// The course-directory form: its layout, the 44 stops, and the sums that
// follow every entry.
#include "coursedb_fixture.h"

namespace {

using namespace dbkeys;

// Tests the form without the menu or the browser around it. SetUp() starts the module and draws
// the empty form; a test then either shows a record directly, or queues keys and checks and calls
// edit(), which plays them through editDirectoryRecord(). The entered values can be read from
// currentDirectory() once edit() has returned.
class DirectoryFormTest : public CourseDbTest {
 protected:
  void SetUp() override {
    CourseDbTest::SetUp();
    startModule(directoryProfile());
    drawDirectoryForm();
    paintDirectoryInputAreas();
  }
  std::pair<int, int> cursor() const {  // 1-based screen position
    // The page counts its cursor from 0, while at() and attr() count from 1.
    return {platform::machine().page.cursorColumn + 1, platform::machine().page.cursorRow + 1};
  }
  bool edit(int recordNumber = 1) {
    return runUntilIdle([recordNumber] { editDirectoryRecord(recordNumber); });
  }
  void enterTimes(int n) {
    for (int i = 0; i < n; ++i) type({kEnter});
  }
};

TEST_F(DirectoryFormTest, StaticTextAtItsPlaces) {
  EXPECT_EQ("Golf Course Directory", at(31, 2, 21));
  struct Label {
    const char* text;
    int column, row;
  } labels[] = {{"Course:", 3, 5},
                {"Address:", 3, 6},
                {"City:", 3, 7},
                {"Postal Code:", 43, 7},
                {"Pro-Shop Number:", 3, 9},
                {"Club House Number:", 43, 9},
                {"Is there a \"19th\" hole:", 3, 10},
                {"1st", 10, 12},
                {"2nd", 17, 12},
                {"3rd", 24, 12},
                {"9th", 66, 12},
                {"OUT", 74, 12},
                {"Yds", 3, 13},
                {"Par", 3, 15},
                {"10th", 9, 18},
                {"11th", 16, 18},
                {"18th", 65, 18},
                {"IN", 74, 18},
                {"Yds", 3, 19},
                {"Par", 3, 21},
                {"Total Yards:", 3, 23},
                {"Par:", 25, 23},
                {"Tees Played:", 46, 23}};
  for (const Label& l : labels) {
    EXPECT_EQ(l.text, at(l.column, l.row, static_cast<int>(strlen(l.text))));
    EXPECT_EQ(0x0F, attr(l.column, l.row)) << l.text;
  }
  EXPECT_EQ(std::string(77, '\xCD'), at(2, 4, 77));
  EXPECT_EQ(0x02, attr(78, 24));
}

// Fifty areas are 8 texts, 36 hole cells and 6 sums, but only 44 of them are stops, since the sums
// cannot be entered. Counting cells with attribute 31, white on blue, gives 157 + 180 + 42 = 379
// and catches areas that overlap or are missing.
TEST_F(DirectoryFormTest, FiftyInputAreas) {
  int cells = 0;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) cells += attr(column, row) == 31;
  // Texts 50+30+25+10+12+12+3+15, 36 hole cells of 5, six sums of 7.
  EXPECT_EQ(157 + 36 * 5 + 6 * 7, cells);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(31, attr(9 + i, 13));
  // Hole cells are five wide and seven apart, so column 14 lies in the gap between holes 1 and 2.
  EXPECT_NE(31, attr(14, 13));
  EXPECT_EQ(31, attr(78, 21)) << "inPar, 7 wide from column 72";
  EXPECT_EQ(31, attr(73, 23)) << "teesPlayed, 15 wide from column 59";
}

TEST_F(DirectoryFormTest, ZeroRecordShowsZeroInEveryCell) {
  showDirectoryRecord();
  for (int hole = 1; hole <= 9; ++hole) {
    // Numbers are right-aligned in four columns, which leaves the fifth cell of the area for a
    // longer one such as -9999. Holes 10 to 18 use the same columns six rows further down.
    EXPECT_EQ("   0", at(9 + 7 * (hole - 1), 13, 4)) << hole;
    EXPECT_EQ("   0", at(9 + 7 * (hole - 1), 15, 4)) << hole;
    EXPECT_EQ("   0", at(9 + 7 * (hole - 1), 19, 4)) << hole + 9;
    EXPECT_EQ("   0", at(9 + 7 * (hole - 1), 21, 4)) << hole + 9;
  }
  // The six sums: OUT yards and par, IN yards and par, then total yards and par.
  for (auto [column, row] : {std::pair{72, 13}, {72, 15}, {72, 19}, {72, 21}, {16, 23}, {30, 23}})
    EXPECT_EQ("   0", at(column, row, 4)) << column << "," << row;
  EXPECT_EQ(std::string(50, ' '), at(12, 5, 50));
}

TEST_F(DirectoryFormTest, SumsFollowEveryEntry) {
  enterTimes(7);  // to the yards of hole 1
  for (int hole = 1; hole <= 18; ++hole) {
    m.keys(hole <= 9 ? "400" : "300");
    type({kEnter});
    // Checked after the very first yards entry, before its par is typed, to show that the sums are
    // computed at each step and not when the form is left.
    if (hole == 1)
      m.pause([this] {
        EXPECT_EQ(" 400", at(72, 13, 4)) << "OUT after the first entry";
        EXPECT_EQ(" 400", at(16, 23, 4));
      });
    m.keys(hole <= 9 ? "4" : "3");
    type({kEnter});
  }
  m.pause([this] {
    // Seven texts and 36 hole cells have been passed, so the cursor stands on the 44th stop.
    EXPECT_EQ(std::make_pair(59, 23), cursor()) << "the tees played come last";
    EXPECT_EQ("3600", at(72, 13, 4));
    EXPECT_EQ("  36", at(72, 15, 4));
    EXPECT_EQ("2700", at(72, 19, 4));
    EXPECT_EQ("  27", at(72, 21, 4));
    EXPECT_EQ("6300", at(16, 23, 4));
    EXPECT_EQ("  63", at(30, 23, 4));
    EXPECT_EQ(" 400", at(9, 13, 4));
    EXPECT_EQ(" 300", at(65, 19, 4));
  });
  m.keys("Blue");
  type({kEsc});
  EXPECT_TRUE(edit());
  const DirectoryRecord& r = currentDirectory();
  EXPECT_EQ("Blue", r.teesPlayed.str());
  EXPECT_EQ(2700, r.inYards.get());
  EXPECT_EQ(3600, r.outYards.get());
  EXPECT_EQ(6300, r.totalYards.get());
  EXPECT_EQ(63, r.totalPar.get());
}

TEST_F(DirectoryFormTest, SumsBeyond16BitsWrapAround) {
  enterTimes(7);
  for (int hole = 1; hole <= 9; ++hole) {
    m.keys("9999");
    // The second Enter passes over the par, which stays 0.
    type({kEnter, kEnter});
  }
  type({kEsc});
  EXPECT_TRUE(edit());
  // 9 x 9999 = 89991 does not fit in 16 bits and is stored as 24455. The form shows that stored
  // value.
  EXPECT_EQ(89991 - 65536, currentDirectory().outYards.get());
  EXPECT_EQ("24455", at(72, 13, 5));
}

// The sum goes from 9999 + 1 = 10000, five digits, to 400 + 1 = 401. The area must be cleared over
// its full width, otherwise the last 0 of 10000 would remain at column 76.
TEST_F(DirectoryFormTest, ASumThatGetsShorterLeavesNoOldDigits) {
  enterTimes(7);
  m.keys("9999");
  type({kEnter, kEnter});
  m.keys("1");
  type({kEnter});
  m.pause([this] {
    EXPECT_EQ("10000  ", at(72, 13, 7));
    EXPECT_EQ("10000  ", at(16, 23, 7));
  });
  // The cursor is on the par of hole 2. Three steps up pass the yards of hole 2 and the par of
  // hole 1 and reach the yards of hole 1, where 400 replaces 9999.
  type({kUp, kUp, kUp});
  m.keys("400");
  type({kEnter, kEsc});
  EXPECT_TRUE(edit());
  EXPECT_EQ(" 401   ", at(72, 13, 7));
  EXPECT_EQ(" 401   ", at(16, 23, 7));
  // The blank that covers the old digit must have the colour of the input area.
  EXPECT_EQ(31, attr(76, 13));
}

TEST_F(DirectoryFormTest, NumbersTooWideForTheirAreasShowAsStars) {
  DirectoryRecord r{};
  // -10000 and -32768 need six characters where the area has five, so stars appear instead of a
  // shortened and misleading number. -9999 needs exactly five and is shown.
  r.holes[0].yards.set(-10000);
  r.holes[8].par.set(-32768);
  r.holes[9].yards.set(-9999);
  currentDirectory() = r;
  showDirectoryRecord();
  EXPECT_EQ("*****", at(9, 13, 5));
  EXPECT_EQ("*****", at(65, 15, 5));
  EXPECT_EQ("-9999", at(9, 19, 5));
  EXPECT_EQ(' ', m.charAt(14, 13)) << "nothing past the area";
  EXPECT_EQ(' ', m.charAt(70, 15));
  EXPECT_EQ(-10000, currentDirectory().holes[0].yards.get()) << "the stored value stays";
  currentDirectory() = DirectoryRecord{};
  showDirectoryRecord();
  // Going back to zero must also remove the fifth star, which lies to the right of the four
  // columns a small number uses.
  EXPECT_EQ("   0 ", at(9, 13, 5));
  EXPECT_EQ("   0 ", at(65, 15, 5));
}

// The stops form a ring. Up from the name reaches the tees played, a second up the par of hole 18,
// and two Enters lead forward over the end to the name again.
TEST_F(DirectoryFormTest, UpFromTheFirstStopGoesToTheLastAndEnterBack) {
  type({kUp});
  m.pause([this] { EXPECT_EQ(std::make_pair(59, 23), cursor()); });
  type({kUp});
  m.pause([this] { EXPECT_EQ(std::make_pair(65, 21), cursor()) << "the par of hole 18"; });
  type({kEnter, kEnter});
  m.pause([this] { EXPECT_EQ(std::make_pair(12, 5), cursor()); });
  type({kEsc});
  EXPECT_TRUE(edit());
}

TEST_F(DirectoryFormTest, StopsInOrder) {
  const std::pair<int, int> texts[] = {{12, 5}, {12, 6}, {12, 7}, {56, 7}, {19, 9}, {61, 9}, {27, 10}};
  std::vector<std::pair<int, int>> expected(std::begin(texts), std::end(texts));
  for (int hole = 1; hole <= 18; ++hole) {
    // Hole 11 as an example: (11 - 1) % 9 = 1 gives column 9 + 7 = 16, and row 19 belongs to the
    // second nine. The par cell is two rows below the yards.
    int column = 9 + 7 * ((hole - 1) % 9), row = hole <= 9 ? 13 : 19;
    expected.push_back({column, row});
    expected.push_back({column, row + 2});
  }
  expected.push_back({59, 23});
  ASSERT_EQ(44u, expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // The index is captured by value because the check runs after the loop; the vector is still
    // there when edit() plays the script.
    m.pause([this, i, &expected] { EXPECT_EQ(expected[i], cursor()) << "stop " << i; });
    // Enter and Tab take turns, so both are shown to move forward. After the 44th key the cursor
    // is back on the first stop.
    type({i % 2 ? kTab : kEnter});
  }
  m.pause([this] { EXPECT_EQ(std::make_pair(12, 5), cursor()); });
  type({kEsc});
  EXPECT_TRUE(edit());
}

TEST_F(DirectoryFormTest, EmptyEntryInAHoleCellKeepsItsValue) {
  // The value is put into the record before editing. An Enter with nothing typed must be taken as
  // no change, not as a zero.
  currentDirectory().holes[0].yards.set(385);
  showDirectoryRecord();
  enterTimes(8);  // over the texts and the yards of hole 1
  type({kEsc});
  EXPECT_TRUE(edit());
  EXPECT_EQ(385, currentDirectory().holes[0].yards.get());
  EXPECT_EQ(" 385", at(9, 13, 4));
}

TEST_F(DirectoryFormTest, TextsTakeTheirCapacityAndTheAllowedCharacters) {
  enterTimes(6);  // to the 19th hole
  // The field holds three characters. {, | and ~ are refused, Y, e and s fill it, and the ! finds
  // no room, which makes four tones.
  m.keys("Y{e|s~!");
  type({kEsc});
  EXPECT_TRUE(edit());
  EXPECT_EQ("Yes", currentDirectory().nineteenthHole.str());
  EXPECT_EQ(4u, m.tones().size()) << "three refused characters and one too many";
}

// One text from the top of the form and the one at its very end, each at the start of its area and
// in white on blue.
TEST_F(DirectoryFormTest, TextsShownInTheMessageColours) {
  DirectoryRecord& r = currentDirectory();
  r.city.set("Springfield");
  r.teesPlayed.set("White");
  showDirectoryRecord();
  EXPECT_EQ("Springfield", at(12, 7, 11));
  EXPECT_EQ(0x1F, attr(12, 7));
  EXPECT_EQ("White", at(59, 23, 5));
}

}  // namespace
