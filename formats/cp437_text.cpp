/*
 * Turns the texts of records into UTF-8 and back, one character at a time, through the table of
 * platform/core/cp437.h. Outward each byte gives one character, so no byte is refused; inward each
 * sequence is decoded first and then looked up, and the first bad one ends the work. Byte 0
 * bypasses the table in both directions and travels as kNulPicture.
 */
#include "formats/cp437_text.h"

#include <cstdio>

#include "platform/core/cp437.h"

namespace formats {
namespace {

// The code point that starts at `at`, moving `at` past it; -1 when the
// bytes there are no UTF-8 (a stray or missing continuation, an overlong
// form, a surrogate, beyond U+10FFFF).
int32_t nextCodePoint(std::string_view s, size_t& at) {
  const auto lead = static_cast<uint8_t>(s[at++]);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  // Leaves before the shift below, which a negative count would make undefined.
  if (more < 0 || lead > 0xF4) return -1;
  // The mask keeps the lead's 5, 4 or 3 payload bits: E2 98 BA starts as 2, grows to 0x98 and ends
  // as 0x263A.
  int32_t u = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i, ++at) {
    if (at >= s.size() || (static_cast<uint8_t>(s[at]) & 0xC0) != 0x80) return -1;
    u = (u << 6) | (static_cast<uint8_t>(s[at]) & 0x3F);
  }
  constexpr int32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, and is refused.
  if (u < kLeast[more] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return -1;
  return u;
}

std::string named(int32_t u) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
  return buf;
}

}  // namespace

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) platform::cp437::appendUtf8(out, c == 0 ? kNulPicture : platform::cp437::toUnicode(c));
  return out;
}

// On failure `bytes` holds what came before the bad character, so it is of use only after true.
bool utf8ToCp437(std::string_view utf8, std::string& bytes, std::string& error) {
  bytes.clear();
  for (size_t at = 0; at < utf8.size();) {
    const int32_t u = nextCodePoint(utf8, at);
    if (u < 0) {
      error = "not UTF-8 text (in another encoding? save the file as UTF-8)";
      return false;
    }
    if (u < 32 || u == 127) {
      const char32_t picture = u == 0 ? kNulPicture : platform::cp437::toUnicode(static_cast<uint8_t>(u));
      std::string shown;
      platform::cp437::appendUtf8(shown, picture);
      error = "the control character " + named(u) + "; a text's code " + std::to_string(u) + " is written " + shown +
              " (" + named(static_cast<int32_t>(picture)) + ")";
      return false;
    }
    const int c = u == static_cast<int32_t>(kNulPicture) ? 0 : platform::cp437::fromUnicode(static_cast<char32_t>(u));
    if (c < 0) {
      error = "the character " + named(u) + " is not in code page 437";
      return false;
    }
    bytes.push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace formats
