/*
 * Edits a record directly in its bytes, through a table giving each field's kind, offset and
 * screen position. editFields takes one field at a time: editField loads the value, hands it to
 * the line, real or integer editor, stores the result and returns the ending key, which picks the
 * next field. Loads and stores go through bytesOf, which checks the field against the record.
 * Table positions drop by one both for writeDirect, which counts from 0, and for crt calls, whose
 * origin lies inside the window frame.
 */
#include "toolkit/form.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/screen/crt.h"
#include "toolkit/screen.h"
#include "toolkit/types.h"
#include "toolkit/windows.h"

namespace {

int areaStart(const FormField& f) { return f.areaColumn > 0 ? f.areaColumn : f.column; }

// The field's input area as blanks in kInputAreaAttribute.
void blankInputArea(const FormField& f) {
  writeDirect(areaStart(f) - 1, f.row - 1, kInputAreaAttribute, spaces(f.width));
}

size_t fieldSize(const FormField& f) {
  switch (f.kind) {
    // The count byte comes first, then the characters; a negative capacity counts as 0 and leaves
    // just the count byte.
    case FieldKind::Text: return 1 + static_cast<size_t>(std::max(f.capacity, 0));
    case FieldKind::Real: return sizeof(Real6);
    case FieldKind::Integer: return sizeof(Int16LE);
  }
  return 0;
}

template <class Byte>
std::span<Byte> bytesOf(std::span<Byte> record, const FormField& f) {
  const size_t size = fieldSize(f);
  // Subtracting after the first test keeps offset plus size from wrapping round: in a 100-byte
  // record a 6-byte field fits up to offset 94.
  if (f.offset > record.size() || size > record.size() - f.offset)
    throw std::out_of_range("form field outside its record");
  return record.subspan(f.offset, size);
}

bool goesBack(KeyCode k) { return k == keys::up; }
bool goesOn(KeyCode k) { return k == keys::enter || k == keys::tab || k == keys::down; }

// Edits one field in place; the key that ended it.
KeyCode editField(std::span<uint8_t> record, const FormField& f, const KeySet& terminators) {
  const int column = f.column - 1, row = f.row - 1;
  KeyCode last = 0;
  bool up = false, esc = false;
  switch (f.kind) {
    case FieldKind::Text: {
      std::string text = fieldText(record, f);
      editLine(text, f.capacity, column, row, allowedCharacters(), terminators, last);
      setFieldText(record, f, text);
      break;
    }
    case FieldKind::Real: {
      // Loaded first because the number editor starts with empty text and keeps the value it was
      // given when nothing is typed.
      Real6 value = fieldReal(record, f);
      readRealField(value, column, row, up, esc, &last);
      setFieldReal(record, f, value);
      blankInputArea(f);
      break;
    }
    case FieldKind::Integer: {
      int16_t value = fieldInteger(record, f);
      readIntegerField(value, column, row, up, esc, &last);
      setFieldInteger(record, f, value);
      break;
    }
  }
  return last;
}

}  // namespace

std::string fieldText(std::span<const uint8_t> record, const FormField& f) {
  const std::span<const uint8_t> p = bytesOf(record, f);
  // A stored count above the capacity is cut: 200 in a field of capacity 20 reads 20 characters.
  const size_t length = std::min<size_t>(p[0], p.size() - 1);
  return std::string(reinterpret_cast<const char*>(p.data() + 1), length);
}

void setFieldText(std::span<uint8_t> record, const FormField& f, std::string_view text) {
  const std::span<uint8_t> p = bytesOf(record, f);
  const size_t length = std::min(text.size(), p.size() - 1);
  // Bytes after the new length keep their old contents; the count alone says how many belong to
  // the text.
  p[0] = static_cast<uint8_t>(length);
  std::memcpy(p.data() + 1, text.data(), length);
}

Real6 fieldReal(std::span<const uint8_t> record, const FormField& f) {
  Real6 value;
  std::memcpy(value.bytes, bytesOf(record, f).data(), sizeof value.bytes);
  return value;
}

void setFieldReal(std::span<uint8_t> record, const FormField& f, const Real6& value) {
  std::memcpy(bytesOf(record, f).data(), value.bytes, sizeof value.bytes);
}

int16_t fieldInteger(std::span<const uint8_t> record, const FormField& f) {
  Int16LE value;
  std::memcpy(value.bytes, bytesOf(record, f).data(), sizeof value.bytes);
  return value.get();
}

void setFieldInteger(std::span<uint8_t> record, const FormField& f, int16_t value) {
  Int16LE bytes;
  bytes.set(value);
  std::memcpy(bytesOf(record, f).data(), bytes.bytes, sizeof bytes.bytes);
}

void writeAtScreen(int column, int row, std::string_view text) {
  crt::gotoXY(column - 1, row - 1);
  crt::write(text);
}

void showNumberField(std::span<const uint8_t> record, const FormField& f) {
  std::string text = f.kind == FieldKind::Real ? formatFixed2(fieldReal(record, f), f.shownWidth)
                                               : crt::rightAligned(fieldInteger(record, f), f.shownWidth);
  // Columns from the value to the end of the area: column 30 in an area of width 10 starting at 28
  // leaves 8, so a nine-character number shows as eight stars.
  const int room = std::max(areaStart(f) + f.width - f.column, 0);
  if (static_cast<int>(text.size()) > room) text = repeatChar(room, '*');
  blankInputArea(f);
  writeAtScreen(f.column, f.row, text);
}

void openFormWindow(std::string_view title, int titleColumn, uint8_t ruleAttribute) {
  openWindow(1, 1, 79, 25, 0, 0);
  homeAndClear();
  crt::textBackground(0);
  const std::string rule = repeatChar(77, '\xCD');
  writeDirect(1, 3, ruleAttribute, rule);
  writeDirect(1, 23, ruleAttribute, rule);
  crt::gotoXY(titleColumn - 1, 1);
  crt::writeln(title);
}

void paintInputAreas(std::span<const FormField> fields) {
  crt::textBackground(1);
  for (const FormField& f : fields) blankInputArea(f);
}

void showRecordNumber(int number) {
  const uint8_t a = static_cast<uint8_t>(screenColors().messageFrame);
  writeDirect(64, 2, a, "Record ");
  writeDirect(72, 2, a, crt::rightAligned(number, 5));
}

KeyCode editFields(std::span<uint8_t> record, std::span<const FormField> fields, const FormEditing& editing) {
  setCursorSize(7);
  if (editing.recordNumber) showRecordNumber(*editing.recordNumber);
  const size_t count = fields.size();
  size_t at = 0;
  for (;;) {
    const KeySet& terminators = editing.terminators ? *editing.terminators : screenFieldTerminators();
    const KeyCode last = editField(record, fields[at], terminators);
    // Runs before the key is looked at, so the last value is shown even when that key ends the
    // editing.
    if (editing.show) editing.show();
    // Adding count before taking one off keeps the unsigned index from falling below 0: of 5
    // fields, 0 goes to 4.
    if (goesBack(last)) at = (at + count - 1) % count;
    else if (goesOn(last)) at = (at + 1) % count;
    else return last;
  }
}
