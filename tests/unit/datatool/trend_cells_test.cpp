// The trend chart in character cells: every text as characters on its own
// cells, the values up the side and the dates along the bottom, the lines
// and marks in colours of their own among the terminal's 16.
#include "datatool/trend_cells.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "history_of.h"

namespace {

using namespace datatool;

const std::vector<int> kTwentyRounds = {18, 12, 25, 12, 30, 7, 11, 14, 9, 17, 20, 8, 16, 10, 22, 15, 19, 6, 21, 13};

// The rows of a chart, and where a text stands in them.
struct Rows {
  std::vector<std::string> rows;
  explicit Rows(const CellChart& c) {
    for (int row = 0; row < c.rows; ++row) rows.push_back(c.rowText(row));
  }
  int rowWith(const std::string& text) const {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  std::string all() const {
    std::string s;
    for (const std::string& r : rows) s += r + "\n";
    return s;
  }
};

TEST(TrendCells, EveryTextIsCharactersOnItsOwnCells) {
  struct Case {
    int columns, rows;
    size_t fewestDates;
  } cases[] = {{80, 23, 5}, {120, 40, 10}, {60, 15, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.columns) + "x" + std::to_string(k.rows));
    const CellChart c = trendCells("Handicap trend: JOHN SMITH", historyOf(kTwentyRounds), k.columns, k.rows, true);
    const Rows r(c);
    ASSERT_EQ(k.rows, static_cast<int>(r.rows.size()));
    EXPECT_EQ(0, r.rowWith("Handicap trend: JOHN SMITH")) << r.all();
    for (const char* text : {"differential of the round", "handicap after the round", "WHS-style index (not official)",
                             "strokes over the course rating", "round date, oldest first"})
      EXPECT_GT(r.rowWith(text), 0) << text << "\n" << r.all();
    // The values up the side: round numbers before the axis's ticks, the
    // first tick at or above 30 (the highest value) and the last at or below
    // 6 (the lowest), neither a step further.
    std::vector<int> values;
    const std::regex tick("^ *(-?[0-9]+)\u2524");
    for (const std::string& row : r.rows)
      if (std::smatch m; std::regex_search(row, m, tick)) values.push_back(std::stoi(m[1]));
    ASSERT_GE(values.size(), 3u) << r.all();
    const int step = values[0] - values[1];
    EXPECT_GE(values.front(), 30) << r.all();
    EXPECT_LT(values.front(), 30 + step) << r.all();
    EXPECT_LE(values.back(), 6) << r.all();
    EXPECT_GT(values.back(), 6 - step) << r.all();
    for (size_t i = 1; i < values.size(); ++i) EXPECT_EQ(step, values[i - 1] - values[i]);
    // The dates along the bottom, the newest among them, a blank between.
    const int dateRow = r.rowWith("24/05/20");
    ASSERT_GT(dateRow, 0) << r.all();
    std::set<std::string> dates;
    const std::string& row = r.rows[static_cast<size_t>(dateRow)];
    const std::regex date(R"(24/05/\d\d)");
    for (std::sregex_iterator it(row.begin(), row.end(), date), end; it != end; ++it) dates.insert(it->str());
    EXPECT_GE(dates.size(), k.fewestDates) << row;
    EXPECT_EQ(std::string::npos, row.find("\u2500")) << row;
    EXPECT_TRUE(std::regex_match(row, std::regex(R"( *(24/05/\d\d +)*24/05/\d\d *)"))) << row;
  }
}

TEST(TrendCells, LinesAndMarksInColoursOfTheirOwn) {
  const CellChart c = trendCells("T", historyOf(kTwentyRounds), 80, 23, true);
  std::set<CellInk> inks;
  int points = 0;
  for (int row = 0; row < c.rows; ++row)
    for (int column = 0; column < c.columns; ++column) {
      inks.insert(c.inkAt(column, row));
      points += c.characterAt(column, row) == "\u25CF" && c.inkAt(column, row) == CellInk::Point;
    }
  EXPECT_EQ(4u, inks.size());
  EXPECT_GE(points, 15);  // some rounds may share a cell
  for (platform::Palette palette :
       {platform::Palette::Pc16, platform::Palette::Indexed256, platform::Palette::Truecolor}) {
    std::set<std::string> colors;
    for (CellInk ink : {CellInk::Text, CellInk::Handicap, CellInk::Index, CellInk::Point})
      colors.insert(inkColor(ink, palette));
    EXPECT_EQ(4u, colors.size());
  }
  // Of the 16: the terminal's own text colour, and no yellow, which the
  // orange and the green both came to and a light background hides.
  for (CellInk ink : {CellInk::Handicap, CellInk::Index, CellInk::Point}) {
    const std::string color = inkColor(ink, platform::Palette::Pc16);
    EXPECT_TRUE(std::regex_match(color, std::regex("3[0-7]|9[0-7]"))) << color;
    EXPECT_NE("33", color);
    EXPECT_NE("93", color);
  }
  EXPECT_EQ("39", inkColor(CellInk::Text, platform::Palette::Pc16));
}

TEST(TrendCells, AnIndexOfOneValueIsAMark) {
  for (int rounds : {2, 3, 4}) {
    SCOPED_TRACE(rounds);
    const CellChart c = trendCells(
        "T", historyOf(std::vector<int>(kTwentyRounds.begin(), kTwentyRounds.begin() + rounds)), 80, 23, true);
    int marks = 0, indexDots = 0;
    for (int row = 0; row < c.rows; ++row)
      for (int column = 0; column < c.columns; ++column)
        if (c.inkAt(column, row) == CellInk::Index) {
          marks += c.characterAt(column, row) == "\u25A0";
          indexDots += c.characterAt(column, row) > "\u2800";
        }
    EXPECT_EQ(rounds == 3 ? 1 : 0, marks);
    EXPECT_EQ(rounds == 4, indexDots > 0);
  }
}

TEST(TrendCells, TheAxisBoundsTheValues) {
  const Rows r(trendCells("T", historyOf({40, 1098}), 80, 23, true));
  const std::regex tick("^ *(-?[0-9]+)\u2524");
  std::vector<int> values;
  for (const std::string& row : r.rows)
    if (std::smatch m; std::regex_search(row, m, tick)) values.push_back(std::stoi(m[1]));
  ASSERT_FALSE(values.empty()) << r.all();
  EXPECT_EQ(1200, values.front()) << r.all();
  EXPECT_EQ(0, values.back()) << r.all();
}

TEST(TrendCells, AsciiWithoutUtf8AndRowsForTheTerminal) {
  const CellChart ascii = trendCells("T", historyOf(kTwentyRounds), 80, 23, false);
  for (const std::string& character : ascii.characters) {
    ASSERT_EQ(1u, character.size());
    ASSERT_LT(static_cast<unsigned char>(character[0]), 0x80);
  }
  EXPECT_GE(Rows(ascii).rowWith("24/05/20"), 0);
  const std::string bytes =
      cellChartBytes(trendCells("T", historyOf(kTwentyRounds), 80, 23, true), platform::Palette::Pc16);
  EXPECT_EQ(22, std::count(bytes.begin(), bytes.end(), '\n'));
  // Only the 16 colours, and each row's colours reset.
  const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), sgr), end; it != end; ++it)
    EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex("0|0;(3[0-7]|39|9[0-7])"))) << (*it)[1];
  EXPECT_TRUE(bytes.ends_with("\x1b[0m") || bytes.ends_with("\x1b[0m\x1b[K"));
}

