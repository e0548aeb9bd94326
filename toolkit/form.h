#pragma once
// Record forms: the fields of one record laid out on the full screen, their
// input areas painted, and the fields edited one after another in a ring.
// A form works on the record it is given (its bytes and a table of fields)
// and keeps no state of its own; the caller draws its labels, shows the
// record and writes it away.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "formats/int16.h"
#include "formats/real6.h"
#include "toolkit/editor.h"

enum class FieldKind { Text, Real, Integer };

// One field of the record on the form. Columns and rows are 1-based screen
// positions.
struct FormField {
  FieldKind kind;
  int column, row;  // where the value is typed and shown
  int width;        // of the input area
  // Where the value lies in the record: a counted text of `capacity`, a
  // Real6 or an Int16LE.
  size_t offset;
  int capacity = 0;    // a text's; also the most characters typed
  int areaColumn = 0;  // where the input area starts, when not at `column`
  int shownWidth = 4;  // the fewest columns a number is shown in
};

constexpr uint8_t kInputAreaAttribute = 31;  // white on blue

// The bytes of a record, for a form to work on.
template <class Record>
std::span<uint8_t> recordBytes(Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  return {reinterpret_cast<uint8_t*>(&record), sizeof record};
}

// A field's value in the record. A field that does not lie wholly inside
// the record is a fault of its table: std::out_of_range, nothing touched.
std::string fieldText(std::span<const uint8_t> record, const FormField& f);               // at most the capacity
void setFieldText(std::span<uint8_t> record, const FormField& f, std::string_view text);  // cut to the capacity
Real6 fieldReal(std::span<const uint8_t> record, const FormField& f);
void setFieldReal(std::span<uint8_t> record, const FormField& f, const Real6& value);
int16_t fieldInteger(std::span<const uint8_t> record, const FormField& f);
void setFieldInteger(std::span<uint8_t> record, const FormField& f, int16_t value);

// Text output at a screen position, inside the full-screen form window.
void writeAtScreen(int column, int row, std::string_view text);

// Shows a real or integer field's value at the field's column in the
// current colours: a real with two decimals, an integer right-aligned, both
// in at least the field's shownWidth columns. The input area is blanked
// first, so nothing of a
// longer value shown before remains; a value wider than the room from the
// column to the end of the area shows as that room full of "*" (the record
// keeps its value).
void showNumberField(std::span<const uint8_t> record, const FormField& f);

// Opens the full-screen form window (1, 1, 79, 25): an invisible frame, the
// interior cleared to black and the text background black, a rule of 77
// double lines in ruleAttribute at (2, 4) and at (2, 24), and the title at
// (titleColumn, 2), the line ended.
void openFormWindow(std::string_view title, int titleColumn, uint8_t ruleAttribute);
// Sets the text background to blue and paints every field's input area as
// blanks in kInputAreaAttribute.
void paintInputAreas(std::span<const FormField> fields);
// "Record " at (65, 3) and the number right-aligned in 5 columns at
// (73, 3), both in the screen's messageFrame colour on black.
void showRecordNumber(int number);

// How a form is edited.
struct FormEditing {
  // Shown with showRecordNumber before the first field, when given.
  std::optional<int> recordNumber = std::nullopt;
  // The keys that end a text field; none given: the active screen's
  // (screenFieldTerminators). Number fields always end on the active
  // screen's, so a form that gives its own gives the same keys.
  const KeySet* terminators = nullptr;
  // Runs after every field; writes the record into the form.
  void (*show)() = nullptr;
};

// Sets the block cursor and the record number, then visits the fields in
// table order from the first. Each is edited in place in the record: a
// text with editLine (up to its capacity, allowedCharacters), a real with
// readRealField and then its whole input area blanked in
// kInputAreaAttribute (so that nothing of a longer typed text remains beside
// the value shown next), an integer with readIntegerField. Then `show` runs, and the key that
// ended the field decides: Up goes to the field before (from the first to
// the last), Enter, Tab and Down to the next (from the last to the first),
// any other terminator (Esc, and Ctrl-Q where the terminators hold it) ends
// the editing and is returned. Nothing is undone: what was typed stays in
// the record. At least one field.
KeyCode editFields(std::span<uint8_t> record, std::span<const FormField> fields, const FormEditing& editing);
