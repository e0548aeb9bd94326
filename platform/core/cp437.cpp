/*
 * Converts between the PC character set, Unicode and UTF-8 by table lookup. Output goes byte by
 * byte through toUnicode and appendUtf8, or through toAscii for terminals without UTF-8. Input
 * takes the other way: nextUtf8 decodes a code point and fromUnicode looks it up in a sorted
 * reverse table, built once from the forward tables and the look-alikes.
 */
#include "platform/core/cp437.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <utility>

namespace platform::cp437 {
namespace {

// Glyphs of the codes 0 to 31, indexed by the code itself; code 0 has a plain blank.
constexpr char16_t kLow[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// clang-format off
constexpr char16_t kHigh[128] = {
    // 128
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 144
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // 160
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 176
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // 192
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // 208
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // 224
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // 240
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};
// clang-format on

// Plain-ASCII stand-ins: the control glyphs 0..31, then 128..255.
constexpr std::string_view kLowAscii = " oo****o.oo+*!!*><|!PS_|^v><L-^v";
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"   // 128 accented letters
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--//!<>"   // 160
    ":##|++++++|+++++"   // 176 shades, single and double frames
    "++++-++++++++=++"   // 192
    "+++++++++++#####"   // 208 blocks
    "aBGpSsutFOOd8fen"   // 224 Greek and mathematics
    "=+><()/~o..vn2# ";  // 240
// toAscii indexes both strings without a range check, so a character too few must stop the build.
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 128);

// Unicode characters typed for a character of the set that have a look-alike.
constexpr std::pair<char32_t, uint8_t> kAlternates[] = {
    {U'\u03B2', 225},  // beta for sharp s
    {U'\u03BC', 230},  // mu for micro sign
    {U'\u2126', 234},  // ohm sign for omega
    {U'\u2211', 228},  // n-ary sum for sigma
    {U'\u2208', 238},  // element of for epsilon
};

// The forward mapping turned round and sorted by code point for binary search. The look-alikes are
// extra entries, so two code points can lead to one byte: U+00DF and U+03B2 both give 225.
struct Reverse {
  std::array<std::pair<char32_t, uint8_t>, 256 + std::size(kAlternates)> entries{};
  Reverse() {
    size_t n = 0;
    // Code 0 is entered as U+0000 rather than as the blank it shows, which leaves the blank to
    // code 32.
    for (int c = 0; c < 256; ++c)
      entries[n++] = {c == 0 ? U'\0' : toUnicode(static_cast<uint8_t>(c)), static_cast<uint8_t>(c)};
    for (const auto& a : kAlternates) entries[n++] = a;
    std::sort(entries.begin(), entries.end());
  }
};

}  // namespace

char32_t toUnicode(uint8_t c) {
  if (c < 32) return kLow[c];
  if (c < 127) return c;
  if (c == 127) return U'\u2302';
  return kHigh[c - 128];
}

char toAscii(uint8_t c) {
  if (c < 32) return kLowAscii[c];
  if (c < 127) return static_cast<char>(c);
  if (c == 127) return '^';
  return kHighAscii[c - 128];
}

int fromUnicode(char32_t u) {
  // Below 127 the code point is the byte, control codes included: U+000D gives 13, and so does the
  // note U+266A, through the table. U+007F has no entry and gives -1, since byte 127 shows as
  // U+2302.
  if (u < 127) return static_cast<int>(u);
  static const Reverse reverse;
  // Byte 0 makes the probe sort no later than an entry with the same code point, so the search
  // lands on that entry if there is one.
  auto it = std::lower_bound(reverse.entries.begin(), reverse.entries.end(), std::pair<char32_t, uint8_t>{u, 0});
  if (it == reverse.entries.end() || it->first != u) return -1;
  return it->second;
}

std::string toTerminalText(std::string_view text, bool utf8) {
  std::string out;
  for (unsigned char c : text) {
    // Without this test a line feed, code 10, would be shown as its glyph U+25D9.
    if (c == '\n' || c == '\r' || c == '\t') {
      out.push_back(static_cast<char>(c));
      continue;
    }
    if (!utf8) {
      out.push_back(toAscii(c));
      continue;
    }
    appendUtf8(out, toUnicode(c));
  }
  return out;
}

// The caller must make sure that i is inside s, as the lead byte is read unchecked. At least that
// byte is consumed, so a loop over broken text still moves on.
char32_t nextUtf8(std::string_view s, size_t& i) {
  const uint8_t lead = static_cast<uint8_t>(s[i++]);
  if (lead < 0x80) return lead;
  // Stray continuation bytes, C0 and C1 (which could start only overlong forms) and leads above F4
  // count as broken.
  const int more = lead >= 0xF0 && lead <= 0xF4   ? 3
                   : lead >= 0xE0 && lead <= 0xEF ? 2
                   : lead >= 0xC2 && lead <= 0xDF ? 1
                                                  : 0;  // how many bytes follow the lead
  if (more == 0) return 0xFFFD;
  // The mask keeps the lead's payload bits: 1F, 0F or 07 for one, two or three following bytes. E2
  // 82 AC starts with 2, grows to 82 and ends as U+20AC.
  char32_t u = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // The byte that does not fit is not consumed: E2 41 gives U+FFFD, and the next call reads the
    // 41 as "A".
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    u = (u << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  return u;
}

// Picks the shortest form for u and puts six bits in each byte after the lead: U+2500 becomes E2
// 94 80.
void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace platform::cp437
