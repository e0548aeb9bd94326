/*
 * Draws the chart into a grid of cells, then turns the grid into terminal output. The rows are
 * shared out first, because the plot's height limits the number of ticks; the width of the tick
 * labels then fixes the plot's left edge, and both together give the scale from rounds and values
 * to dots. The lines go to a dot canvas of two by four dots a cell, which is copied into the grid,
 * where a later write replaces an earlier one. The output is made from the finished grid alone.
 */
#include "datatool/trend_cells.h"

#include <algorithm>
#include <cmath>

#include "datatool/dot_canvas.h"
#include "datatool/trend_axis.h"
#include "datatool/trend_chart.h"
#include "platform/core/cp437.h"

namespace datatool {
namespace {

// The inks of the canvas's dots.
constexpr uint8_t kHandicapDots = 1, kIndexDots = 2;

// Room for the axes' names where the terminal has this many rows.
constexpr int kRowsForAxisNames = 14;

// The characters of a UTF-8 text, one a string.
std::vector<std::string> charactersOf(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: 0xE2, as in the box-drawing characters, gives three bytes.
    // The text must be valid UTF-8, as the bytes that follow the lead are not looked at.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

// Counts characters and takes each to fill one cell: two box-drawing dashes are six bytes but two
// cells.
int widthOf(const std::string& text) { return static_cast<int>(charactersOf(text).size()); }

// Cells outside the grid are skipped one by one, so a text that runs over an edge is cut there and
// does not wrap into the next row.
void write(CellChart& c, int column, int row, const std::string& text, CellInk ink = CellInk::Text) {
  if (row < 0 || row >= c.rows) return;
  for (const std::string& character : charactersOf(text)) {
    if (column >= 0 && column < c.columns) {
      c.characterAt(column, row) = character;
      c.inkAt(column, row) = ink;
    }
    ++column;
  }
}

// An odd blank goes to the right: 4 characters in 9 columns start 2 in. A text wider than its
// space starts at the left edge.
void writeCentred(CellChart& c, int left, int width, int row, const std::string& text) {
  write(c, left + std::max(0, (width - widthOf(text)) / 2), row, text);
}

struct LegendEntry {
  std::string mark, text;
  CellInk ink;
};

std::vector<LegendEntry> legendEntries(bool utf8) {
  return {{utf8 ? "\u25CF" : "o", "differential of the round", CellInk::Point},
          {utf8 ? "\u2500\u2500" : "--", "handicap after the round", CellInk::Handicap},
          {utf8 ? "\u254C\u254C" : "- ", "WHS-style index (not official)", CellInk::Index}};
}

constexpr int kLegendGap = 3;

// The legend's entries by row: as many on a row as its columns take.
std::vector<std::vector<LegendEntry>> legendRows(int columns, bool utf8) {
  std::vector<std::vector<LegendEntry>> rows;
  int used = 0;
  for (const LegendEntry& e : legendEntries(utf8)) {
    const int width = widthOf(e.mark) + 1 + widthOf(e.text);
    // The entries are 27, 27 and 33 cells wide, so 93 columns hold all three in a row, while 80
    // columns hold two and put the index below. An entry wider than the terminal still gets a row,
    // where write cuts it.
    if (rows.empty() || used + kLegendGap + width > columns) {
      rows.emplace_back();
      // Minus the gap cancels the gap added with the row's first entry.
      used = -kLegendGap;
    }
    rows.back().push_back(e);
    used += kLegendGap + width;
  }
  return rows;
}

void drawLegend(CellChart& c, const std::vector<std::vector<LegendEntry>>& rows, int top) {
  for (size_t r = 0; r < rows.size(); ++r) {
    int width = -kLegendGap;
    for (const LegendEntry& e : rows[r]) width += kLegendGap + widthOf(e.mark) + 1 + widthOf(e.text);
    int column = std::max(0, (c.columns - width) / 2);
    for (const LegendEntry& e : rows[r]) {
      write(c, column, top + static_cast<int>(r), e.mark, e.ink);
      write(c, column + widthOf(e.mark) + 1, top + static_cast<int>(r), e.text);
      column += widthOf(e.mark) + 1 + widthOf(e.text) + kLegendGap;
    }
  }
}

// Where each part of the chart goes.
struct Layout {
  int legendTop = 1, legendRows = 0;
  // A row of -1 marks a name that is left out: write drops it, so the callers need no test.
  int axisNameRow = -1, dateNameRow = -1;
  int plotTop = 0, plotRows = 1, plotLeft = 0, plotColumns = 1;
  int axisColumn = 0, axisRow = 0, dateRow = 0;
};

// With 24 rows and a legend of two, the value axis's name is on row 3, the plot on rows 4 to 20,
// the axis on 21, the dates on 22 and their name on 23, the last row.
Layout rowsFor(int rows, int legendRowCount) {
  Layout l;
  l.legendRows = legendRowCount;
  const bool names = rows >= kRowsForAxisNames;
  if (names) l.axisNameRow = l.legendTop + l.legendRows;
  l.plotTop = l.legendTop + l.legendRows + (names ? 1 : 0);
  const int below = names ? 3 : 2;  // the axis, the dates and their name
  // On a very short terminal the plot keeps one row, and whatever then lies below the grid is
  // dropped by write.
  l.plotRows = std::max(1, rows - l.plotTop - below);
  l.axisRow = l.plotTop + l.plotRows;
  l.dateRow = l.axisRow + 1;
  if (names) l.dateNameRow = l.dateRow + 1;
  return l;
}

// The plot's dots for values and rounds: the lowest and highest ticks in
// the middle of the plot's last and first rows.
struct DotScale {
  ValueAxis axis;
  int width, height, rounds;
  int y(double value) const {
    // A plot of 10 rows has 40 dots: the highest tick falls on dot 2 in row 0, the lowest on dot
    // 38 in row 9. The division needs high above low, which valueAxis provides by widening an axis
    // of no height.
    return 2 + static_cast<int>(std::lround((axis.high - value) / (axis.high - axis.low) * (height - 4)));
  }
  // Integer division makes the slots meet without gaps: 10 dots for 3 rounds start at 0, 3 and 6,
  // and the last slot ends before 10. With more rounds than dots some slots are empty.
  int slotStart(int round) const { return round * width / rounds; }
  int x(int round) const { return (slotStart(round) + slotStart(round + 1) - 1) / 2; }
};

void drawValueAxis(CellChart& c, const Layout& l, const DotScale& s, bool utf8) {
  for (int row = l.plotTop; row < l.axisRow; ++row) write(c, l.axisColumn, row, utf8 ? "\u2502" : "|");
  for (int i = 0; i <= s.axis.intervals(); ++i) {
    const double v = s.axis.low + i * s.axis.step;
    const int row = l.plotTop + s.y(v) / 4;
    const std::string label = tickLabel(v);
    // The label ends right before the axis. That column equals the widest label's width, so no
    // label begins left of the grid.
    write(c, l.axisColumn - widthOf(label), row, label);
    write(c, l.axisColumn, row, utf8 ? "\u2524" : "+");
  }
}

void drawLines(DotCanvas& dots, const PlayerHistory& h, const DotScale& s) {
  // The handicap is a staircase: a level line across the round's slot, and at the slot's first dot
  // an upright from the level before.
  for (int i = 0; i < s.rounds; ++i) {
    const int y = s.y(h.handicapAfter[static_cast<size_t>(i)]);
    if (i > 0)
      dots.line(s.slotStart(i), s.y(h.handicapAfter[static_cast<size_t>(i) - 1]), s.slotStart(i), y, kHandicapDots);
    dots.line(s.slotStart(i), y, s.slotStart(i + 1) - 1, y, kHandicapDots);
  }
  // The last round that had an index; the line runs from it straight across rounds that have none.
  int last = -1;
  for (int i = 0; i < s.rounds; ++i) {
    const std::optional<int>& index = h.indexAfter[static_cast<size_t>(i)];
    if (!index) continue;
    if (last >= 0)
      dots.line(s.x(last), s.y(*h.indexAfter[static_cast<size_t>(last)] / 10.0), s.x(i), s.y(*index / 10.0), kIndexDots,
                true);
    last = i;
  }
}

void drawDots(CellChart& c, const Layout& l, const DotCanvas& dots, bool utf8) {
  for (int row = 0; row < dots.rows; ++row)
    for (int column = 0; column < dots.columns; ++column) {
      const uint8_t ink = dots.inkOf(column, row);
      if (ink == 0) continue;
      // Two dots across and four down make a cell, so canvas cells and plot cells match one to
      // one.
      write(c, l.plotLeft + column, l.plotTop + row, dots.characterOf(column, row, utf8),
            ink == kHandicapDots ? CellInk::Handicap : CellInk::Index);
    }
}

// Marks over the lines: an index of one value (which makes no line) and
// each round's differential.
void drawMarks(CellChart& c, const Layout& l, const PlayerHistory& h, const DotScale& s, bool utf8) {
  const auto values = std::count_if(h.indexAfter.begin(), h.indexAfter.end(), [](auto& v) { return v.has_value(); });
  for (int i = 0; i < s.rounds && values == 1; ++i)
    if (const std::optional<int>& index = h.indexAfter[static_cast<size_t>(i)])
      write(c, l.plotLeft + s.x(i) / 2, l.plotTop + s.y(*index / 10.0) / 4, utf8 ? "\u25A0" : "*", CellInk::Index);
  // Written after the index mark, so where both fall on one cell the differential is what shows.
  for (int i = 0; i < s.rounds; ++i)
    write(c, l.plotLeft + s.x(i) / 2, l.plotTop + s.y(h.rounds[static_cast<size_t>(i)].differential) / 4,
          utf8 ? "\u25CF" : "o", CellInk::Point);
}

// Every k-th round's date counted back from the newest, k the smallest
// that keeps two blanks between the dates.
void drawDates(CellChart& c, const Layout& l, const PlayerHistory& h, const DotScale& s, bool utf8) {
  std::vector<std::string> dates;
  for (const HistoryRound& r : h.rounds) dates.push_back(platform::cp437::toTerminalText(r.date, utf8));
  auto startOf = [&](int i) {
    const int width = widthOf(dates[static_cast<size_t>(i)]);
    // The date is centred under its round, then pushed inside the grid, so one near the edge may
    // stand off its tick.
    return std::clamp(l.plotLeft + s.x(i) / 2 - (width - 1) / 2, 0, std::max(0, c.columns - width));
  };
  for (int every = 1; every <= s.rounds; ++every) {
    bool fits = true;
    // Goes from the newest date to older ones, with next the date to the right. A date of 8 cells
    // at column 10 fills 10 to 17; the next must start at 20 or later, which leaves 18 and 19
    // blank.
    for (int i = s.rounds - 1, next = -1; i >= 0 && fits; next = i, i -= every)
      fits = next < 0 || startOf(i) + widthOf(dates[static_cast<size_t>(i)]) + 1 < startOf(next);
    // When every reaches the number of rounds, the newest date stands alone with no neighbour to
    // touch, so some pass writes dates.
    if (!fits && every < s.rounds) continue;
    for (int i = s.rounds - 1; i >= 0; i -= every) {
      write(c, startOf(i), l.dateRow, dates[static_cast<size_t>(i)]);
      // The tick replaces a piece of the axis, so drawDateAxis has to run before.
      write(c, l.plotLeft + s.x(i) / 2, l.axisRow, utf8 ? "\u252C" : "+");
    }
    return;
  }
}

void drawDateAxis(CellChart& c, const Layout& l, bool utf8) {
  write(c, l.axisColumn, l.axisRow, utf8 ? "\u2514" : "+");
  for (int column = l.plotLeft; column < l.plotLeft + l.plotColumns; ++column)
    write(c, column, l.axisRow, utf8 ? "\u2500" : "-");
}

}  // namespace

// Blanks at the row's end are kept, unlike in cellChartBytes.
std::string CellChart::rowText(int row) const {
  std::string text;
  for (int column = 0; column < columns; ++column) text += characterAt(column, row);
  return text;
}

CellChart trendCells(const std::string& title, const PlayerHistory& h, int columns, int rows, bool utf8) {
  CellChart c{std::max(columns, 1), std::max(rows, 1), {}, {}};
  c.characters.assign(static_cast<size_t>(c.columns) * static_cast<size_t>(c.rows), " ");
  c.inks.assign(c.characters.size(), CellInk::Text);
  const std::vector<std::vector<LegendEntry>> legend = legendRows(c.columns, utf8);
  Layout l = rowsFor(c.rows, static_cast<int>(legend.size()));
  // Two rows at least from one value's tick to the next.
  const ValueAxis axis = valueAxis(chartValues(h), std::max(1, (l.plotRows - 1) / 2));
  int labelWidth = 0;
  // All labels are measured, as the highest tick need not have the widest: -10 takes more cells
  // than 5.
  for (int i = 0; i <= axis.intervals(); ++i)
    labelWidth = std::max(labelWidth, widthOf(tickLabel(axis.low + i * axis.step)));
  l.axisColumn = labelWidth;
  l.plotLeft = labelWidth + 1;
  // Leaves one column free to the right of the plot.
  l.plotColumns = std::max(1, c.columns - l.plotLeft - 1);
  const DotScale s{axis, l.plotColumns * 2, l.plotRows * 4, static_cast<int>(h.rounds.size())};

  writeCentred(c, 0, c.columns, 0, platform::cp437::toTerminalText(title, utf8));
  drawLegend(c, legend, l.legendTop);
  write(c, 0, l.axisNameRow, "strokes over the course rating");
  DotCanvas dots(l.plotColumns, l.plotRows);
  drawLines(dots, h, s);
  drawDots(c, l, dots, utf8);
  // Has to follow drawDots, which would otherwise cover the marks with the lines' dots.
  drawMarks(c, l, h, s, utf8);
  drawValueAxis(c, l, s, utf8);
  drawDateAxis(c, l, utf8);
  drawDates(c, l, h, s, utf8);
  writeCentred(c, l.plotLeft, l.plotColumns, l.dateNameRow, "round date, oldest first");
  return c;
}

namespace {

// 0xFF8000 gives 38;2;255;128;0. Red is not masked, so the bits above the low 24 must be zero.
std::string trueColor(uint32_t rgb) {
  return "38;2;" + std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
         std::to_string(rgb & 0xFF);
}

}  // namespace

std::string inkColor(CellInk ink, platform::Palette palette) {
  struct Colors {
    const char *pc16, *indexed256;
    uint32_t rgb;
  };
  // The chart's colours, and the nearest of the 256; of the 16 the PC's
  // blue, red (for the orange, whose nearest is the yellow) and green.
  static const Colors kColors[] = {{"39", "39", 0},
                                   {"31", "38;5;208", kTrendHandicapColor},
                                   {"32", "38;5;34", kTrendIndexColor},
                                   {"34", "38;5;31", kTrendPointColor}};
  // The ink's value is the index, so the table must keep the order of CellInk.
  const Colors& c = kColors[static_cast<int>(ink)];
  // Text stays in the terminal's default colour in truecolor too, where the table's 0 would make
  // it black.
  if (ink == CellInk::Text) return c.pc16;
  switch (palette) {
    case platform::Palette::Pc16: return c.pc16;
    case platform::Palette::Indexed256: return c.indexed256;
    case platform::Palette::Truecolor: return trueColor(c.rgb);
  }
  return c.pc16;
}

std::string cellChartBytes(const CellChart& c, platform::Palette palette) {
  std::string out;
  for (int row = 0; row < c.rows; ++row) {
    int end = c.columns;
    while (end > 0 && c.characterAt(end - 1, row) == " ") --end;
    CellInk current = CellInk::Text;
    for (int column = 0; column < end; ++column) {
      // A blank takes the colour in force, so words of one ink need a single colour sequence. Each
      // row starts from Text, since the row before ended with a reset.
      const CellInk ink = c.characterAt(column, row) == " " ? current : c.inkAt(column, row);
      if (ink != current) out += "\x1b[0;" + inkColor(ink, palette) + "m";
      current = ink;
      out += c.characterAt(column, row);
    }
    // Blanks to the row's end, unless it is full: with the cursor held past
    // the last column the erase would take that column's character.
    out += end < c.columns ? "\x1b[0m\x1b[K" : "\x1b[0m";
    // No line break after the last row: on a chart as high as the terminal it would scroll the
    // title away.
    if (row + 1 < c.rows) out += "\n";
  }
  return out;
}

}  // namespace datatool
