/*
 * Moves one field's value between a record's bytes and text, choosing the conversion by the
 * field's kind. Each store helper converts and checks the whole input before it writes its first
 * byte, which is what leaves the record untouched on failure. The span must reach to the field's
 * last byte, since nothing here checks it. `derived` is not looked at either: keeping such fields
 * in step is left to the caller, through the layout's derive.
 */
#include "formats/field_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "formats/cp437_text.h"
#include "formats/real6.h"

namespace formats {
namespace {

std::string_view withoutBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool storeText(const Field& field, std::string_view text, std::span<uint8_t> record, std::string& error) {
  std::string bytes;
  // Converted first, so the length below counts characters of the set and not UTF-8 bytes: an é is
  // two bytes in `text` but one here.
  if (!utf8ToCp437(text, bytes, error)) return false;
  if (bytes.size() > static_cast<size_t>(field.capacity)) {
    error = "a text of " + std::to_string(bytes.size()) + " characters, longer than the " +
            std::to_string(field.capacity) + " the field holds";
    return false;
  }
  if (field.kind == Kind::RoundDate && bytes == " ") {
    error = "a date of one blank, which marks an empty slot";
    return false;
  }
  uint8_t* at = record.data() + field.offset;
  // Clears the length byte and the whole capacity, so nothing of a longer old text stays behind
  // the new one.
  std::memset(at, 0, static_cast<size_t>(field.capacity) + 1);
  at[0] = static_cast<uint8_t>(bytes.size());
  std::memcpy(at + 1, bytes.data(), bytes.size());  // NOLINT(bugprone-not-null-terminated-result): a counted text
  return true;
}

// A whole number written with a fraction of zeros (70.0, as a JSON writer
// may give it) is that whole number.
std::string_view withoutZeroFraction(std::string_view s) {
  // "70.0" and "70." give "70"; "70.5" and ".0" come back whole, and the integer parse then stops
  // at the point and refuses them.
  const size_t point = s.find('.');
  if (point == std::string_view::npos || point == 0 || s[point - 1] < '0' || s[point - 1] > '9') return s;
  if (s.find_first_not_of('0', point + 1) != std::string_view::npos) return s;
  return s.substr(0, point);
}

// A decimal point with no digit before it or after it (.5, -.25, 5.), as
// people and spreadsheets write them, as the 6-byte real's parse takes it.
std::string withDigitsAroundThePoint(std::string_view s) {
  std::string out(s);
  const size_t point = out.find('.');
  if (point == std::string::npos) return out;
  // "-.25" becomes "-0.25" and "5." becomes "5.0"; a lone "." has no digit on either side and
  // stays as it is.
  const bool digitBefore = point > 0 && out[point - 1] >= '0' && out[point - 1] <= '9';
  const bool digitAfter = point + 1 < out.size() && out[point + 1] >= '0' && out[point + 1] <= '9';
  if (!digitBefore && digitAfter) out.insert(point, "0");
  else if (digitBefore && !digitAfter) out.insert(point + 1, "0");
  return out;
}

bool storeInteger(const Field& field, std::string_view text, std::span<uint8_t> record, std::string& error) {
  text = withoutBlanks(text);
  // from_chars takes a minus but no plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const std::string_view shown = text;
  text = withoutZeroFraction(text);
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too long for long long passes here, its digits all read, so that the next test
  // reports it as outside 16 bits and not as no number.
  if (text.empty() || end != text.data() + text.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    error = "\"" + std::string(shown) + "\" is no whole number";
    return false;
  }
  if (ec == std::errc::result_out_of_range || value < INT16_MIN || value > INT16_MAX) {
    error = std::string(shown) + " is outside 16 bits (-32768 to 32767)";
    return false;
  }
  // Low byte first: 300 (0x012C) is stored as 2C 01, and -2 as FE FF.
  record[field.offset] = static_cast<uint8_t>(value & 0xFF);
  record[field.offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
  return true;
}

bool storeReal(const Field& field, std::string_view text, std::span<uint8_t> record, std::string& error) {
  text = withoutBlanks(text);
  const std::optional<Real6> value = Real6::parse(withDigitsAroundThePoint(text));
  if (!value) {
    // This second parse only picks the message: a finite double, or one beyond a double's range
    // (1e400), is a number out of range, while "inf" and "abc" are no number.
    double d = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    const bool number = !text.empty() && end == text.data() + text.size() &&
                        (ec == std::errc::result_out_of_range || (ec == std::errc() && std::isfinite(d)));
    error = number ? std::string(text) + " is outside the range of a 6-byte real (about 1.7e38)"
                   : "\"" + std::string(text) + "\" is no number";
    return false;
  }
  std::memcpy(record.data() + field.offset, value->bytes, sizeof value->bytes);
  return true;
}

}  // namespace

int16_t integerValue(const Field& field, std::span<const uint8_t> record) {
  // FE FF makes 65534, which the cast turns into -2.
  return static_cast<int16_t>(record[field.offset] | (record[field.offset + 1] << 8));
}

std::string valueText(const Field& field, std::span<const uint8_t> record) {
  switch (field.kind) {
    case Kind::Text:
    case Kind::RoundDate: {
      const uint8_t* at = record.data() + field.offset;
      // A length byte above the capacity is cut to it: 200 in a field of 50 gives 50 characters,
      // not the bytes of the fields after it.
      const size_t length = std::min<size_t>(at[0], static_cast<size_t>(field.capacity));
      return cp437ToUtf8({reinterpret_cast<const char*>(at + 1), length});
    }
    case Kind::Integer: return std::to_string(integerValue(field, record));
    case Kind::Real: {
      Real6 value;
      std::memcpy(value.bytes, record.data() + field.offset, sizeof value.bytes);
      return shortestDecimal(value);
    }
  }
  return {};
}

bool storeValue(const Field& field, std::string_view text, std::span<uint8_t> record, std::string& error) {
  switch (field.kind) {
    case Kind::Text:
    case Kind::RoundDate: return storeText(field, text, record, error);
    case Kind::Integer: return storeInteger(field, text, record, error);
    case Kind::Real: return storeReal(field, text, record, error);
  }
  return false;
}

}  // namespace formats
