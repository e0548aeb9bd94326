// A picture as a display of character cells shows it: the rectangles as box
// characters, the small texts as characters in their colours on the rows
// their middles fall in, and what is left for the symbols.
#include "platform/pixels/cell_picture.h"

#include <gtest/gtest.h>

#include <map>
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

TEST_F(CellPictureTest, ASmallTextIsCharactersOnItsRowTheGothicStaysPixels) {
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
  platform::CellPicture p = platform::cellPicture(graph::framebuffer(), 80, 25, true);
  // The small text's strokes are gone from the symbols' picture, the
  // Gothic's are there.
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

}  // namespace
