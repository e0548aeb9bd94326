/*
 * Turns a text page into palette-indexed pixels, redrawing just the cells whose look has changed.
 * For each cell, paint gets a Look from lookOf, compares it with the entry in shown_, and on a
 * difference has paintCell write the pixels before it stores the new Look. shown_ must therefore
 * keep describing what pixels_ holds; until valid_ is set, the comparison is ignored and the whole
 * page is drawn.
 */
#include "platform/window/page_painter.h"

#include <algorithm>

namespace platform {
namespace {

constexpr uint8_t kMonoGrey = 7, kMonoBright = 15, kMonoBlack = 0;
constexpr int kUnderlineRow = 14;

}  // namespace

PagePainter::PagePainter(const PcFont& font)
    : font_(font),
      pixels_(static_cast<size_t>(kWidth) * kHeight, 0),
      shown_(static_cast<size_t>(VideoPage::kColumns) * VideoPage::kRows) {}

PagePainter::Look PagePainter::lookOf(const VideoPage& page, int column, int row, bool blinkOn, bool cursorOn) const {
  const uint8_t attr = page.attrAt(column, row);
  Look look;
  look.glyph = page.charAt(column, row);
  if (page.mode == 7) {
    // The monochrome adapter: light grey or bright on black, reverse video
    // for a light background, an underline for foreground 1.
    const bool reverse = (attr & 0x70) == 0x70 && (attr & 7) == 0;
    // Reverse wins over the bright bit, so 0x70 and 0x78 both give black on grey; 0x01 gives
    // underlined grey on black, and 0x00 black on black, which hides the text.
    look.fg = reverse ? kMonoBlack : (attr & 8) ? kMonoBright : (attr & 7) == 0 ? kMonoBlack : kMonoGrey;
    look.bg = reverse ? kMonoGrey : kMonoBlack;
    look.underline = (attr & 7) == 1 ? 1 : 0;
  } else {
    look.fg = attr & 15;
    look.bg = (attr >> 4) & 7;
  }
  if ((attr & 0x80) && !blinkOn) {
    look.glyph = ' ';
    look.underline = 0;
  }
  if (cursorOn && page.cursorVisible() && page.cursorColumn == column && page.cursorRow == row) {
    // A shape of 6 to 7 becomes rows 12 to 15. Without a cursor both ends stay -1, which matches
    // no row in paintCell.
    look.cursorTop = static_cast<int8_t>(cursorTop(page.cursorStart));
    look.cursorBottom = static_cast<int8_t>(std::min(cursorBottom(page.cursorEnd), PcFont::kHeight - 1));
  }
  return look;
}

void PagePainter::paintCell(int column, int row, const Look& look) {
  const int x0 = column * PcFont::kWidth, y0 = row * PcFont::kHeight;
  for (int y = 0; y < PcFont::kHeight; ++y) {
    const bool cursorLine = y >= look.cursorTop && y <= look.cursorBottom;
    const bool underline = look.underline && y == kUnderlineRow;
    uint8_t* line = &pixels_[static_cast<size_t>(y0 + y) * kWidth + static_cast<size_t>(x0)];
    for (int x = 0; x < PcFont::kWidth; ++x)
      line[x] = cursorLine || underline || font_.pixel(look.glyph, x, y) ? look.fg : look.bg;
  }
}

std::vector<PixelRect> PagePainter::paint(const VideoPage& page, bool blinkOn, bool cursorOn) {
  std::vector<PixelRect> changed;
  for (int row = 0; row < VideoPage::kRows; ++row) {
    int left = VideoPage::kColumns, right = -1;
    for (int column = 0; column < VideoPage::kColumns; ++column) {
      const Look look = lookOf(page, column, row, blinkOn, cursorOn);
      Look& shown = shown_[static_cast<size_t>(row * VideoPage::kColumns + column)];
      if (valid_ && shown == look) continue;
      paintCell(column, row, look);
      shown = look;
      left = std::min(left, column);
      right = std::max(right, column);
    }
    // Changes in columns 3 and 10 give x 24 and width 64, so unchanged cells between them lie
    // inside the rectangle too.
    if (right >= 0)
      changed.push_back(
          {left * PcFont::kWidth, row * PcFont::kHeight, (right - left + 1) * PcFont::kWidth, PcFont::kHeight});
  }
  valid_ = true;
  return changed;
}

}  // namespace platform
