#include "platform/pixels/braille_label.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The cells the word may take: a rectangle of free cells.
struct Room {
  int left, top, right, bottom;
};

bool rowFree(const TakenCells& c, int row, int left, int right) {
  for (int column = left; column <= right; ++column)
    if (c.at(column, row)) return false;
  return true;
}

bool columnFree(const TakenCells& c, int column, int top, int bottom) {
  for (int row = top; row <= bottom; ++row)
    if (c.at(column, row)) return false;
  return true;
}

// Rows free over the word's own columns, up and down from its middle; then
// the columns free over those rows, out from its middle.
Room roomAround(const TakenCells& c, int column, int row, int inkLeft, int inkRight) {
  Room r{column, row, column, row};
  while (r.top > 0 && rowFree(c, r.top - 1, inkLeft, inkRight)) --r.top;
  while (r.bottom + 1 < c.rows && rowFree(c, r.bottom + 1, inkLeft, inkRight)) ++r.bottom;
  while (r.left > 0 && columnFree(c, r.left - 1, r.top, r.bottom)) --r.left;
  while (r.right + 1 < c.columns && columnFree(c, r.right + 1, r.top, r.bottom)) ++r.right;
  return r;
}

// Braille's dots by their column and row in the cell.
constexpr int kDotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

std::string brailleCharacter(int bits) {
  if (bits == 0) return " ";
  const int code = 0x2800 + bits;
  return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

// The word's dots: the picture's pixels from (left, top), dotWidth x
// dotHeight of them a dot, any of ink inking it.
struct Sampling {
  double left, top, dotWidth, dotHeight;
  int right, bottom;  // the ink's last pixels
  int dotsWide, dotsHigh;
  bool inked(const Framebuffer& p, int x, int y) const {
    const int x0 = static_cast<int>(left + x * dotWidth), y0 = static_cast<int>(top + y * dotHeight);
    const int x1 = std::min(right, static_cast<int>(left + (x + 1) * dotWidth - 1e-9));
    const int y1 = std::min(bottom, static_cast<int>(top + (y + 1) * dotHeight - 1e-9));
    for (int sy = y0; sy <= std::max(y0, y1); ++sy)
      for (int sx = x0; sx <= std::max(x0, x1); ++sx)
        if (p.inside(sx, sy) && sx <= right && sy <= bottom && p.at(sx, sy) != 0) return true;
    return false;
  }
};

// The sampled dots as rows of braille over the cells of `at`, centred in
// them.
std::vector<CellText> brailleRows(const Framebuffer& p, const Sampling& s, Room at, uint8_t color) {
  const int columns = at.right - at.left + 1, rows = at.bottom - at.top + 1;
  const int padX = (columns * 2 - s.dotsWide) / 2, padY = (rows * 4 - s.dotsHigh) / 2;
  std::vector<CellText> out;
  for (int r = 0; r < rows; ++r) {
    CellText line{at.left, at.top + r, color, ""};
    for (int column = 0; column < columns; ++column) {
      int bits = 0;
      for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 4; ++dy) {
          const int x = column * 2 + dx - padX, y = r * 4 + dy - padY;
          if (x >= 0 && y >= 0 && x < s.dotsWide && y < s.dotsHigh && s.inked(p, x, y)) bits |= kDotBit[dx][dy];
        }
      line.text += brailleCharacter(bits);
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

std::vector<CellText> brailleLabel(const Framebuffer& p, const Label& l, const TakenCells& c) {
  const double cellWidth = static_cast<double>(p.width) / c.columns,
               cellHeight = static_cast<double>(p.height) / c.rows;
  auto columnOf = [&](int x) { return std::clamp(static_cast<int>(x / cellWidth), 0, c.columns - 1); };
  auto rowOf = [&](int y) { return std::clamp(static_cast<int>(y / cellHeight), 0, c.rows - 1); };
  const int column = columnOf(l.middleX), row = rowOf(l.middleY);
  if (c.at(column, row) || l.inkRight < l.inkLeft || l.inkBottom < l.inkTop) return {};
  const Room room = roomAround(c, column, row, columnOf(l.inkLeft), columnOf(l.inkRight));
  // Braille's dots are square on the common cells (6 x 13, 8 x 16 pixels):
  // the word takes the shape its pixels have where they are square, as the
  // VGA screen shows it, and the room's rows, or its columns where they
  // are fewer.
  const double inkWidth = l.inkRight - l.inkLeft + 1, inkHeight = l.inkBottom - l.inkTop + 1;
  const double scale =
      std::min(4.0 * (room.bottom - room.top + 1) / inkHeight, 2.0 * (room.right - room.left + 1) / inkWidth);
  const int dotsWide = std::max(1, static_cast<int>(std::floor(inkWidth * scale)));
  const int dotsHigh = std::max(1, static_cast<int>(std::floor(inkHeight * scale)));
  const Sampling s{.left = static_cast<double>(l.inkLeft),
                   .top = static_cast<double>(l.inkTop),
                   .dotWidth = inkWidth / dotsWide,
                   .dotHeight = inkHeight / dotsHigh,
                   .right = l.inkRight,
                   .bottom = l.inkBottom,
                   .dotsWide = dotsWide,
                   .dotsHigh = dotsHigh};
  const int columns = (dotsWide + 1) / 2, rows = (dotsHigh + 3) / 4;
  const int left = std::clamp(column - columns / 2, room.left, room.right - columns + 1);
  const int top = room.top + (room.bottom - room.top + 1 - rows) / 2;
  return brailleRows(p, s, {left, top, left + columns - 1, top + rows - 1}, l.color);
}

}  // namespace platform
