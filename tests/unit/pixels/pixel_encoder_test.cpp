// The pixel encoder on its own (this binary links nothing else of the
// program): the bytes for each mode, the sixels' registers and raster, the
// fitted area, and the pixel formats.
#include "platform/pixels/pixel_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::PixelFormat;
using platform::PixelMode;
using platform::PixelRequest;

// A picture of w x h: black, a yellow top row, a green block, a red bar.
std::vector<uint8_t> testPicture(int w, int h, int channels) {
  // Zeroed bytes are the black ground. For 64 x 48 the green block covers x 16 to 31 and y 12 to
  // 23, and the red bar rows 36 to 39.
  std::vector<uint8_t> px(static_cast<size_t>(w * h * channels), 0);
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &px[static_cast<size_t>((y * w + x) * channels)];
    p[0] = r, p[1] = g, p[2] = b;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Full alpha makes the four-channel picture show the same colours as the three-channel one.
      if (channels == 4) px[static_cast<size_t>((y * w + x) * 4 + 3)] = 255;
      if (y == 0) put(x, y, 255, 255, 85);
      if (y >= h / 4 && y < h / 2 && x >= w / 4 && x < w / 2) put(x, y, 0, 170, 0);
      if (y >= h * 3 / 4 && y < h * 3 / 4 + 4) put(x, y, 170, 0, 0);
    }
  return px;
}

// The colour registers a sixel image defines (#n;2;r;g;b, in percent).
std::map<int, std::string> sixelRegisters(const std::string& s) {
  std::map<int, std::string> regs;
  // In sixels '#' both defines a register and selects one; a definition alone has ";2;" right
  // after the number. "#2;2;0;67;0" gives register 2 the text "0;67;0", while a plain "#2" is
  // passed over. If a register is defined twice, the last definition stays.
  for (size_t at = s.find('#'); at != std::string::npos; at = s.find('#', at + 1)) {
    // When nothing follows the number, end is npos and the count wraps to a huge value, which
    // substr cuts at the end of the string.
    size_t end = s.find_first_not_of("0123456789;", at + 1);
    std::string def = s.substr(at + 1, end - at - 1);
    size_t semi = def.find(';');
    if (semi != std::string::npos && def.compare(semi, 3, ";2;") == 0)
      regs[std::atoi(def.c_str())] = def.substr(semi + 3);
  }
  return regs;
}

// The raster attributes "Pan;Pad;Ph;Pv as width and height.
std::pair<int, int> sixelRaster(const std::string& s) {
  // The quote is not among the sixel data characters, so the first one found opens the raster
  // attributes. Missing or incomplete attributes give 0 x 0, which no test expects.
  size_t q = s.find('"');
  if (q == std::string::npos) return {0, 0};
  int a, b, w, h;
  if (std::sscanf(s.c_str() + q + 1, "%d;%d;%d;%d", &a, &b, &w, &h) != 4) return {0, 0};
  return {w, h};
}

TEST(PixelEncoder, PcSixelsHoldTheSixteenPcColoursAsRegisters) {
  std::vector<uint8_t> px = testPicture(64, 48, 3);
  PixelRequest r{.mode = PixelMode::Sixel,
                 .palette = platform::Palette::Pc16,
                 .columns = 8,
                 .rows = 3,
                 .cellWidth = 8,
                 .cellHeight = 16};
  std::string s = platform::encodePicture({.width = 64, .height = 48, .bytes = px.data()}, r);
  ASSERT_EQ(s.substr(0, 2), "\x1bP");
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  std::map<int, std::string> regs = sixelRegisters(s);
  EXPECT_LE(regs.size(), 16u);
  for (const auto& [n, rgb] : regs) EXPECT_LT(n, 16);
  EXPECT_EQ(regs[0], "0;0;0");
  EXPECT_EQ(regs[2], "0;67;0");       // green 0,170,0
  EXPECT_EQ(regs[4], "67;0;0");       // red 170,0,0
  EXPECT_EQ(regs[14], "100;100;33");  // yellow 255,255,85
  EXPECT_EQ(sixelRaster(s), (std::pair<int, int>{64, 48}));
}