// However few the cells, everything stays inside them; one round alone
// is a mark on an axis around its values.
TEST(TrendCells, AnySizeAndOneRound) {
  struct Case {
    int columns, rows;
  } cases[] = {{1, 1}, {10, 3}, {20, 8}, {40, 10}, {80, 23}, {200, 60}};
  for (const Case& k : cases)
    for (const std::vector<int>& rounds : {std::vector<int>{12}, kTwentyRounds}) {
      SCOPED_TRACE(std::to_string(k.columns) + "x" + std::to_string(k.rows) + ", " + std::to_string(rounds.size()) +
                   " rounds");
      const CellChart c = trendCells("Handicap trend: JOHN SMITH", historyOf(rounds), k.columns, k.rows, true);
      ASSERT_EQ(static_cast<size_t>(k.columns * k.rows), c.characters.size());
      ASSERT_EQ(c.characters.size(), c.inks.size());
      const std::string bytes = cellChartBytes(c, platform::Palette::Pc16);
      EXPECT_EQ(k.rows - 1, std::count(bytes.begin(), bytes.end(), '\n'));
      if (k.rows >= 10 && rounds.size() == 1) {
        const Rows r(c);
        EXPECT_GE(r.rowWith("\u25CF"), 1) << r.all();
        EXPECT_GE(r.rowWith("24/05/01"), 1) << r.all();
      }
    }
}

}  // namespace
