#pragma once
// The texts of the records, which hold characters of the PC set (code page
// 437), as UTF-8 and back.
#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

// Each byte as the screen shows it; 0 stays U+0000.
std::string cp437ToUtf8(std::string_view bytes);

// The bytes of UTF-8 text; false, with what is wrong in `error`, for text
// that is no UTF-8, for a character the set cannot hold, and for one that
// would be kept as a control code (0..31, 127), which no text of a record
// holds.
bool utf8ToCp437(std::string_view utf8, std::string& bytes, std::string& error);

// Codes 0..31 and 127.
inline bool isControlByte(uint8_t c) { return c < 32 || c == 127; }

}  // namespace formats