TEST(PixelEncoder, SixelsFillTheCellsOrKeepTheShape) {
  std::vector<uint8_t> px = testPicture(64, 48, 3);  // 4:3
  struct Case {
    int columns, rows, cellW, cellH;
    bool keepShape;
    int width, height;
  } cases[] = {
      {80, 24, 8, 16, false, 640, 384},  // stretched over the cells
      {80, 24, 8, 16, true, 512, 384},   // the height limits
      {80, 24, 10, 20, true, 640, 480},
      {40, 60, 8, 16, true, 320, 240},  // the width limits
  };
  for (const Case& c : cases) {
    PixelRequest r{.mode = PixelMode::Sixel,
                   .columns = c.columns,
                   .rows = c.rows,
                   .cellWidth = c.cellW,
                   .cellHeight = c.cellH,
                   .keepShape = c.keepShape};
    std::string s = platform::encodePicture({.width = 64, .height = 48, .bytes = px.data()}, r);
    EXPECT_EQ(sixelRaster(s), (std::pair<int, int>{c.width, c.height})) << c.columns << "x" << c.rows;
    platform::PixelSize fit = platform::fittedSize(64, 48, r);
    if (c.keepShape) {
      EXPECT_EQ(fit.width, c.width);
      EXPECT_EQ(fit.height, c.height);
    }
  }
}

TEST(PixelEncoder, TheThreeFormatsGiveTheSameSixels) {
  std::vector<uint8_t> rgb = testPicture(32, 24, 3), rgba = testPicture(32, 24, 4), bgra = rgba;
  // Swapping red and blue turns RGBA into BGRA. Every alpha is 255, so premultiplied values equal
  // the plain ones.
  for (size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  PixelRequest r{.mode = PixelMode::Sixel, .columns = 4, .rows = 2, .cellWidth = 8, .cellHeight = 12};
  std::string fromRgb = platform::encodePicture({.width = 32, .height = 24, .bytes = rgb.data()}, r);
  EXPECT_EQ(platform::encodePicture({.width = 32, .height = 24, .format = PixelFormat::Rgba, .bytes = rgba.data()}, r),
            fromRgb);
  EXPECT_EQ(platform::encodePicture(
                {.width = 32, .height = 24, .format = PixelFormat::Bgra8Premultiplied, .bytes = bgra.data()}, r),
            fromRgb);
  // A stride wider than the row: the same picture.
  std::vector<uint8_t> padded;
  // Each row is 32 x 3 = 96 bytes and gets 5 bytes of filler, hence the stride of 101. An encoder
  // that ignored the stride would read the filler as pixels and shift each later row.
  for (int y = 0; y < 24; ++y) {
    padded.insert(padded.end(), rgb.begin() + y * 96, rgb.begin() + (y + 1) * 96);
    padded.insert(padded.end(), 5, 0xEE);
  }
  EXPECT_EQ(platform::encodePicture({.width = 32, .height = 24, .bytes = padded.data(), .stride = 101}, r), fromRgb);
}

TEST(PixelEncoder, SymbolsAreOneLineARowInTheTerminalsColours) {
  std::vector<uint8_t> px = testPicture(160, 100, 3);
  for (bool utf8 : {true, false}) {
    PixelRequest r{
        .mode = PixelMode::Symbols, .columns = 20, .rows = 6, .cellWidth = 8, .cellHeight = 16, .utf8 = utf8};
    std::string s = platform::encodePicture({.width = 160, .height = 100, .bytes = px.data()}, r);
    size_t lines = 1;
    for (char c : s) lines += c == '\n';
    EXPECT_EQ(lines, 6u) << utf8;
    EXPECT_EQ(s.substr(s.size() - 4), "\x1b[0m");
    EXPECT_EQ(s.find("38;2;"), std::string::npos) << "no 24-bit colour with the PC palette";
    if (!utf8) {
      for (unsigned char c : s) ASSERT_LT(c, 0x80) << "ASCII only";
    }
  }
}

TEST(PixelEncoder, KittyAndChafaSixelsAndAnEmptyPicture) {
  std::vector<uint8_t> px = testPicture(64, 48, 4);
  platform::PixelPicture p{.width = 64, .height = 48, .format = PixelFormat::Rgba, .bytes = px.data()};
  std::string kitty = platform::encodePicture(p, {.mode = PixelMode::Kitty, .columns = 8, .rows = 3});
  EXPECT_EQ(kitty.substr(0, 3), "\x1b_G");
  std::string sixels = platform::encodePicture(p, {.mode = PixelMode::Sixel,
                                                   .palette = platform::Palette::Truecolor,
                                                   .columns = 8,
                                                   .rows = 3,
                                                   .cellWidth = 8,
                                                   .cellHeight = 16});
  EXPECT_NE(sixels.find("\x1bP"), std::string::npos);
  EXPECT_GE(sixelRegisters(sixels).size(), 4u);
  EXPECT_EQ(platform::encodePicture({}, {}), "");
}

}  // namespace

