#pragma once
// The texts of the records, which hold characters of the PC set (code page
// 437), as UTF-8 and back.
#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

// Each byte as the screen shows it: the control codes 1..31 and 127 as their
// pictures (U+263A for 1 .. U+2302 for 127), and 0, which the screen shows
// as a blank, as the symbol for null (U+2400). No byte becomes a control
// character, so the text never holds a NUL.
std::string cp437ToUtf8(std::string_view bytes);

// The bytes of UTF-8 text, each character of cp437ToUtf8 back to its byte:
// the pictures of the control codes and U+2400 to the codes they show.
// False, with what is wrong in `error`, for text that is no UTF-8, for a
// character the set cannot hold, and for a control character itself
// (U+0000..U+001F, U+007F), which names its picture.
bool utf8ToCp437(std::string_view utf8, std::string& bytes, std::string& error);

// The character a text's byte 0 is written as.
inline constexpr char32_t kNulPicture = U'\u2400';

// Codes 0..31 and 127.
inline bool isControlByte(uint8_t c) { return c < 32 || c == 127; }

}  // namespace formats
