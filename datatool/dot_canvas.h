#pragma once
// Dots in character cells, two across and four down a cell as braille
// shows them: lines drawn dot by dot, each dot of one ink, and a cell's
// character and ink read back. Where braille cannot be written (a locale
// without UTF-8) a cell becomes the ASCII stroke closest to its dots.
#include <cstdint>
#include <string>
#include <vector>

namespace datatool {

struct DotCanvas {
  int columns = 0, rows = 0;
  std::vector<uint8_t> dots;  // ink a dot, 0 none; row by row, columns * 2 wide

  DotCanvas(int columnCount, int rowCount);
  int width() const { return columns * 2; }
  int height() const { return rows * 4; }
  void set(int x, int y, uint8_t ink);
  // The dots from (x0, y0) to (x1, y1); dashed leaves out two of every six.
  void line(int x0, int y0, int x1, int y1, uint8_t ink, bool dashed = false);
  // The ink with most dots in the cell, 0 for an empty one.
  uint8_t inkOf(int column, int row) const;
  // The cell's braille character (or ASCII stroke), a blank when empty.
  std::string characterOf(int column, int row, bool utf8) const;
};

}  // namespace datatool
