// The course-overview form: what it shows and the order of its fields.
#include "coursedb_fixture.h"

namespace {

using namespace dbkeys;

// Checks the course-overview form through the headless screen and the shared record in
// currentOverview(). SetUp starts the module and paints the labels and input areas; show() then
// replaces the shared record and displays it. For editing, a test first queues its whole key
// script, then calls edit(), and afterwards inspects both record and screen. Checks passed to
// m.pause run at their place within the script. Screen positions count from 1, except those from
// cursor(), which count from 0.
class OverviewFormTest : public CourseDbTest {
 protected:
  void SetUp() override {
    CourseDbTest::SetUp();
    startModule(overviewProfile());
    drawOverviewForm();
    paintOverviewInputAreas();
  }
  void show(const OverviewRecord& r) {
    currentOverview() = r;
    showOverviewRecord();
  }
  // The cursor, 0-based on the whole screen.
  std::pair<int, int> cursor() const {
    return {platform::machine().page.cursorColumn, platform::machine().page.cursorRow};
  }
  // The keys must be queued before this call, the closing Esc among them, since the editor takes
  // its input from the script.
  bool edit(int recordNumber = 1) {
    return runUntilIdle([recordNumber] { editOverviewRecord(recordNumber); });
  }
};

TEST_F(OverviewFormTest, StaticTextAtItsPlaces) {
  EXPECT_EQ("Course Overview and Costs", at(29, 2, 25));
  struct Label {
    const char* text;
    int column, row;
  } labels[] = {
      {"Course:", 3, 5},          {"Pro Shop:", 3, 7},       {"Club House:", 31, 7},   {"9 HOLES", 21, 9},
      {"18 HOLES", 41, 9},        {"Week Day Rate:", 3, 11}, {"Weekend Rate:", 3, 13}, {"Power Cart Rate:", 3, 15},
      {"Pull Cart Rate:", 3, 17}, {"Par:", 67, 5},           {"Yrd:", 67, 6},          {"Comments:", 3, 19}};
  for (const Label& l : labels) {
    EXPECT_EQ(l.text, at(l.column, l.row, static_cast<int>(strlen(l.text))));
    EXPECT_EQ(0x0F, attr(l.column, l.row)) << l.text << ": the left-window text colour on black";
  }
  // In the PC character set \xCD is a double horizontal line and \xC4 a single one. The 77 columns
  // from 2 to 78 lie just inside the frame.
  EXPECT_EQ(std::string(77, '\xCD'), at(2, 4, 77));
  EXPECT_EQ(0x02, attr(2, 4));
  EXPECT_EQ(std::string(77, '\xCD'), at(2, 24, 77));
  EXPECT_EQ(std::string(10, '\xC4'), at(20, 10, 10));
  EXPECT_EQ(std::string(10, '\xC4'), at(40, 10, 10));
  EXPECT_EQ(0x0F, attr(40, 10));
  // These are the four rate rows; the dollar signs stand one column before the input areas at 21
  // and 41.
  for (int row : {11, 13, 15, 17}) {
    EXPECT_EQ("$", at(20, row, 1));
    EXPECT_EQ("$", at(40, row, 1));
  }
  EXPECT_EQ(0x00, attr(1, 1)) << "the frame is invisible: black on black";
  EXPECT_EQ(0x00, attr(79, 25));
}

TEST_F(OverviewFormTest, InputAreasInWhiteOnBlue) {
  struct Area {
    int column, row, width;
  } areas[] = {{12, 5, 50}, {13, 7, 12}, {43, 7, 12},  {21, 11, 10}, {41, 17, 10},
               {72, 5, 5},  {72, 6, 5},  {13, 19, 65}, {13, 22, 65}};
  for (const Area& a : areas) {
    SCOPED_TRACE(testing::Message() << a.column << "," << a.row);
    // 31 is white (15) on blue (1 * 16). The cells on both sides must differ, which pins the exact
    // width: the course name covers columns 12 to 61, so 11 and 62 are tested.
    for (int i = 0; i < a.width; ++i) EXPECT_EQ(31, attr(a.column + i, a.row));
    EXPECT_NE(31, attr(a.column + a.width, a.row));
    EXPECT_NE(31, attr(a.column - 1, a.row));
  }
}

TEST_F(OverviewFormTest, ZeroRecordShowsEmptyTextsAndZeros) {
  show(OverviewRecord{});
  EXPECT_EQ(std::string(50, ' '), at(12, 5, 50));
  for (int row : {11, 13, 15, 17}) {
    EXPECT_EQ("0.00", at(21, row, 4));
    EXPECT_EQ("0.00", at(41, row, 4));
  }
  // The number is right-aligned in four columns and the fifth stays blank, so a yardage of 6100
  // begins at the area's first column.
  EXPECT_EQ("   0 ", at(72, 5, 5));
  EXPECT_EQ("   0 ", at(72, 6, 5));
}

TEST_F(OverviewFormTest, RatesWithTwoDecimals) {
  struct Case {
    double value;
    const char* shown;
  } cases[] = {
      {0, "0.00      "}, {12.5, "12.50     "}, {1234.5, "1234.50   "}, {7, "7.00      "}, {99.99, "99.99     "}};
  for (const Case& c : cases) {
    paintOverviewInputAreas();
    OverviewRecord r{};
    // 99.99 has no exact binary form, so that case also shows that rounding to two decimals
    // restores the digits.
    r.weekendRate18 = Real6::fromDouble(c.value);
    show(r);
    EXPECT_EQ(c.shown, at(41, 13, 10)) << c.value;
  }
}

TEST_F(OverviewFormTest, TextsInTheMessageColoursOnlyTheirCharacters) {
  OverviewRecord r{};
  r.courseName.set("PINE VALLEY");
  // The four comment lines take rows 19 to 22, so index 3 appears on row 22.
  r.comments[3].set("Last line");
  show(r);
  EXPECT_EQ("PINE VALLEY ", at(12, 5, 12));
  EXPECT_EQ(0x1F, attr(12, 5));
  EXPECT_EQ("Last line", at(13, 22, 9));
}

TEST_F(OverviewFormTest, FieldsInOrder) {
  // One entry per field: three texts, eight rates, par, yardage and four comment lines make 17.
  // With one more or one less, the cursor would not be back on the course name at the pause below.
  const char* entries[] = {"Pine Valley", "Pro", "Club", "1",    "2",   "3",   "4",     "5.5", "6",
                           "7",           "8",   "72",   "6543", "one", "two", "three", "four"};
  const int terminators[] = {kEnter, kTab, kDown};  // each goes on to the next field
  for (size_t i = 0; i < std::size(entries); ++i) {
    m.keys(entries[i]);
    type({terminators[i % 3]});
  }
  // Past the last field the first one comes again; Esc there keeps its text.
  m.pause([this] { EXPECT_EQ(std::make_pair(11, 4), cursor()); });
  m.key(kEsc);
  EXPECT_TRUE(edit());
  const OverviewRecord& r = currentOverview();
  EXPECT_EQ("Pine Valley", r.courseName.str());
  EXPECT_EQ("Pro", r.proShop.str());
  EXPECT_EQ("Club", r.clubHouse.str());
  // The rates are entered row by row, 9 holes before 18, and this list must keep that order to
  // line up with the values.
  const Real6* rates[] = {&r.weekDayRate9,   &r.weekDayRate18,   &r.weekendRate9,  &r.weekendRate18,
                          &r.powerCartRate9, &r.powerCartRate18, &r.pullCartRate9, &r.pullCartRate18};
  const double values[] = {1, 2, 3, 4, 5.5, 6, 7, 8};
  // Exact comparison works because whole numbers this small and 5.5 have exact binary forms.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(values[i], rates[i]->toDouble()) << "rate " << i;
  EXPECT_EQ(72, r.par.get());
  EXPECT_EQ(6543, r.yardage.get());
  EXPECT_EQ("one", r.comments[0].str());
  EXPECT_EQ("two", r.comments[1].str());
  EXPECT_EQ("three", r.comments[2].str());
  EXPECT_EQ("four", r.comments[3].str());
}

// Entries left with Up must be stored just like those left with Enter: "Last" is typed before
// moving up and is still expected at the end.
TEST_F(OverviewFormTest, UpFromTheFirstFieldGoesToTheLast) {
  type({kUp});
  // (12, 21) from 0 is column 13, row 22 from 1, the start of the last comment line.
  m.pause([this] { EXPECT_EQ(std::make_pair(12, 21), cursor()) << "comments line 4"; });
  m.keys("Last");
  type({kUp});
  m.keys("Third");
  type({kEnter});
  m.pause([this] { EXPECT_EQ(std::make_pair(12, 21), cursor()); });
  type({kEnter});
  m.pause([this] { EXPECT_EQ(std::make_pair(11, 4), cursor()) << "back to the course name"; });
  m.keys("First");
  m.key(kEsc);
  EXPECT_TRUE(edit());
  EXPECT_EQ("Last", currentOverview().comments[3].str());
  EXPECT_EQ("Third", currentOverview().comments[2].str());
  EXPECT_EQ("First", currentOverview().courseName.str());
}

TEST_F(OverviewFormTest, EscEndsAtOnceKeepingWhatWasEntered) {
  OverviewRecord r{};
  r.courseName.set("OLD");
  r.par.set(70);
  show(r);
  // Three Enters pass the course name, pro shop and club house and stop on the first rate. Leaving
  // a text without typing keeps it, so "OLD" survives.
  type({kEnter, kEnter, kEnter});
  m.keys("9.5");
  type({kEsc});
  EXPECT_TRUE(edit());
  EXPECT_EQ("OLD", currentOverview().courseName.str());
  EXPECT_EQ(9.5, currentOverview().weekDayRate9.toDouble());
  EXPECT_EQ(70, currentOverview().par.get());
  EXPECT_EQ("9.50", at(21, 11, 4));
}

TEST_F(OverviewFormTest, ANewRateLeavesNothingOfTheOldDigits) {
  OverviewRecord r{};
  r.weekDayRate9 = Real6::fromDouble(1234.5);
  show(r);
  ASSERT_EQ("1234.50", at(21, 11, 7));
  type({kEnter, kEnter, kEnter});
  m.keys("7");
  type({kEsc});
  EXPECT_TRUE(edit());
  // The old value filled seven columns and the new one fills four, so the remaining six of the ten
  // must be blanked without losing the blue.
  EXPECT_EQ("7.00      ", at(21, 11, 10));
  EXPECT_EQ(31, attr(28, 11));
}

TEST_F(OverviewFormTest, AShortRateAfterATenColumnOneLeavesNoDigit) {
  OverviewRecord wide{}, narrow{};
  wide.weekDayRate9 = Real6::fromDouble(1e6);
  narrow.weekDayRate9 = Real6::fromDouble(7);
  show(wide);
  ASSERT_EQ("1000000.00", at(21, 11, 10));
  // No repainting of the input areas comes between the two calls, so showing the record must
  // itself blank the old digits, up to column 30, the last of the area.
  show(narrow);
  EXPECT_EQ("7.00      ", at(21, 11, 10));
  EXPECT_EQ(31, attr(30, 11));
}

TEST_F(OverviewFormTest, NumbersTooWideForTheirAreasShowAsStars) {
  OverviewRecord r{};
  // Both integers need six characters in an area of five. Of the rates below, 12345678.9 misses by
  // just one: "12345678.90" has 11 characters for 10 columns.
  r.par.set(-32768);
  r.yardage.set(-10000);
  r.pullCartRate18 = Real6::fromDouble(1e38);
  r.weekendRate9 = Real6::fromDouble(12345678.9);
  // The bytes are compared after display to prove that the stars replace only the shown text and
  // not the value.
  const std::string before = bytesOf(r);
  show(r);
  EXPECT_EQ("*****", at(72, 5, 5));
  EXPECT_EQ("*****", at(72, 6, 5));
  EXPECT_EQ("**********", at(41, 17, 10));
  EXPECT_EQ("**********", at(21, 13, 10));
  for (int row : {5, 6}) EXPECT_EQ(' ', m.charAt(77, row)) << "nothing past the area";
  EXPECT_EQ(' ', m.charAt(51, 17));
  EXPECT_EQ(' ', m.charAt(31, 13));
  EXPECT_EQ(before, bytesOf(currentOverview())) << "the stored values stay";
  show(OverviewRecord{});
  EXPECT_EQ("   0 ", at(72, 5, 5));
  EXPECT_EQ("0.00      ", at(41, 17, 10));
}

TEST_F(OverviewFormTest, AHugeRateTypedStaysInItsArea) {
  type({kEnter, kEnter, kEnter});
  m.keys("1E38");
  type({kEsc});
  EXPECT_TRUE(edit());
  // The tolerance is a millionth of the value, since 1e38 can't be stored exactly.
  EXPECT_NEAR(1e38, currentOverview().weekDayRate9.toDouble(), 1e32);
  EXPECT_EQ("**********", at(21, 11, 10));
  // Written out with two decimals the rate would need 42 characters and run across the 18-holes
  // column. Columns 31 to 39 are the gap before its dollar sign.
  EXPECT_EQ(std::string(9, ' '), at(31, 11, 9)) << "nothing up to the 18-holes column";
  EXPECT_EQ("0.00      ", at(41, 11, 10));
}

TEST_F(OverviewFormTest, AnEmptyEntryKeepsTheNumber) {
  OverviewRecord r{};
  r.weekendRate9 = Real6::fromDouble(12.5);
  r.yardage.set(6100);
  show(r);
  // Three texts, eight rates and par make twelve fields to pass; the Esc then leaves the yardage
  // with nothing typed as well.
  for (int i = 0; i < 12; ++i) type({kEnter});  // to the yardage, over the rates and par
  type({kEsc});
  EXPECT_TRUE(edit());
  EXPECT_EQ(12.5, currentOverview().weekendRate9.toDouble());
  EXPECT_EQ(6100, currentOverview().yardage.get());
  EXPECT_EQ("12.50", at(21, 13, 5));
  EXPECT_EQ("6100", at(72, 6, 4));
}

TEST_F(OverviewFormTest, RecordNumberAndBlockCursorWhileEditing) {
  // One number of one digit and one of two. The script is used up by each edit, so the Esc is
  // queued again every time.
  for (int number : {5, 13}) {
    type({kEsc});
    EXPECT_TRUE(edit(number));
    EXPECT_EQ("Record ", at(65, 3, 7));
    EXPECT_EQ(number, recordNumberShown());
    EXPECT_EQ(0x0F, attr(73, 3));
    EXPECT_EQ(0, platform::machine().page.cursorStart) << "a full block";
  }
}

// The two characters beyond the capacity are dropped, and the first twelve stay as typed.
TEST_F(OverviewFormTest, TextsTakeAtMostTheirCapacity) {
  type({kEnter, kEnter, kEnter});  // to the first rate
  type({kUp, kUp});                // back to the pro shop
  m.keys("ABCDEFGHIJKLMN");        // 14 characters in a field of 12
  type({kEsc});
  EXPECT_TRUE(edit());
  EXPECT_EQ("ABCDEFGHIJKL", currentOverview().proShop.str());
}

}  // namespace
