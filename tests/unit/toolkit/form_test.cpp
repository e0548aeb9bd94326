// The record form on a record of its own: the window, the input areas, the
// ring of fields and the keys that end it, on a screen whose fields also end
// with Ctrl-Q.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/counted_string.h"
#include "platform/screen/crt.h"
#include "platform/screen/headless.h"
#include "scripted_keys.h"
#include "toolkit/form.h"
#include "toolkit/screen.h"
#include "toolkit/types.h"
#include "toolkit/windows.h"

namespace {

// Extended keys are 0x100 plus the scan code, which keeps them apart from characters in a script.
constexpr int kUp = 0x100 + 72, kDown = 0x100 + 80;
constexpr int kTab = 9, kEnter = 13, kEsc = 27;

// A record with only some of its members in the form: difference and rest have no field, so
// editing must leave them as they are.
struct Round {
  CountedString<8> date;
  Int16LE score;
  Int16LE rating;
  Int16LE difference;
  uint8_t rest[3];
};
// The date takes a length byte and 8 characters, the three integers 2 bytes each, and rest 3: 9 +
// 6 + 3 = 18. Padding would move the offsets that the field table takes from this struct.
static_assert(sizeof(Round) == 18);

// The value is typed one column right of where its area starts.
const FormField kRing[] = {
    {FieldKind::Text, 67, 6, 8, offsetof(Round, date), 8},
    {FieldKind::Integer, 39, 10, 5, offsetof(Round, score), 0, 38},
    {FieldKind::Integer, 39, 12, 5, offsetof(Round, rating), 0, 38},
};

// Counts the calls of the show callback. It outlives a single test, so SetUp and each case of the
// ring set it back to 0.
int shows = 0;
void countShow() { ++shows; }

// Opens the form window and paints the input areas before each test, so that a test only has to
// queue keys and call edit(). The screen points to colors and clockOn, so the earlier screen is
// restored before they are destroyed.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initWindowStack();
    saved_ = activeScreen();
    colors.messageFrame = 14;
    colors.messageBackground = 1;
    ScreenContext screen;
    screen.colors = &colors;
    screen.clockOn = &clockOn;
    screen.integerFieldLength = 3;
    screen.ctrlQEndsFields = true;
    setActiveScreen(screen);
    shows = 0;
    // The window comes first because the areas are painted onto it. 31 is the column of the title
    // and 10 the attribute of the two rules.
    openFormWindow("Handicap For: ANNE", 31, 10);
    paintInputAreas(kRing);
  }
  void TearDown() override { setActiveScreen(saved_); }

  void type(const std::vector<int>& script) { typeScript(m, script); }
  std::string at(int column, int row, int length) const { return m.text(column, row, length); }
  std::pair<int, int> cursor() const {  // 1-based screen position
    return {m.page().cursorColumn + 1, m.page().cursorRow + 1};
  }
  // Edits round in place through its bytes, so results are read from round afterwards. The queued
  // keys must include one that ends the form, as Enter, Tab and the arrows only go round the ring.
  KeyCode edit(const FormEditing& editing = {.show = countShow}) {
    return editFields(recordBytes(round), kRing, editing);
  }

  platform::HeadlessMachine m;
  ColorScheme colors;
  bool clockOn = false;
  ScreenContext saved_;
  Round round{};
};

TEST_F(FormTest, WindowWithRulesInTheGivenAttributeAndTheTitle) {
  EXPECT_EQ(std::string(77, '\xCD'), at(2, 4, 77));
  EXPECT_EQ(std::string(77, '\xCD'), at(2, 24, 77));
  EXPECT_EQ(10, m.attrAt(2, 4));
  EXPECT_EQ(10, m.attrAt(78, 24));
  EXPECT_EQ("Handicap For: ANNE", at(31, 2, 18));
  // Attribute 0 is black on black, so the frame takes up its cells without being seen.
  EXPECT_EQ(0x00, m.attrAt(1, 1)) << "the frame is invisible";
  EXPECT_EQ(0x00, m.attrAt(79, 25));
  EXPECT_EQ(1, windowStack().windowDepth);
}

// The numbers are typed from column 39, but their areas start at 38 and are five wide, to column
// 42. The cells just before and after each area must have another attribute.
TEST_F(FormTest, InputAreasFromTheirOwnColumn) {
  struct Area {
    int column, row, width;
  } areas[] = {{67, 6, 8}, {38, 10, 5}, {38, 12, 5}};
  for (const Area& a : areas) {
    SCOPED_TRACE(testing::Message() << a.column << "," << a.row);
    for (int i = 0; i < a.width; ++i) EXPECT_EQ(kInputAreaAttribute, m.attrAt(a.column + i, a.row));
    EXPECT_NE(kInputAreaAttribute, m.attrAt(a.column - 1, a.row));
    EXPECT_NE(kInputAreaAttribute, m.attrAt(a.column + a.width, a.row));
  }
}

