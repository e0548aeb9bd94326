/*
 * Draws lines as dots on a grid finer than the character cells, then reads each cell back as one
 * character and one ink. line puts its dots down through set, and characterOf gathers a cell's
 * eight dots into a bit mask that becomes a braille character or an ASCII stroke.
 */
#include "datatool/dot_canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace datatool {
namespace {

// The bit of each dot of a braille cell, by its row and column.
constexpr uint8_t kBrailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Writes code point 0x2800 + bits as three bytes of UTF-8: bits 0xC1 gives 0x28C1, and so E2 A3
// 81.
std::string brailleCharacter(uint8_t bits) {
  const int code = 0x2800 + bits;
  return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

// The stroke of the dots in ASCII: upright where they stand in one column
// over most of the cell, else a dash at their height.
std::string asciiCharacter(uint8_t bits) {
  int rowsUsed = 0, columnsUsed = 0, rowSum = 0, count = 0;
  for (int column = 0; column < 2; ++column) {
    bool any = false;
    for (const auto& bitsOfRow : kBrailleBit) any = any || (bits & bitsOfRow[column]);
    columnsUsed += any;
  }
  for (int row = 0; row < 4; ++row) {
    const int here = ((bits & kBrailleBit[row][0]) != 0) + ((bits & kBrailleBit[row][1]) != 0);
    rowsUsed += here > 0;
    rowSum += here * row;
    count += here;
  }
  if (rowsUsed >= 3 && columnsUsed == 1) return "|";
  // count is above 0 because characterOf returns a blank for an empty cell first. Two dots in row
  // 0 and one in row 1 average 0.33, which gives the high stroke.
  const double middle = static_cast<double>(rowSum) / count;
  return middle < 0.75 ? "'" : middle < 2.25 ? "-" : "_";
}

}  // namespace

// Negative sizes become 0. dots is sized from columns and rows, so it has to stay declared after
// them.
DotCanvas::DotCanvas(int columnCount, int rowCount)
    : columns(std::max(columnCount, 0)),
      rows(std::max(rowCount, 0)),
      dots(static_cast<size_t>(columns) * 2 * static_cast<size_t>(rows) * 4, 0) {}

void DotCanvas::set(int x, int y, uint8_t ink) {
  // Dots outside are dropped, so a line may run past the edges.
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  dots[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)] = ink;
}

// Bresenham's method, in whole numbers, with dy kept negative. From (0, 0) to (3, 1) it sets (0,
// 0), (1, 0), (2, 1) and (3, 1).
void DotCanvas::line(int x0, int y0, int x1, int y1, uint8_t ink, bool dashed) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (int n = 0;; ++n) {
    if (!dashed || n % 6 < 4) set(x0, y0, ink);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

uint8_t DotCanvas::inkOf(int column, int row) const {
  std::array<int, 256> count{};
  for (int y = row * 4; y < row * 4 + 4; ++y)
    for (int x = column * 2; x < column * 2 + 2; ++x)
      ++count[dots[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)]];
  // Empty dots must not outvote the inks. On a tie max_element returns the first, so the lower ink
  // number wins.
  count[0] = 0;
  const auto most = std::max_element(count.begin(), count.end());
  return *most == 0 ? 0 : static_cast<uint8_t>(most - count.begin());
}

std::string DotCanvas::characterOf(int column, int row, bool utf8) const {
  uint8_t bits = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c)
      if (dots[static_cast<size_t>(row * 4 + r) * static_cast<size_t>(width()) + static_cast<size_t>(column * 2 + c)])
        bits |= kBrailleBit[r][c];
  if (bits == 0) return " ";
  return utf8 ? brailleCharacter(bits) : asciiCharacter(bits);
}

}  // namespace datatool
