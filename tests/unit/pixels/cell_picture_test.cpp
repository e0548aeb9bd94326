// A picture as a display of character cells shows it: the rectangles as box
// characters, the small texts as characters in their colours on the rows
// their middles fall in, and what is left for the symbols.
#include "platform/pixels/cell_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/graphics/graph.h"
#include "platform/screen/headless.h"
#include "platform/screen/headless_display.h"

namespace {

class CellPictureTest : public testing::Test {
 protected:
  // The title's drawing on the CGA picture of 640 x 200: two yellow
  // rectangles 5 pixels apart, the Gothic name, a small green text.
  void SetUp() override {
    graph::resetGraph();
    graph::registerDriver(graph::HeldDriver::Cga);
    graph::registerFont(graph::kGothicFont);
    graph::registerFont(graph::kSmallFont);
    int16_t driver = graph::kDetect, mode = 0;
    graph::initGraph(driver, mode, "");
    ASSERT_EQ(graph::graphResult(), graph::kOk);
    graph::setColor(14);
    graph::rectangle(0, 0, 639, 199);
    graph::rectangle(5, 5, 634, 194);
    graph::setColor(2);
    graph::setTextJustify(graph::kCenterText, graph::kCenterText);
    graph::setTextStyle(graph::kGothicFont, graph::kHorizDir, 4);
    graph::outTextXY(319, 49, "Parvella");
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    graph::outTextXY(319, 139, "Release 1.00");
  }
  void TearDown() override { graph::resetGraph(); }

  // The characters written over the symbols, by their cell.
  struct Cells {
    std::map<std::pair<int, int>, platform::CellText> byCell;
    explicit Cells(const platform::CellPicture& p) {
      for (const platform::CellText& t : p.texts) byCell[{t.column, t.row}] = t;
    }
    bool has(int column, int row) const { return byCell.count({column, row}) == 1; }
    platform::CellText at(int column, int row) const {
      auto it = byCell.find({column, row});
      return it == byCell.end() ? platform::CellText{} : it->second;
    }
  };

