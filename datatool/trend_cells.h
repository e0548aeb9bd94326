#pragma once
// The trend chart in character cells, for a terminal that shows no pixels:
// the title, the legend, the values up the side, the dates along the bottom
// (as many as fit) and the axes' names as characters, each on cells of its
// own; the lines in braille dots and each round's differential as a mark,
// in colours that stay apart in the terminal's 16.
#include <cstdint>
#include <string>
#include <vector>

#include "datatool/history.h"
#include "platform/pixels/pixel_encoder.h"

namespace datatool {

// What a cell shows, and so its colour.
enum class CellInk : uint8_t { Text, Handicap, Index, Point };

struct CellChart {
  int columns = 0, rows = 0;
  std::vector<std::string> characters;  // a cell's one character, UTF-8 or ASCII; row by row
  std::vector<CellInk> inks;

  std::string& characterAt(int column, int row) {
    return characters[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
  const std::string& characterAt(int column, int row) const {
    return characters[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
  CellInk& inkAt(int column, int row) {
    return inks[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
  CellInk inkAt(int column, int row) const {
    return inks[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
  std::string rowText(int row) const;
};

// The chart of `history` (at least one round) for `title` (CP437) over
// columns x rows cells; utf8 false keeps to ASCII.
CellChart trendCells(const std::string& title, const PlayerHistory& history, int columns, int rows, bool utf8);

// The SGR parameters of an ink's colour: the terminal's own text colour for
// text, and in 16 colours blue, red and green for the marks and lines.
std::string inkColor(CellInk ink, platform::Palette palette);

// The rows as the terminal takes them, apart by "\n", colours reset at
// each row's end.
std::string cellChartBytes(const CellChart& chart, platform::Palette palette);

}  // namespace datatool
