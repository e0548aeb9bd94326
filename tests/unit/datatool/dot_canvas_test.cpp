// Dots in cells: each dot its braille bit, a line's dots between its ends,
// a cell's ink the one with most dots, and ASCII strokes where braille
// cannot be written.
#include "datatool/dot_canvas.h"

#include <gtest/gtest.h>

namespace {

using datatool::DotCanvas;

TEST(DotCanvas, BrailleBitsAndAsciiStrokes) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    const char *braille, *ascii;
  } cases[] = {
      {"top left dot", 0, 0, 0, 0, "\u2801", "'"}, {"bottom right dot", 1, 3, 1, 3, "\u2880", "_"},
      {"left column", 0, 0, 0, 3, "\u2847", "|"},  {"middle row", 0, 1, 1, 1, "\u2812", "-"},
      {"bottom row", 0, 3, 1, 3, "\u28C0", "_"},   {"diagonal", 0, 0, 1, 3, "\u28A3", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DotCanvas dots(1, 1);
    dots.line(c.x0, c.y0, c.x1, c.y1, 1);
    EXPECT_EQ(c.braille, dots.characterOf(0, 0, true));
    EXPECT_EQ(c.ascii, dots.characterOf(0, 0, false));
    EXPECT_EQ(1, dots.inkOf(0, 0));
  }
}

TEST(DotCanvas, LinesStayInsideAndTheMostDotsGiveTheInk) {
  DotCanvas dots(3, 2);
  dots.line(-5, 1, 20, 1, 1);  // beyond both sides: cut to the canvas
  dots.line(0, 0, 0, 7, 2);
  EXPECT_EQ(2, dots.inkOf(0, 0));  // 4 dots of 2 against 1 of 1
  EXPECT_EQ(2, dots.inkOf(0, 1));
  EXPECT_EQ(1, dots.inkOf(2, 0));
  EXPECT_EQ(0, dots.inkOf(2, 1));
  EXPECT_EQ(" ", dots.characterOf(2, 1, true));
  DotCanvas dashed(6, 1);
  dashed.line(0, 0, 11, 0, 1, true);
  int drawn = 0;
  for (uint8_t d : dashed.dots) drawn += d != 0;
  EXPECT_EQ(8, drawn);  // four of every six
}

}  // namespace
