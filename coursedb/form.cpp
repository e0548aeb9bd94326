/*
 * Links the fields of a database form to the shared record buffer and to their places on the
 * screen. Each FormField gives the offset of its value in currentRecord and the position of its
 * input area, so the same functions serve different record layouts. The form window is opened
 * first, then the input areas are painted and the values written over them. editFields changes
 * currentRecord directly as the user moves between fields; nothing here writes to the file, which
 * is left to the caller.
 */
#include "coursedb/form.h"

#include <algorithm>
#include <cstdio>

#include "coursedb/database.h"
#include "platform/crt.h"
#include "toolkit/editor.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {
uint8_t* bytesOf(const FormField& f) { return databaseState().currentRecord + f.offset; }
}  // namespace

std::string fieldText(const FormField& f) {
  const uint8_t* p = bytesOf(f);
  // The stored length byte is limited to the capacity, so a byte of 200 in a field of 40 yields 40
  // characters and no bytes of the next field.
  const int length = p[0] < f.capacity ? p[0] : f.capacity;
  return std::string(reinterpret_cast<const char*>(p + 1), static_cast<size_t>(length));
}

// Text beyond the capacity is cut off. Bytes after the new length keep their old contents, so
// readers must go by the length byte.
void setFieldText(const FormField& f, const std::string& text) {
  uint8_t* p = bytesOf(f);
  const size_t length = std::min(text.size(), static_cast<size_t>(f.capacity));
  p[0] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) p[1 + i] = static_cast<uint8_t>(text[i]);
}

Real6& fieldRate(const FormField& f) { return *reinterpret_cast<Real6*>(bytesOf(f)); }
Int16LE& fieldInteger(const FormField& f) { return *reinterpret_cast<Int16LE*>(bytesOf(f)); }

void writeAtScreen(int column, int row, const std::string& text) {
  // Form positions count from the screen's corner and the cursor from inside the window's frame,
  // so column 10, row 5 becomes 9, 4.
  crt::gotoXY(column - 1, row - 1);
  crt::write(text);
}

// Four is a minimum width: 7 gets three leading blanks, while 12345 keeps all five digits.
std::string integerIn4(int value) {
  char number[16];
  std::snprintf(number, sizeof number, "%4d", value);
  return number;
}

void openFormWindow(const std::string& title, int titleColumn) {
  openWindow(1, 1, 79, 25, 0, 0);
  homeAndClear();
  crt::textBackground(0);
  const std::string rule = repeatChar(77, '\xCD');
  writeDirect(1, 3, 2, rule);
  writeDirect(1, 23, 2, rule);
  crt::gotoXY(titleColumn - 1, 1);
  crt::writeln(title);
}

void paintInputAreas(std::span<const FormField> areas) {
  crt::textBackground(1);
  for (const FormField& f : areas) writeDirect(f.column - 1, f.row - 1, kInputAreaAttribute, spaces(f.width));
}

void editFields(std::span<const FormField> stops, int recordNumber, void (*show)()) {
  setCursorSize(7);
  const uint8_t a = static_cast<uint8_t>(screenColors().messageFrame);
  char number[16];
  std::snprintf(number, sizeof number, "%5d", recordNumber);
  writeDirect(64, 2, a, "Record ");
  writeDirect(72, 2, a, number);
  const size_t count = stops.size();
  size_t stop = 0;
  for (;;) {
    const FormField& f = stops[stop];
    bool up = false, esc = false;
    switch (f.kind) {
      case FieldKind::Text: {
        std::string text = fieldText(f);
        KeyCode lastKey = 0;
        editLine(text, f.capacity, f.column - 1, f.row - 1, allowedCharacters(), fieldTerminators(), lastKey);
        // Stored before the key is looked at, so the text editLine leaves is kept on Esc too, and
        // show() still runs once before the return.
        setFieldText(f, text);
        up = lastKey == keys::up;
        esc = lastKey == keys::esc;
        break;
      }
      case FieldKind::Rate:
        readRealField(fieldRate(f), f.column - 1, f.row - 1, up, esc);
        // The typed text may be longer than the value shown next.
        writeDirect(f.column - 1, f.row - 1, kInputAreaAttribute, spaces(9));
        break;
      case FieldKind::Integer: {
        int16_t value = fieldInteger(f).get();
        readIntegerField(value, f.column - 1, f.row - 1, up, esc);
        fieldInteger(f).set(value);
        break;
      }
    }
    show();
    if (esc) return;
    // Adding count before subtracting keeps the unsigned index from dropping below zero: with 5
    // stops, Up from 0 gives 4, and going on from 4 gives 0.
    stop = up ? (stop + count - 1) % count : (stop + 1) % count;
  }
}
