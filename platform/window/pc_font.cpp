/*
 * Reads a PSF console font and puts its glyphs in code page 437 order. loadPsfFont collects the
 * file's bytes through zlib and hands them to parsePsfFont, which has layoutOf check the header
 * and the glyph area, decodes the Unicode table if there is one, and copies one glyph per code.
 * byteAt and copyGlyph do no bounds checks of their own, so they depend on the sizes having been
 * tested first.
 */
#include "platform/window/pc_font.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <vector>

#include "platform/core/cp437.h"

namespace platform {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01, kPsf1ModeTable = 0x02, kPsf1ModeSequences = 0x04;
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr size_t kPsf2HeaderSize = 32;
constexpr uint16_t kPsf1Separator = 0xFFFF, kPsf1Sequence = 0xFFFE;
constexpr uint8_t kPsf2Separator = 0xFF, kPsf2Sequence = 0xFE;

// The console fonts of Debian's console-data with the PC's glyphs at 8 x 16.
constexpr const char* kFontPaths[] = {
    "/usr/share/consolefonts/default8x16.psf.gz",
    "/usr/share/kbd/consolefonts/default8x16.psf.gz",
    "/usr/share/consolefonts/default8x16.psf",
};

uint8_t byteAt(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }

// The caller must know that i + 3 is inside b. The top byte is widened before its shift because
// from 0x80 up it would not fit a signed int.
uint32_t le32(std::string_view b, size_t i) {
  return byteAt(b, i) | (byteAt(b, i + 1) << 8) | (byteAt(b, i + 2) << 16) |
         (static_cast<uint32_t>(byteAt(b, i + 3)) << 24);
}

// The glyph layout and where the Unicode table starts.
struct Layout {
  size_t glyphsAt = 0, count = 0, glyphSize = 0, tableAt = 0;
  bool table = false, psf2 = false;
};

std::optional<Layout> layoutOf(std::string_view b) {
  Layout l;
  if (b.size() >= 4 && byteAt(b, 0) == kPsf1Magic[0] && byteAt(b, 1) == kPsf1Magic[1]) {
    const uint8_t mode = byteAt(b, 2);
    l.glyphsAt = 4;
    l.count = (mode & kPsf1Mode512) ? 512 : 256;
    l.glyphSize = byteAt(b, 3);
    l.table = (mode & (kPsf1ModeTable | kPsf1ModeSequences)) != 0;
    if (l.glyphSize != PcFont::kHeight) return std::nullopt;
  } else if (b.size() >= kPsf2HeaderSize && byteAt(b, 0) == kPsf2Magic[0] && byteAt(b, 1) == kPsf2Magic[1] &&
             byteAt(b, 2) == kPsf2Magic[2] && byteAt(b, 3) == kPsf2Magic[3]) {
    l.psf2 = true;
    l.glyphsAt = le32(b, 8);
    l.table = (le32(b, 12) & kPsf2HasTable) != 0;
    l.count = le32(b, 16);
    l.glyphSize = le32(b, 20);
    if (le32(b, 24) != PcFont::kHeight || le32(b, 28) != PcFont::kWidth || l.glyphSize != PcFont::kHeight)
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  // The count comes from the file, so the room is tested by division, which cannot overflow as a
  // product could; glyphSize is already known to be 16. Testing glyphsAt first keeps the
  // subtraction from wrapping. With glyphs at 4 and a count of 256, 4096 bytes must follow and the
  // table starts at 4100. At least 256 glyphs are needed so that any code can fall back on its own
  // index.
  if (l.count < 256 || l.glyphsAt > b.size() || (b.size() - l.glyphsAt) / l.glyphSize < l.count) return std::nullopt;
  l.tableAt = l.glyphsAt + l.count * l.glyphSize;
  return l;
}

// For each glyph, the code points its entry of the Unicode table names
// alone (sequences of several are skipped).
std::vector<std::vector<char32_t>> psf1Table(std::string_view b, const Layout& l) {
  std::vector<std::vector<char32_t>> table(l.count);
  size_t at = l.tableAt;
  // A table that ends early is no error: the remaining glyphs keep empty lists, and codes found
  // nowhere fall back on the file's order.
  for (size_t glyph = 0; glyph < l.count && at + 1 < b.size();) {
    const uint16_t u = static_cast<uint16_t>(byteAt(b, at) | (byteAt(b, at + 1) << 8));
    at += 2;
    if (u == kPsf1Separator) ++glyph;
    else if (u == kPsf1Sequence) {
      // Stops in front of the separator, so that the outer loop reads it and moves to the next
      // glyph.
      while (at + 1 < b.size() && static_cast<uint16_t>(byteAt(b, at) | (byteAt(b, at + 1) << 8)) != kPsf1Separator)
        at += 2;
    } else table[glyph].push_back(u);
  }
  return table;
}

std::vector<std::vector<char32_t>> psf2Table(std::string_view b, const Layout& l) {
  std::vector<std::vector<char32_t>> table(l.count);
  size_t at = l.tableAt;
  for (size_t glyph = 0; glyph < l.count && at < b.size();) {
    const uint8_t lead = byteAt(b, at);
    if (lead == kPsf2Separator) {
      ++glyph;
      ++at;
      continue;
    }
    // Both marks must be tested before decoding, since their values would otherwise pass for lead
    // bytes of four-byte characters.
    if (lead == kPsf2Sequence) {
      while (at < b.size() && byteAt(b, at) != kPsf2Separator) ++at;
      continue;
    }
    // UTF-8: the lead byte tells how many bytes follow, each adding six bits. For E2 96 88, more
    // is 2, the lead leaves 2, and u goes from 2 to 0x96 to 0x2588.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t u = lead & (0x7F >> more);
    ++at;
    for (int k = 0; k < more && at < b.size(); ++k, ++at) u = (u << 6) | (byteAt(b, at) & 0x3F);
    table[glyph].push_back(u);
  }
  return table;
}

void copyGlyph(std::string_view b, const Layout& l, size_t glyph, std::array<uint8_t, PcFont::kHeight>& to) {
  for (int row = 0; row < PcFont::kHeight; ++row)
    to[static_cast<size_t>(row)] = byteAt(b, l.glyphsAt + glyph * l.glyphSize + static_cast<size_t>(row));
}

}  // namespace

std::optional<PcFont> parsePsfFont(std::string_view bytes) {
  const std::optional<Layout> l = layoutOf(bytes);
  if (!l) return std::nullopt;
  PcFont font;
  if (!l->table) {
    for (size_t code = 0; code < 256; ++code) copyGlyph(bytes, *l, code, font.glyphs[code]);
    return font;
  }
  const std::vector<std::vector<char32_t>> table = l->psf2 ? psf2Table(bytes, *l) : psf1Table(bytes, *l);
  for (int code = 0; code < 256; ++code) {
    const char32_t wanted = cp437::toUnicode(static_cast<uint8_t>(code));
    // The count is no valid index, so it stands for "not found"; it also ends the search at the
    // first glyph that names the code point.
    size_t found = l->count;
    for (size_t glyph = 0; glyph < l->count && found == l->count; ++glyph)
      for (char32_t u : table[glyph])
        if (u == wanted) found = glyph;
    if (found == l->count) found = static_cast<size_t>(code);  // the table leaves it out: the file's order
    copyGlyph(bytes, *l, found, font.glyphs[static_cast<size_t>(code)]);
  }
  return font;
}

std::optional<PcFont> loadPsfFont(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads a plain file as it is
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buf[16384];
  int got = 0;
  while ((got = gzread(file, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(got));
  // gzread gives 0 at the end and a negative number on an error, so a file that breaks off with an
  // error is rejected, not parsed in part.
  const bool failed = got < 0;
  gzclose(file);
  if (failed) return std::nullopt;
  return parsePsfFont(bytes);
}

std::string installedPcFontPath() {
  // An empty variable counts as unset. A path given here is returned untested, so a bad one shows
  // up only when the font is loaded.
  if (const char* own = std::getenv("PARVELLA_FONT"); own != nullptr && *own != '\0') return own;
  for (const char* path : kFontPaths)
    if (access(path, R_OK) == 0) return path;
  return {};
}

}  // namespace platform
