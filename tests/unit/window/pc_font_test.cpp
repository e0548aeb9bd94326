// The PC font: read from console-data's file in the order of the PC
// character set, and from PSF files of both versions made here.
#include "platform/window/pc_font.h"

#include <string>

#include "gtest/gtest.h"
#include "platform/core/cp437.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::PcFont;

TEST(PcFont, TheInstalledFontIsFoundAndHoldsTheWholePcSet) {
  const std::string path = platform::installedPcFontPath();
  ASSERT_FALSE(path.empty()) << "install console-data";
  std::optional<PcFont> font = platform::loadPsfFont(path);
  ASSERT_TRUE(font.has_value()) << path;
  // Glyphs whose pixels are known whatever the font's design: the full
  // block, the two half blocks, the blank and the box drawings' crossing.
  for (int y = 0; y < PcFont::kHeight; ++y) {
    EXPECT_EQ(0xFF, font->glyphs[219][y]) << y;
    if (y < 6 || y > 8) {  // the halves meet near the middle, where fonts differ
      EXPECT_EQ(y > 8 ? 0xFF : 0x00, font->glyphs[220][y]) << y;
      EXPECT_EQ(y < 6 ? 0xFF : 0x00, font->glyphs[223][y]) << y;
    }
    EXPECT_EQ(0x00, font->glyphs[' '][y]) << y;
    EXPECT_EQ(0x0F, font->glyphs[222][y]) << y;  // right half block
  }
  // The double frame's corner and line differ, and the upper half's letters
  // from their plain ones: the glyphs stand in the PC's order.
  EXPECT_NE(font->glyphs[201], font->glyphs[205]);
  EXPECT_NE(font->glyphs[130], font->glyphs['e']);  // é and e
  int lit = 0;
  for (int code = 1; code < 256; ++code)
    if (code != ' ' && code != 255 && font->glyphs[static_cast<size_t>(code)] != font->glyphs[' ']) ++lit;
  EXPECT_EQ(253, lit);  // every glyph but the blanks (0, 32, 255) has ink
}

// A font file of 256 glyphs in which glyph i has the row pattern i, with a
// Unicode table that puts glyph i at the PC code 255 - i.
std::string psf(int version) {
  std::string glyphs;
  for (int i = 0; i < 256; ++i) glyphs.append(16, static_cast<char>(i));
  std::string table;
  for (int i = 0; i < 256; ++i) {
    const char32_t u = platform::cp437::toUnicode(static_cast<uint8_t>(255 - i));
    if (version == 1) {
      table.push_back(static_cast<char>(u & 0xFF));
      table.push_back(static_cast<char>(u >> 8));
      table.append("\xFF\xFF");
    } else {
      platform::cp437::appendUtf8(table, u);
      table.push_back('\xFF');
    }
  }
  if (version == 1) return std::string("\x36\x04\x02\x10", 4) + glyphs + table;
  std::string header("\x72\xB5\x4A\x86", 4);
  for (uint32_t v : {0u, 32u, 1u, 256u, 16u, 16u, 8u}) {
    for (int b = 0; b < 4; ++b) header.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
  }
  return header + glyphs + table;
}

TEST(PcFont, BothVersionsAreReadInThePcOrderOfTheirTables) {
  for (int version : {1, 2}) {
    std::optional<PcFont> font = platform::parsePsfFont(psf(version));
    ASSERT_TRUE(font.has_value()) << version;
    for (int code : {1, 65, 130, 219, 255})
      EXPECT_EQ(255 - code, font->glyphs[static_cast<size_t>(code)][3]) << version << " " << code;
  }
}

TEST(PcFont, APlainFileIsReadAsAGzipOne) {
  testsupport::TempFolder dir;
  dir.write("font.psf", psf(2));
  std::optional<PcFont> font = platform::loadPsfFont(dir.path() + "/font.psf");
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(255 - 'A', font->glyphs['A'][0]);
}

TEST(PcFont, WhatIsNoPcFontIsRefused) {
  std::string wrongHeight = psf(1);
  wrongHeight[3] = 14;
  std::string cut = psf(2).substr(0, 32 + 100 * 16);
  std::string wide = psf(2);
  wide[28] = 9;
  for (const std::string& bytes : {wrongHeight, cut, wide, std::string("not a font at all, nothing like it")})
    EXPECT_FALSE(platform::parsePsfFont(bytes).has_value());
  EXPECT_FALSE(platform::loadPsfFont("/nonexistent/font.psf.gz").has_value());
}

}  // namespace