namespace {

// PARVELLA_GRAPHICS first, then the terminal's answer; kitty only where the
// environment names a kitty terminal.
TEST(PixelEncoder, ModeFromTheForcedValueAndTheAnswer) {
  const char* term = std::getenv("TERM");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = term ? term : "";
  unsetenv("KITTY_WINDOW_ID");
  // A fixed TERM keeps the terminal the tests are started from out of the answer.
  setenv("TERM", "xterm", 1);
  EXPECT_EQ(PixelMode::Symbols, platform::pixelModeFor("cga", true, true));
  EXPECT_EQ(PixelMode::Sixel, platform::pixelModeFor("vga", false, false));
  // With nothing forced, sixels need both flags true; either one false falls back to symbols.
  EXPECT_EQ(PixelMode::Sixel, platform::pixelModeFor("", true, true));
  EXPECT_EQ(PixelMode::Symbols, platform::pixelModeFor("", true, false));
  EXPECT_EQ(PixelMode::Symbols, platform::pixelModeFor("", false, true));
  // The kitty name turns a forced "vga" from sixels into kitty graphics, but a forced "cga" still
  // means symbols.
  setenv("TERM", "xterm-kitty", 1);
  EXPECT_EQ(PixelMode::Kitty, platform::pixelModeFor("vga", false, false));
  EXPECT_EQ(PixelMode::Kitty, platform::pixelModeFor("", true, false));
  EXPECT_EQ(PixelMode::Symbols, platform::pixelModeFor("cga", true, false));
  if (term) setenv("TERM", saved.c_str(), 1);
  else unsetenv("TERM");
}

}  // namespace

namespace {

// The cursor and the scrolling of a kitty terminal as its graphics protocol
// documents them: an image (a=T) takes c x r cells from the cursor; without
// C=1 the cursor then goes to the cell after the image's last, on its last
// row, which past the last column is the next row's first; a line feed on
// the last row scrolls the screen, and every image with it.
struct KittyScreen {
  int columns = 80, rows = 25, row = 0, column = 0;
  int imageTop = -1000, imageRows = 0, scrolled = 0;

  void scroll() {
    ++scrolled;
    --imageTop;
  }
  static int number(const std::string& keys, const std::string& key) {
    const size_t at = keys.find(key + "=");
    return at == std::string::npos ? 0 : std::atoi(keys.c_str() + at + key.size() + 1);
  }
  void image(const std::string& keys) {
    imageTop = row;
    imageRows = number(keys, "r");
    if (number(keys, "C") == 1) return;
    row += imageRows - 1;
    column += number(keys, "c");
    if (column >= columns) column = 0, ++row;
    while (row >= rows) --row, scroll();
  }
  void feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r') column = 0;
      if (bytes[i] == '\n') row == rows - 1 ? scroll() : void(++row);
      if (bytes.compare(i, 3, "\x1b_G") == 0) {
        const size_t end = bytes.find("\x1b\\", i);
        const std::string keys =
            bytes.substr(i + 3, bytes.find(';', i) < end ? bytes.find(';', i) - i - 3 : end - i - 3);
        if (keys.find("a=T") != std::string::npos) image(keys);
        i = end + 1;
      } else if (bytes.compare(i, 2, "\x1b[") == 0) {
        size_t j = i + 2;
        const int n = std::atoi(bytes.c_str() + j);
        while (bytes[j] >= '0' && bytes[j] <= '9') ++j;
        if (bytes[j] == 'A') row = std::max(0, row - n);
        if (bytes[j] == 'B') row = std::min(rows - 1, row + n);
        i = j;
      }
    }
  }
};

