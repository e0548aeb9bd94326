#pragma once
// A field's value as text, out of a record and into one, for every kind of
// the layout tables: a text in UTF-8, a number in decimal.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/layout.h"

namespace formats {

// The value: a text's significant characters (at most its capacity), an
// integer in decimal, a real as the shortest decimal that gives its six
// bytes back.
std::string valueText(const Field& field, std::span<const uint8_t> record);
// The integer a field of Kind::Integer holds.
int16_t integerValue(const Field& field, std::span<const uint8_t> record);

// Puts the value into the record, the bytes after a text's length zero.
// False, with what is wrong in `error`, for a text longer than its field or
// with a character it cannot hold, a round date of one blank (which marks
// an empty slot), an integer that is no whole number or outside 16 bits, a
// real that is no number or outside the 6-byte real's range; the record is
// then as it was. Blanks around a number are passed over; a real may have
// no digit on one side of its point (.5, 5.), an integer a fraction of
// zeros (70.0).
bool storeValue(const Field& field, std::string_view text, std::span<uint8_t> record, std::string& error);

}  // namespace formats
