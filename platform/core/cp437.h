#pragma once
// The PC character set (code page 437): how each of its 256 characters looks
// in Unicode, a plain-ASCII stand-in for terminals without Unicode, and the
// way back from a typed Unicode character.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The Unicode code point that shows character c (0 shows as a blank).
char32_t toUnicode(uint8_t c);
// A printable ASCII character (32..126) that stands for c.
char toAscii(uint8_t c);
// The character of the set that shows u, or -1 when the set has none.
int fromUnicode(char32_t u);
// The character of UTF-8 text that starts at byte i, which moves past it;
// U+FFFD for a broken one.
char32_t nextUtf8(std::string_view s, size_t& i);
// Appends the UTF-8 bytes of u.
void appendUtf8(std::string& out, char32_t u);
// Text of the set as a terminal shows it: UTF-8, or the ASCII stand-ins when
// utf8 is false. Line ends and tabs stay as they are.
std::string toTerminalText(std::string_view text, bool utf8);

}  // namespace platform::cp437
