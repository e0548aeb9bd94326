// The course-directory form: address and telephone numbers, then the card
// of the 18 holes with the front-nine, back-nine and total sums.
#include <array>
#include <vector>

#include "coursedb/database.h"
#include "directory/directory.h"
#include "platform/screen/crt.h"
#include "toolkit/form.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

// The byte offset of a member in the record, by which a form field finds its value; undefined
// again after the tables.
#define AT(member) offsetof(DirectoryRecord, member)

// Each hole takes 4 bytes, the yards in the first two and the par in the next two. Holes count
// from 1, so hole 10 starts 36 bytes into the card.
constexpr size_t holeOffset(int hole) { return offsetof(DirectoryRecord, holes) + 4 * static_cast<size_t>(hole - 1); }
// Holes stand 7 columns apart and the back nine starts again at the left: holes 1 and 10 are at
// column 9, holes 9 and 18 at column 65.
constexpr int holeColumn(int hole) { return hole <= 9 ? 9 + 7 * (hole - 1) : 9 + 7 * (hole - 10); }
constexpr int yardsRow(int hole) { return hole <= 9 ? 13 : 19; }

// The stops before the card, in the order they are edited; columns and rows count from 1.
const FormField kTexts[] = {
    {FieldKind::Text, 12, 5, 50, AT(courseName), 50},    {FieldKind::Text, 12, 6, 30, AT(address), 30},
    {FieldKind::Text, 12, 7, 25, AT(city), 25},          {FieldKind::Text, 56, 7, 10, AT(postalCode), 10},
    {FieldKind::Text, 19, 9, 12, AT(proShopNumber), 12}, {FieldKind::Text, 61, 9, 12, AT(clubHouseNumber), 12},
    {FieldKind::Text, 27, 10, 3, AT(nineteenthHole), 3},
};
// Kept apart from the other texts because it is edited last, after the 18 holes.
const FormField kTeesPlayed{FieldKind::Text, 59, 23, 15, AT(teesPlayed), 15};

// The sums, shown only.
const FormField kSums[] = {
    {FieldKind::Integer, 72, 13, 7, AT(outYards)},   {FieldKind::Integer, 72, 15, 7, AT(outPar)},
    {FieldKind::Integer, 72, 19, 7, AT(inYards)},    {FieldKind::Integer, 72, 21, 7, AT(inPar)},
    {FieldKind::Integer, 16, 23, 7, AT(totalYards)}, {FieldKind::Integer, 30, 23, 7, AT(totalPar)},
};
#undef AT

FormField yardsField(int hole) { return {FieldKind::Integer, holeColumn(hole), yardsRow(hole), 5, holeOffset(hole)}; }
// The par lies two rows below its hole's yards on the screen and two bytes after them in the
// record.
FormField parField(int hole) {
  return {FieldKind::Integer, holeColumn(hole), yardsRow(hole) + 2, 5, holeOffset(hole) + 2};
}

// The 44 stops in the order of editing.
const std::vector<FormField>& stops() {
  // Built once, at the first call, and kept, so the returned reference stays valid. The 7 texts
  // come first, then yards and par for each hole in turn (36 stops), then the tees played.
  static const std::vector<FormField> fields = [] {
    std::vector<FormField> v(std::begin(kTexts), std::end(kTexts));
    for (int hole = 1; hole <= 18; ++hole) {
      v.push_back(yardsField(hole));
      v.push_back(parField(hole));
    }
    v.push_back(kTeesPlayed);
    return v;
  }();
  return fields;
}

// Form fields count columns and rows from 1, writeDirect from 0.
void showText(const FormField& f, uint8_t attr) {
  writeDirect(f.column - 1, f.row - 1, attr, fieldText(currentRecordBytes(), f));
}
void showInteger(const FormField& f) { showNumberField(currentRecordBytes(), f); }

}  // namespace

void drawDirectoryForm() {
  openFormWindow(directoryProfile().title, 31, 2);
  const struct {
    const char* text;
    int column, row;
  } labels[] = {{"Course:", 3, 5},
                {"Address:", 3, 6},
                {"City:", 3, 7},
                {"Postal Code:", 43, 7},
                {"Pro-Shop Number:", 3, 9},
                {"Club House Number:", 43, 9},
                {"Is there a \"19th\" hole:", 3, 10},
                {"OUT", 74, 12},
                {"Yds", 3, 13},
                {"Par", 3, 15},
                {"IN", 74, 18},
                {"Yds", 3, 19},
                {"Par", 3, 21},
                {"Total Yards:", 3, 23},
                {"Par:", 25, 23},
                {"Tees Played:", 46, 23}};
  for (const auto& l : labels) writeAtScreen(l.column, l.row, l.text);
  const char* const front[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th"};
  // The front nine's headings have three characters and start a column further right than the back
  // nine's four, so both end in the same column: "1st" covers 10 to 12, "10th" 9 to 12.
  for (int i = 0; i < 9; ++i) {
    writeAtScreen(10 + 7 * i, 12, front[i]);
    writeAtScreen(9 + 7 * i, 18, std::to_string(10 + i) + "th");
  }
}

// The sums are no stops, so their areas are painted by a second call.
void paintDirectoryInputAreas() {
  paintInputAreas(stops());
  paintInputAreas(kSums);
}

// Also handed to the editor as its way to show the record. The totals are computed before any
// field is drawn, so that the sums shown agree with the card above them.
void showDirectoryRecord() {
  const ColorScheme& c = screenColors();
  const uint8_t textAttr = attribute(c.messageFrame, c.messageBackground);
  crt::textBackground(1);
  computeDirectoryTotals();
  for (const FormField& f : kTexts) showText(f, textAttr);
  for (int hole = 1; hole <= 18; ++hole) {
    showInteger(yardsField(hole));
    showInteger(parField(hole));
  }
  for (const FormField& f : kSums) showInteger(f);
  showText(kTeesPlayed, textAttr);
}

void editDirectoryRecord(int recordNumber) {
  // Only the stops are handed over for editing, so the sums can't be typed into; they change
  // through the show function, which computes them anew.
  editFields(currentRecordBytes(), stops(), {.recordNumber = recordNumber, .show = showDirectoryRecord});
}