// Enter, Tab and Down go forward, Up goes back, and both directions wrap. Enter, Down, Enter
// passes score and rating and returns to the date, where x is typed. With the closing Esc four
// fields have ended, so the record is shown four times.
TEST_F(FormTest, ARingEndedByEscOrCtrlQ) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    KeyCode ended;
    const char* date;
    int score, rating, shows;
  } cases[] = {
      {"Esc at once", {kEsc}, keys::esc, "", 0, 0, 1},
      {"Ctrl-Q at once", {keys::ctrlQ}, keys::ctrlQ, "", 0, 0, 1},
      {"the three in turn", {'9', '6', kEnter, '8', '7', kTab, '7', '2', kEsc}, keys::esc, "96", 87, 72, 3},
      {"Up from the first is the last", {kUp, '7', '0', keys::ctrlQ}, keys::ctrlQ, "", 0, 70, 2},
      {"Enter from the last is the first", {kEnter, kDown, kEnter, 'x', kEsc}, keys::esc, "x", 0, 0, 4},
      {"Up goes back", {kEnter, '5', kUp, 'd', keys::ctrlQ}, keys::ctrlQ, "d", 5, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty record, since a field left without typing keeps its old
    // value.
    round = Round{};
    shows = 0;
    type(c.keys);
    EXPECT_EQ(c.ended, edit());
    EXPECT_EQ(c.date, round.date.str());
    EXPECT_EQ(c.score, round.score.get());
    EXPECT_EQ(c.rating, round.rating.get());
    EXPECT_EQ(c.shows, shows) << "the record is shown after every field";
    EXPECT_EQ(0u, m.scriptLeft());
  }
  EXPECT_EQ(0, round.difference.get()) << "a field not in the table is left alone";
}

// Each pause records where the cursor waits before a field's first key. The numbers report column
// 39, not column 38 where their areas begin.
TEST_F(FormTest, EachFieldTypedAtItsColumnWithTheBlockCursor) {
  std::vector<std::pair<int, int>> seen;
  auto look = [&] { seen.push_back(cursor()); };
  m.pause(look);
  m.key(kEnter);
  m.pause(look);
  m.key(kEnter);
  m.pause(look);
  m.key(kEsc);
  edit();
  const std::vector<std::pair<int, int>> expected = {{67, 6}, {39, 10}, {39, 12}};
  EXPECT_EQ(expected, seen);
  EXPECT_EQ(0, m.page().cursorStart);
  EXPECT_EQ(7, m.page().cursorEnd);
}

TEST_F(FormTest, RecordNumberOnlyWhenGiven) {
  // Even a call made only for what it draws needs a key that ends it.
  m.key(kEsc);
  edit();
  EXPECT_EQ(std::string(13, ' '), at(65, 3, 13));
  m.key(kEsc);
  edit({.recordNumber = 13});
  // The number is set right in six columns after "Record ", so 7 + 6 = 13 cells from column 65 end
  // at column 77.
  EXPECT_EQ("Record     13", at(65, 3, 13));
  EXPECT_EQ(14, m.attrAt(65, 3)) << "messageFrame on black";
  EXPECT_EQ(14, m.attrAt(77, 3));
}

TEST_F(FormTest, TextFieldsEndOnTheGivenTerminators) {
  KeySet onlyEnter;
  onlyEnter.set(keys::enter);
  // Esc does nothing in this text field; Enter ends it and goes on to the
  // score, which ends on the screen's keys.
  type({'a', kEsc, 'b', kEnter, kEsc});
  // The given set replaces the screen's keys for text fields only, so the last Esc still ends the
  // form from the score.
  EXPECT_EQ(keys::esc, edit({.terminators = &onlyEnter}));
  EXPECT_EQ("ab", round.date.str());
}

// The field takes fewer characters than its area is wide, so clearing only the typed cells would
// leave the end of an older, longer value on the screen.
TEST_F(FormTest, RealFieldBlanksWhatWasTyped) {
  struct Rated {
    Real6 fee;
  } rated{};
  const FormField fee[] = {{FieldKind::Real, 21, 11, 10, offsetof(Rated, fee)}};
  paintInputAreas(fee);
  // Counted from 0, this is column 21 and row 11, the start of the fee's area.
  writeDirect(20, 10, 0x4E, "1000000.00");  // a value shown before, over the whole area
  m.keys("1234.5");
  m.key(keys::ctrlQ);
  // An empty FormEditing is enough: without a show callback nothing is drawn in place of the typed
  // number, and the area stays blank.
  EXPECT_EQ(keys::ctrlQ, editFields(recordBytes(rated), fee, {}));
  EXPECT_EQ(1234.5, rated.fee.toDouble());
  EXPECT_EQ(std::string(10, ' '), at(21, 11, 10)) << "the whole area, its tenth column too";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(kInputAreaAttribute, m.attrAt(21 + i, 11));
}