  platform::HeadlessMachine m;
  platform::HeadlessDisplay display{platform::GraphicsKind::Cells};
};

TEST_F(CellPictureTest, TwoRectanglesInTheSameCellsAreADoubleFrame) {
  struct Case {
    int columns, rows;
    bool utf8;
    const char *topLeft, *top, *topRight, *side, *bottomRight;
  } cases[] = {
      {80, 25, true, "\u2554", "\u2550", "\u2557", "\u2551", "\u255D"},
      {80, 25, false, "+", "=", "+", "|", "+"},
      {100, 30, true, "\u2554", "\u2550", "\u2557", "\u2551", "\u255D"},
      // The inner rectangle falls in the cells beside the outer one's: it
      // still joins it in one double line.
      {120, 40, true, "\u2554", "\u2550", "\u2557", "\u2551", "\u255D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + (c.utf8 ? " UTF-8" : " ASCII"));
    platform::CellPicture p = platform::cellPicture(graph::framebuffer(), c.columns, c.rows, c.utf8);
    Cells cells(p);
    const int right = c.columns - 1, bottom = c.rows - 1;
    EXPECT_EQ(cells.at(0, 0).text, c.topLeft);
    EXPECT_EQ(cells.at(right / 2, 0).text, c.top);
    EXPECT_EQ(cells.at(right / 2, bottom).text, c.top);
    EXPECT_EQ(cells.at(right, 0).text, c.topRight);
    EXPECT_EQ(cells.at(0, bottom / 2).text, c.side);
    EXPECT_EQ(cells.at(right, bottom / 2).text, c.side);
    EXPECT_EQ(cells.at(right, bottom).text, c.bottomRight);
    EXPECT_EQ(cells.at(0, 0).color, 14);
    EXPECT_EQ(cells.at(right, bottom).color, 14);
    EXPECT_FALSE(cells.has(1, 1)) << "no second frame inside";
    // The lines' pixels are not left to the symbols.
    EXPECT_EQ(p.symbols.at(0, 0), 0);
    EXPECT_EQ(p.symbols.at(5, 100), 0);
    EXPECT_EQ(p.symbols.at(320, 194), 0);
  }
}

TEST_F(CellPictureTest, ASmallTextIsCharactersOnItsRowTheGothicInAsciiStaysPixels) {
  struct Case {
    int columns, rows;
    int column, row;  // of the small text's first character
  } cases[] = {
      {80, 25, 33, 17},  // 139 of 200 falls in row 17 of 25
      {100, 30, 43, 20},
      {70, 20, 28, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    platform::CellPicture p = platform::cellPicture(graph::framebuffer(), c.columns, c.rows, true);
    Cells cells(p);
    ASSERT_TRUE(cells.has(c.column, c.row));
    EXPECT_EQ(cells.at(c.column, c.row).text, "Release 1.00");
    EXPECT_EQ(cells.at(c.column, c.row).color, 2);
    for (const platform::CellText& t : p.texts) EXPECT_NE(t.text, "Parvella");
  }
  // Where braille cannot be written (ASCII) the Gothic stays pixels: the
  // small text's strokes are gone from the symbols' picture, the Gothic's
  // are there.
  platform::CellPicture p = platform::cellPicture(graph::framebuffer(), 80, 25, false);
  int smallInk = 0, gothicInk = 0;
  for (int y = 6; y < 194; ++y)
    for (int x = 6; x < 634; ++x)
      if (p.symbols.at(x, y) == 2) ++(y > 100 ? smallInk : gothicInk);
  EXPECT_EQ(smallInk, 0);
  // One-pixel strokes would be faint dots in 8 x 8 cells: the Gothic's are
  // drawn a quarter cell (2 pixels) wide for the symbols.
  const platform::Framebuffer& drawn = graph::framebuffer();
  int drawnInk = 0;
  for (int y = 6; y <= 100; ++y)
    for (int x = 6; x < 634; ++x) drawnInk += drawn.at(x, y) == 2;
  EXPECT_GT(gothicInk, drawnInk * 3 / 2);
  for (int y = 6; y <= 100; ++y)
    for (int x = 6; x < 634; ++x)
      if (drawn.at(x, y) == 2) {
        ASSERT_EQ(p.symbols.at(x + 1, y + 1), 2) << x << "," << y;
      }
  EXPECT_TRUE(p.symbols.outlines.empty());
  EXPECT_TRUE(p.symbols.labels.empty());
}

// One rectangle alone is a single line; a text wider than the screen is cut
// to it.
TEST_F(CellPictureTest, ASingleRectangleAndATextWiderThanTheCells) {
  graph::setGraphMode(graph::getGraphMode());
  graph::setColor(12);
  graph::rectangle(160, 50, 479, 149);
  graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
  graph::setTextJustify(graph::kCenterText, graph::kCenterText);
  graph::outTextXY(319, 100, std::string(30, 'W'));
  platform::CellPicture p = platform::cellPicture(graph::framebuffer(), 20, 10, true);
  Cells cells(p);
  EXPECT_EQ(cells.at(5, 2).text, "\u250C");
  EXPECT_EQ(cells.at(10, 2).text, "\u2500");
  EXPECT_EQ(cells.at(5, 5).text, "\u2502");
  EXPECT_EQ(cells.at(14, 7).text, "\u2518");
  EXPECT_EQ(cells.at(5, 2).color, 12);
  ASSERT_TRUE(cells.has(0, 5));
  EXPECT_EQ(cells.at(0, 5).text, std::string(20, 'W'));
}

// The braille dots of the texts, by their dot on the whole grid (two
// across and four down a cell).
std::set<std::pair<int, int>> brailleDots(const platform::CellPicture& p, uint8_t color) {
  std::set<std::pair<int, int>> dots;
  constexpr int kBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  for (const platform::CellText& t : p.texts) {
    if (t.color != color) continue;
    int column = t.column;
    for (size_t i = 0; i < t.text.size(); ++column) {
      const auto lead = static_cast<unsigned char>(t.text[i]);
      if (lead == 0xE2 && i + 2 < t.text.size() && static_cast<unsigned char>(t.text[i + 1]) >= 0xA0 &&
          static_cast<unsigned char>(t.text[i + 1]) <= 0xA3) {
        const int bits = ((static_cast<unsigned char>(t.text[i + 1]) & 0x03) << 6) |
                         (static_cast<unsigned char>(t.text[i + 2]) & 0x3F);
        for (int dx = 0; dx < 2; ++dx)
          for (int dy = 0; dy < 4; ++dy)
            if (bits & kBit[dx][dy]) dots.insert({column * 2 + dx, t.row * 4 + dy});
        i += 3;
      } else {
        i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
      }
    }
  }
  return dots;
}

// The Gothic word in braille as large as the free rows between the frame
// and the description allow, in the shape its ink has in square pixels;
// the description, the release and the frame where they were.
TEST_F(CellPictureTest, TheGothicWordIsBrailleInTheRowsAroundIt) {
  graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
  graph::outTextXY(319, 73, "Golf Course Database & Handicap Calculation Program");
  const platform::Label& gothic = graph::framebuffer().labels.at(0);
  ASSERT_EQ("Parvella", gothic.text);
  const double inkShape =
      static_cast<double>(gothic.inkRight - gothic.inkLeft + 1) / (gothic.inkBottom - gothic.inkTop + 1);
  struct Case {
    int columns, rows;
    int descriptionRow;  // the word takes the rows from 1 to the one above
  } cases[] = {{80, 25, 9}, {100, 30, 10}, {120, 40, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    platform::CellPicture p = platform::cellPicture(graph::framebuffer(), c.columns, c.rows, true);
    Cells cells(p);
    EXPECT_EQ(cells.at(0, 0).text, "\u2554");
    ASSERT_TRUE(cells.has((c.columns - 51) / 2, c.descriptionRow));
    EXPECT_EQ(cells.at((c.columns - 51) / 2, c.descriptionRow).text.substr(0, 4), "Golf");
    const std::set<std::pair<int, int>> dots = brailleDots(p, 2);
    ASSERT_FALSE(dots.empty());
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (auto [x, y] : dots) {
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_GE(top / 4, 1);
    EXPECT_LT(bottom / 4, c.descriptionRow);
    // The free rows nearly all taken (the descender's end goes with the
    // description's ink), the shape kept.
    EXPECT_GE(bottom - top + 1, (c.descriptionRow - 1) * 4 * 8 / 10);
    EXPECT_NEAR(inkShape, static_cast<double>(right - left + 1) / (bottom - top + 1), inkShape * 0.2);
    // Centred on the word's middle, no pixels of it left to the symbols.
    EXPECT_NEAR((left + right) / 2.0 / 2, c.columns / 2.0, 2);
    for (int y = gothic.inkTop; y <= gothic.inkBottom; ++y)
      for (int x = gothic.inkLeft; x <= gothic.inkRight; ++x) ASSERT_EQ(0, p.symbols.at(x, y)) << x << "," << y;
  }
}

}  // namespace
