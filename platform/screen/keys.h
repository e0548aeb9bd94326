#pragma once
// The key vocabulary of every program: the PC scan codes of the extended
// keys, the key codes of the field editor (a character, or 128 + the scan
// code of an extended key), and a whole key as it comes from the keyboard.
// The keyboard delivers an extended key as two codes, 0 and then its scan
// code; crt::readWholeKey reads both, crt::readKey one code at a time.
#include <cstdint>

#include "platform/core/letter_case.h"

// One key press as the field editor takes it: 1..127 for keys that produce a
// character, 128 + scan code for extended keys.
using KeyCode = uint8_t;

namespace keys {

// PC scan codes of the extended keys the programs use.
namespace scan {
constexpr uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66, f9 = 67, f10 = 68;
constexpr uint8_t home = 71, up = 72, pgUp = 73, left = 75, right = 77, end = 79, down = 80, pgDn = 81, ins = 82,
                  del = 83;
}  // namespace scan

// The key code of the extended key with this scan code.
constexpr KeyCode extendedCode(uint8_t scanCode) { return static_cast<KeyCode>(128 + scanCode); }

// Keys that produce a character.
constexpr KeyCode ctrlA = 1, ctrlC = 3, ctrlD = 4, ctrlF = 6, ctrlG = 7, backspace = 8, tab = 9, enter = 13, ctrlQ = 17,
                  ctrlS = 19, ctrlY = 25, esc = 27;
// Extended keys as key codes.
constexpr KeyCode home = extendedCode(scan::home), up = extendedCode(scan::up), left = extendedCode(scan::left),
                  right = extendedCode(scan::right), end = extendedCode(scan::end), down = extendedCode(scan::down),
                  del = extendedCode(scan::del);

// Letters change case as everywhere in the system (platform/core/letter_case.h).
using letter_case::lowerCaseLetter;
using letter_case::upperCaseLetter;

}  // namespace keys

// A whole key: a character, or an extended key with its scan code.
struct Key {
  bool extended = false;
  uint8_t code = 0;  // the character, or the scan code of an extended key

  bool isCharacter(uint8_t c) const { return !extended && code == c; }
  bool isScan(uint8_t s) const { return extended && code == s; }
  // The field editor's code: 128 + scan code for an extended key, 0 for a
  // scan code above 127, which has no code of its own (it must not wrap
  // round onto a character: Alt-= would become Ctrl-C).
  KeyCode keyCode() const {
    if (!extended) return code;
    return code < 128 ? keys::extendedCode(code) : 0;
  }
};
