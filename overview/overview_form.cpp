// The course-overview form: labels, the rates in two columns, par and
// yardage at the right, four comment lines.
#include "coursedb/database.h"
#include "overview/overview.h"
#include "platform/screen/crt.h"
#include "toolkit/form.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

// Gives a member's byte offset in OverviewRecord, so the table can tie each field to a place in
// the raw record bytes the form functions work on; it also takes an array element such as
// comments[2].
#define AT(member) offsetof(OverviewRecord, member)
// In the order of editing.
// clang-format off
const FormField kFields[] = {
    {FieldKind::Text, 12, 5, 50, AT(courseName), 50},
    {FieldKind::Text, 13, 7, 12, AT(proShop), 12},
    {FieldKind::Text, 43, 7, 12, AT(clubHouse), 12},
    {FieldKind::Real, 21, 11, 10, AT(weekDayRate9)},
    {FieldKind::Real, 41, 11, 10, AT(weekDayRate18)},
    {FieldKind::Real, 21, 13, 10, AT(weekendRate9)},
    {FieldKind::Real, 41, 13, 10, AT(weekendRate18)},
    {FieldKind::Real, 21, 15, 10, AT(powerCartRate9)},
    {FieldKind::Real, 41, 15, 10, AT(powerCartRate18)},
    {FieldKind::Real, 21, 17, 10, AT(pullCartRate9)},
    {FieldKind::Real, 41, 17, 10, AT(pullCartRate18)},
    {FieldKind::Integer, 72, 5, 5, AT(par)},
    {FieldKind::Integer, 72, 6, 5, AT(yardage)},
    {FieldKind::Text, 13, 19, 65, AT(comments[0]), 65},
    {FieldKind::Text, 13, 20, 65, AT(comments[1]), 65},
    {FieldKind::Text, 13, 21, 65, AT(comments[2]), 65},
    {FieldKind::Text, 13, 22, 65, AT(comments[3]), 65},
};
// clang-format on
#undef AT

}  // namespace

// Draws the fixed parts of the form; the record's values come from showOverviewRecord.
void drawOverviewForm() {
  openFormWindow(overviewProfile().title, 29, 2);
  const struct {
    const char* text;
    int column, row;
  } labels[] = {
      {"Course:", 3, 5},          {"Pro Shop:", 3, 7},       {"Club House:", 31, 7},   {"9 HOLES", 21, 9},
      {"18 HOLES", 41, 9},        {"Week Day Rate:", 3, 11}, {"Weekend Rate:", 3, 13}, {"Power Cart Rate:", 3, 15},
      {"Pull Cart Rate:", 3, 17}, {"Par:", 67, 5},           {"Yrd:", 67, 6},          {"Comments:", 3, 19}};
  for (const auto& l : labels) writeAtScreen(l.column, l.row, l.text);
  const std::string line = repeatChar(10, '\xC4');
  // writeDirect counts cells from zero, as the subtraction in showOverviewRecord shows: (19, 9) is
  // column 20, row 10, just under the "9 HOLES" heading.
  writeDirect(19, 9, 15, line);
  writeDirect(39, 9, 15, line);
  // These are the rows of the rate fields in kFields, whose columns are 21 and 41; the dollar sign
  // stands one cell to the left, so moving a field means moving its sign too.
  for (int row : {11, 13, 15, 17}) {
    writeAtScreen(20, row, "$");
    writeAtScreen(40, row, "$");
  }
}

void paintOverviewInputAreas() { paintInputAreas(kFields); }

// Fills the form from the current record, each field found by its offset; editOverviewRecord also
// hands this function to editFields as its show callback.
void showOverviewRecord() {
  const ColorScheme& c = screenColors();
  const uint8_t textAttr = attribute(c.messageFrame, c.messageBackground);
  const std::span<const uint8_t> record = currentRecordBytes();
  crt::textBackground(1);
  for (const FormField& f : kFields) {
    switch (f.kind) {
      // Table positions count from one: the course name at (12, 5) goes to cell (11, 4).
      case FieldKind::Text: writeDirect(f.column - 1, f.row - 1, textAttr, fieldText(record, f)); break;
      case FieldKind::Real:
      case FieldKind::Integer: showNumberField(record, f); break;
    }
  }
}

// Edits the current record's own bytes, taking the fields in table order.
void editOverviewRecord(int recordNumber) {
  editFields(currentRecordBytes(), kFields, {.recordNumber = recordNumber, .show = showOverviewRecord});
}
