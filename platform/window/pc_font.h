#pragma once
// The PC's 8 x 16 text font: the 256 glyphs of the PC character set, each
// 16 rows of 8 pixels (the top bit the leftmost pixel), read from a console
// font of the PSF format (version 1 or 2), gzip-compressed or not.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PcFont {
  static constexpr int kWidth = 8;
  static constexpr int kHeight = 16;
  // glyphs[code][row]
  std::array<std::array<uint8_t, kHeight>, 256> glyphs{};

  bool pixel(uint8_t code, int x, int y) const { return (glyphs[code][y] >> (7 - x)) & 1; }
};

// The font held in the bytes of a PSF file (uncompressed), its glyphs put
// in the order of the PC character set through its Unicode table where it
// has one (a code it leaves out, and every code without one, in the file's
// order). Nothing when the bytes are no PSF font of 8 x 16 with at least 256
// glyphs.
std::optional<PcFont> parsePsfFont(std::string_view bytes);
// The font in the file at path, gzip-compressed or plain; nothing when it
// cannot be read or is no such font.
std::optional<PcFont> loadPsfFont(const std::string& path);
// Where the installed PC font is: PARVELLA_FONT when it is set, else the
// first of the Debian console fonts with the full PC set that is there;
// empty when none is.
std::string installedPcFontPath();

}  // namespace platform
