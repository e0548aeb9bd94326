#include "toolkit/editor.h"

#include <optional>

#include "platform/core/run_time_error.h"
#include "platform/screen/crt.h"
#include "platform/screen/tone.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

constexpr int kRealFieldLength = 6;

// Leading blanks, an optional sign, then decimal digits or $ and hexadecimal
// digits, and nothing after them. Keeps the low 16 bits of the number.
std::optional<int16_t> parseInteger(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  }
  uint16_t v = 0;
  size_t start = i;
  for (; i < n; ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return std::nullopt;
    v = static_cast<uint16_t>(v * base + d);
  }
  if (i == start) return std::nullopt;
  if (negative) v = static_cast<uint16_t>(-v);
  return static_cast<int16_t>(v);
}

// The message of a field that could not be read: a bell, the window for a
// second, then the field blanked for the next try.
void showFieldError(const char* message, int background, int column, int row) {
  showTimedMessage(WindowRect{20, 9, 60, 12}, screenColors().messageFrame, background, message);
  crt::gotoXY(column, row);
  crt::write("     ");
  crt::gotoXY(column, row);
}

}  // namespace

const CharacterSet& allowedCharacters() {
  static const CharacterSet set = [] {
    CharacterSet s;
    for (int c = 32; c <= 122; ++c) s.set(c);
    return s;
  }();
  return set;
}

const KeySet& fieldTerminators() {
  static const KeySet set = [] {
    KeySet s;
    for (KeyCode k : {keys::tab, keys::enter, keys::esc, keys::up, keys::down}) s.set(k);
    return s;
  }();
  return set;
}

const KeySet& screenFieldTerminators() {
  static const KeySet withCtrlQ = [] {
    KeySet s = fieldTerminators();
    s.set(keys::ctrlQ);
    return s;
  }();
  return activeScreen().ctrlQEndsFields ? withCtrlQ : fieldTerminators();
}

namespace {
// The code of a key read; Ctrl-C ends the program run.
KeyCode keyCodeOf(const Key& key) {
  if (key.isCharacter(keys::ctrlC)) fatalStop("Program terminated by user");
  return key.keyCode();
}
}  // namespace

int readCommandKey() { return keys::upperCaseLetter(crt::readWholeKey().code); }

namespace {

// One call of the field editor: the text, the field it is shown in and the
// cursor index (0 = before the first character).
struct LineEdit {
  std::string& text;
  const size_t max;
  const int column, row;
  size_t pos = 0;
  bool first = true;  // the first key of the call is being handled

  void cursorTo(size_t index) const { crt::gotoXY(column + static_cast<int>(index), row); }

  // A printable key: inserted at the cursor when it is allowed and there is
  // room, otherwise the warning tone.
  void insert(KeyCode k, const CharacterSet& allowed) {
    if (pos >= max || !allowed[k]) {
      platform::warningTone();
      return;
    }
    if (first) {  // the first typed character replaces the old contents
      crt::write(spaces(static_cast<int>(max)));
      text.clear();
      cursorTo(pos);
    }
    while (text.size() >= max) text.pop_back();  // a full field pushes its last character out
    text.insert(pos, 1, static_cast<char>(k));
    crt::writeGlyphs(text.substr(pos, max));
    ++pos;
  }

  // A pasted text: the characters the field allows, inserted at the cursor
  // at once as far as typing them would fit; what does not fit or is not
  // allowed is dropped, with one warning tone.
  void insertPasted(const std::string& pasted, const CharacterSet& allowed) {
    std::string accepted;
    bool dropped = false;
    for (char c : pasted) {
      const uint8_t u = static_cast<uint8_t>(c);
      if (u >= 32 && u <= 126 && allowed[u]) accepted.push_back(c);
      else dropped = true;
    }
    const size_t room = pos < max ? max - pos : 0;
    if (accepted.size() > room) {
      accepted.resize(room);
      dropped = true;
    }
    if (!accepted.empty()) {
      if (first) {
        crt::write(spaces(static_cast<int>(max)));
        text.clear();
        cursorTo(pos);
      }
      text.insert(pos, accepted);
      if (text.size() > max) text.resize(max);  // a full field pushes its last characters out
      crt::write(text.substr(pos, max));
      pos += accepted.size();
    }
    if (dropped) platform::warningTone();
  }

  // The cursor keys and their control-key twins; false for any other key.
  bool move(KeyCode k) {
    switch (k) {
      case keys::left:
      case keys::ctrlS:
        if (pos > 0) --pos;
        return true;
      case keys::right:
      case keys::ctrlD:
        if (pos < text.size()) ++pos;
        return true;
      case keys::home:
      case keys::ctrlA: pos = 0; return true;
      case keys::end:
      case keys::ctrlF: pos = text.size(); return true;
      default: return false;
    }
  }