// Integers are set right and reals set left with two decimals; a value that does not fit becomes
// stars. The shifted field has 5 - (39 - 38) = 4 columns, so -999 fits and -1000 does not. A field
// of 3 columns may still use all 4 of its room, which is why 9999 is shown and -1098 is starred.
TEST_F(FormTest, NumbersShownInsideTheirAreas) {
  const FormField kShifted{FieldKind::Integer, 39, 10, 5, 0, 0, 38};
  struct Case {
    const char* name;
    FormField field;
    double real;  // for a real field
    int16_t integer;
    const char* shown;  // from the area's first column, over the area and the cell after it
  } cases[] = {
      // Typed one column right of the area's start: 4 columns of room.
      {"integer", kShifted, 0, 72, "   72."},
      {"widest integer that fits", kShifted, 0, -999, " -999."},
      {"integer one too wide", kShifted, 0, -1000, " ****."},
      {"integer filling its area", {FieldKind::Integer, 72, 5, 5, 0}, 0, -9999, "-9999."},
      {"integer too wide", {FieldKind::Integer, 72, 5, 5, 0}, 0, -32768, "*****."},
      {"integer in its 3 columns", {FieldKind::Integer, 39, 10, 5, 0, 0, 38, 3}, 0, 7, "   7 ."},
      {"3 columns, 4 of room", {FieldKind::Integer, 39, 10, 5, 0, 0, 38, 3}, 0, 9999, " 9999."},
      {"3 columns, one too wide", {FieldKind::Integer, 39, 10, 5, 0, 0, 38, 3}, 0, -1098, " ****."},
      {"real", {FieldKind::Real, 21, 11, 10, 0}, 7, 0, "7.00      ."},
      {"widest real that fits", {FieldKind::Real, 21, 11, 10, 0}, 1e6, 0, "1000000.00."},
      {"real too wide", {FieldKind::Real, 21, 11, 10, 0}, 1e38, 0, "**********."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FormField& f = c.field;
    const int start = f.areaColumn > 0 ? f.areaColumn : f.column;
    writeDirect(start - 1, f.row - 1, 0x07, std::string(20, '.'));  // what lay there before
    // Eights in another colour stand for an older value over the whole area. Any that remain, in
    // character or attribute, show that the area was not cleared, and the dots behind it show a
    // write that went too far.
    writeDirect(start - 1, f.row - 1, 0x4E, std::string(static_cast<size_t>(f.width), '8'));
    // Six bytes hold a real, the larger of the two number kinds used here.
    uint8_t bytes[6] = {};
    if (f.kind == FieldKind::Real) {
      setFieldReal(bytes, f, Real6::fromDouble(c.real));
    } else {
      setFieldInteger(bytes, f, c.integer);
    }
    uint8_t before[6];
    std::copy(std::begin(bytes), std::end(bytes), before);
    showNumberField(bytes, f);
    EXPECT_EQ(c.shown, at(start, f.row, static_cast<int>(strlen(c.shown))));
    const int last = start + f.width - 1;
    // Only values that leave the last cell blank, such as 7.00 in ten columns, can show whether
    // the old 0x4E was replaced there.
    if (m.charAt(last, f.row) == ' ') {
      EXPECT_EQ(kInputAreaAttribute, m.attrAt(last, f.row)) << "the area blanked";
    }
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), before)) << "the value stays as it is";
  }
}

// The integer is stored low byte first: 34 12 reads as 0x1234, and -2 is written as FE FF. The
// text has its length byte at offset 2 and room for 4, so the stored length 9 is read as 4 and
// vwxyz is cut to vwxy. The e behind it must survive.
TEST_F(FormTest, ValuesReadAndWrittenInTheRecordBytes) {
  const FormField text{FieldKind::Text, 1, 1, 5, 2, 4};
  const FormField number{FieldKind::Integer, 1, 1, 5, 0};
  uint8_t bytes[8] = {0x34, 0x12, 9, 'a', 'b', 'c', 'd', 'e'};
  EXPECT_EQ("abcd", fieldText(bytes, text)) << "a length above the capacity shows the capacity";
  EXPECT_EQ(0x1234, fieldInteger(bytes, number));
  setFieldText(bytes, text, "vwxyz");
  setFieldInteger(bytes, number, -2);
  const uint8_t expected[8] = {0xFE, 0xFF, 4, 'v', 'w', 'x', 'y', 'e'};
  EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), expected));
}

// The size checked is that of the field's own kind, whichever function is called. The real at
// offset 3 would end at 3 + 6 = 9, beyond the 8 bytes, so setFieldInteger refuses it although two
// bytes would fit there.
TEST_F(FormTest, AFieldOutsideItsRecordIsRefused) {
  uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const FormField fields[] = {
      {FieldKind::Text, 1, 1, 5, 2, 6},  // one byte too many
      {FieldKind::Real, 1, 1, 5, 3},     // six bytes from 3
      {FieldKind::Integer, 1, 1, 5, 7},  // one byte left
      {FieldKind::Integer, 1, 1, 5, 100},
  };
  for (const FormField& f : fields) {
    EXPECT_THROW(setFieldInteger(bytes, f, 0), std::out_of_range);
    EXPECT_THROW(setFieldText(bytes, f, "x"), std::out_of_range);
    EXPECT_THROW(fieldText(bytes, f), std::out_of_range);
  }
  // The check has to come before the first write, so a refused call leaves no half-written value
  // behind.
  const uint8_t untouched[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), untouched));
}

}  // namespace
