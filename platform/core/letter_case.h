#pragma once
// The one upper- and lower-casing of the system: the letters a..z and A..Z
// of the PC set change case, every other character stays as it is.
#include <cstdint>

namespace letter_case {

// The code with the letters a..z in upper case; every other code unchanged.
constexpr uint8_t upperCaseLetter(uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}
// The code with the letters A..Z in lower case; every other code unchanged.
constexpr uint8_t lowerCaseLetter(uint8_t code) {
  return code >= 'A' && code <= 'Z' ? static_cast<uint8_t>(code - 'A' + 'a') : code;
}
// The same for a character of a text.
constexpr char upperCaseLetter(char c) { return static_cast<char>(upperCaseLetter(static_cast<uint8_t>(c))); }
constexpr char lowerCaseLetter(char c) { return static_cast<char>(lowerCaseLetter(static_cast<uint8_t>(c))); }

}  // namespace letter_case