  // Del (Ctrl-G), Backspace and Ctrl-Y; any other key does nothing.
  void erase(KeyCode k) {
    switch (k) {
      case keys::del:
      case keys::ctrlG:
        if (pos < text.size()) {
          text.erase(pos, 1);
          crt::writeGlyphs(text.substr(pos, max));
          crt::write(' ');
        }
        break;
      case keys::backspace:
        if (pos > 0) {
          text.erase(pos - 1, 1);
          crt::write('\b');
          crt::writeGlyphs(text.substr(pos - 1, max));
          crt::write(' ');
          --pos;
        }
        break;
      case keys::ctrlY:
        // Blanks the field from the cursor to its end, not beyond it.
        crt::write(spaces(static_cast<int>(max - pos)));
        if (pos < text.size()) text.resize(pos);
        break;
      default: break;
    }
  }

  // The cursor after the text, and the rest of the field blanked on screen.
  void finish() {
    pos = text.size();
    cursorTo(pos);
    if (pos < max) crt::write(spaces(static_cast<int>(max - pos)));
  }
};

}  // namespace

void editLine(std::string& text, int maxLength, int column, int row, const CharacterSet& allowed,
              const KeySet& terminators, KeyCode& lastKey) {
  LineEdit edit{text, maxLength > 0 ? static_cast<size_t>(maxLength) : 0, column, row};
  edit.cursorTo(0);
  crt::writeGlyphs(text);  // every stored byte as its glyph, as the forms show it
  KeyCode k;
  for (;;) {
    edit.cursorTo(edit.pos);
    Key key;
    if (std::optional<std::string> pasted = crt::readWholeKeyOrPaste(key)) {
      edit.insertPasted(*pasted, allowed);
      edit.first = false;
      continue;
    }
    k = keyCodeOf(key);
    if (terminators[keys::upperCaseLetter(k)]) break;
    if (k >= 32 && k <= 126) edit.insert(k, allowed);
    else if (!edit.move(k)) edit.erase(k);
    edit.first = false;
  }
  edit.finish();
  lastKey = keys::upperCaseLetter(k);
}

void fatalStop(const std::string& message) {
  crt::window(1, 1, 80, 25);
  crt::textColor(15);
  crt::textBackground(0);
  crt::lowVideo();
  crt::gotoXY(1, 25);
  crt::write(std::string_view(message).substr(0, 255));
  crt::clrEol();
  throw platform::Halt{0};
}

namespace {
// What differs between the number fields: the field's length, the parser of
// its text, the error shown for a text the parser refuses, and whether the
// flags are cleared before the first edit (the real field's are; the
// integer field's are set only once an edit ends).
template <class Number>
struct NumberField {
  int length;
  std::optional<Number> (*parse)(const std::string& text);
  const char* error;
  int errorBackground;
  bool clearsFlagsFirst;
};

// The field edited until its text is empty (the value kept) or a number
// (the value set); a text that is neither sets the value to 0, shows the
// error and is typed again.
template <class Number>
void readNumberField(const NumberField<Number>& field, Number& value, int column, int row, bool& upPressed,
                     bool& escPressed, KeyCode* lastKey) {
  if (field.clearsFlagsFirst) upPressed = escPressed = false;
  crt::gotoXY(column, row);
  for (;;) {
    std::string text;
    KeyCode last;
    editLine(text, field.length, column, row, allowedCharacters(), screenFieldTerminators(), last);
    if (lastKey) *lastKey = last;
    upPressed = last == keys::up;
    escPressed = last == keys::esc;
    if (text.empty()) return;
    std::optional<Number> number = field.parse(text);
    value = number.value_or(Number{});
    if (number) return;
    showFieldError(field.error, field.errorBackground, column, row);
  }
}
}  // namespace

void readIntegerField(int16_t& value, int column, int row, bool& upPressed, bool& escPressed, KeyCode* lastKey) {
  const NumberField<int16_t> field{activeScreen().integerFieldLength, parseInteger, "Integer number expected.", 0,
                                   false};
  readNumberField(field, value, column, row, upPressed, escPressed, lastKey);
}

void readRealField(Real6& value, int column, int row, bool& upPressed, bool& escPressed, KeyCode* lastKey) {
  const NumberField<Real6> field{kRealFieldLength, Real6::parse, "Real number expected.",
                                 screenColors().messageBackground, true};
  readNumberField(field, value, column, row, upPressed, escPressed, lastKey);
}