// A chart of all rows but the last, from the top, the middle and the foot
// of the screen: all of it on the screen, the cursor on the row under it.
TEST(PixelEncoder, AKittyImageInTheRowsBelowTheCursorStaysWhole) {
  std::vector<uint8_t> px = testPicture(64, 48, 4);
  platform::PixelPicture p{.width = 64, .height = 48, .format = PixelFormat::Rgba, .bytes = px.data()};
  const std::string image = platform::encodePicture(p, {.mode = PixelMode::Kitty, .columns = 80, .rows = 24});
  EXPECT_NE(image.find("\x1b_Ga=T,C=1,"), std::string::npos) << image.substr(0, 40);
  for (int start : {0, 12, 24}) {
    SCOPED_TRACE(start);
    KittyScreen screen;
    screen.row = start;
    screen.feed(platform::kittyImageInRowsBelow(image, 24));
    EXPECT_EQ(0, screen.imageTop);
    EXPECT_EQ(24, screen.imageRows);
    EXPECT_EQ(24, screen.row);
    EXPECT_EQ(0, screen.column);
    EXPECT_EQ(start, screen.scrolled);  // only what the image needed
  }
}

}  // namespace

namespace {

// The pixels a kitty image carries: each chunk's base64 decoded.
std::string kittyPixels(const std::string& image) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t at = image.find("\x1b_G"); at != std::string::npos; at = image.find("\x1b_G", at + 1)) {
    const size_t end = image.find("\x1b\\", at), semi = image.find(';', at);
    if (semi > end) continue;
    unsigned bits = 0;
    int held = 0;
    for (size_t i = semi + 1; i < end && image[i] != '='; ++i) {
      bits = (bits << 6) | static_cast<unsigned>(digits.find(image[i]));
      held += 6;
      if (held >= 8) {
        held -= 8;
        out.push_back(static_cast<char>((bits >> held) & 0xFF));
      }
    }
  }
  return out;
}

// An RGB picture as large as the cells' pixels goes into the kitty image
// row by row as drawn (chafa alone would copy its three bytes a pixel as
// four), at any width: a red column stays straight.
TEST(PixelEncoder, AKittyImageOfRgbPixelsKeepsItsRows) {
  for (const auto& [width, columns] : {std::pair{27, 3}, {1098, 122}, {720, 80}}) {
    SCOPED_TRACE(width);
    const int height = 8;
    std::vector<uint8_t> px(static_cast<size_t>(width * height * 3), 0);
    for (int y = 0; y < height; ++y) px[static_cast<size_t>((y * width + width / 2) * 3)] = 255;
    const platform::PixelPicture p{.width = width, .height = height, .format = PixelFormat::Rgb, .bytes = px.data()};
    const std::string image = platform::encodePicture(
        p, {.mode = PixelMode::Kitty, .columns = columns, .rows = 2, .cellWidth = width / columns, .cellHeight = 4});
    const std::string rgba = kittyPixels(image);
    ASSERT_EQ(static_cast<size_t>(width * height * 4), rgba.size());
    for (int y = 0; y < height; ++y)
      EXPECT_EQ(255, static_cast<unsigned char>(rgba[static_cast<size_t>((y * width + width / 2) * 4)])) << y;
  }
}

}  // namespace
