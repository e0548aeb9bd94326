#pragma once
// The video page as the PC's adapter draws it: each cell its glyph of the
// 8 x 16 font in the cell's foreground colour on its background, a blinking
// cell's glyph gone in the blink's off phase, the cursor as the scan lines
// of its shape in the foreground colour of its cell. The picture is one
// byte a pixel, a colour of the 16 of the PC palette, 640 x 400; only the
// cells that look different from the last painting are painted again.
#include <cstdint>
#include <vector>

#include "platform/screen/video_page.h"
#include "platform/window/pc_font.h"

namespace platform {

// A rectangle of pixels; empty when w or h is 0.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

class PagePainter {
 public:
  static constexpr int kWidth = VideoPage::kColumns * PcFont::kWidth;
  static constexpr int kHeight = VideoPage::kRows * PcFont::kHeight;

  explicit PagePainter(const PcFont& font);

  // Paints the page, the blinking cells in their on phase when blinkOn and
  // the cursor when cursorOn; returns what changed, a rectangle for each
  // row with a change.
  std::vector<PixelRect> paint(const VideoPage& page, bool blinkOn, bool cursorOn);
  // The next paint paints every cell.
  void invalidate() { valid_ = false; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; }

  // The scan lines of the font the cursor's shape covers: shape lines
  // count 0..7 over the cell's height, as the colour adapter's did.
  static int cursorTop(uint8_t start) { return start * 2; }
  static int cursorBottom(uint8_t end) { return end * 2 + 1; }

 private:
  // How a cell looks: its glyph, colours and the cursor's lines on it.
  struct Look {
    uint8_t glyph = 0, fg = 0, bg = 0, underline = 0;
    int8_t cursorTop = -1, cursorBottom = -1;
    bool operator==(const Look&) const = default;
  };
  Look lookOf(const VideoPage& page, int column, int row, bool blinkOn, bool cursorOn) const;
  void paintCell(int column, int row, const Look& look);

  const PcFont& font_;
  std::vector<uint8_t> pixels_;
  std::vector<Look> shown_;
  bool valid_ = false;
};

}  // namespace platform
