// The window's pixels against the page: glyphs of the PC font in the exact
// PC colours, scaled by whole numbers and centred, the cursor's shape, the
// blink, and the title's picture placed without stretching.
#include "platform/window/window_screen.h"

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "platform/window/page_painter.h"
#include "platform/window/window.h"
#include "tests/unit/window/sdl_fixture.h"

namespace {

using platform::Rgb;
using platform::VideoPage;
using platform::WindowScreen;
using window_test::pcFont;

class WindowScreenTest : public window_test::OffscreenVideo {
 protected:
  static VideoPage blankPage() {
    VideoPage page;
    for (int row = 0; row < VideoPage::kRows; ++row)
      for (int col = 0; col < VideoPage::kColumns; ++col) page.put(col, row, ' ', 0x07);
    page.cursorStart = 0x20;  // hidden
    page.cursorEnd = 0;
    return page;
  }
};

bool same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::string text(const Rgb& c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// Every pixel of the cell at (column, row) is the font's glyph in fg on bg.
void expectCell(const WindowScreen& screen, int column, int row, uint8_t glyph, Rgb fg, Rgb bg) {
  const platform::Placement p = screen.placement();
  const int scale = p.w / platform::PagePainter::kWidth;
  for (int y = 0; y < 16 * scale; ++y)
    for (int x = 0; x < 8 * scale; ++x) {
      const Rgb want = pcFont().pixel(glyph, x / scale, y / scale) ? fg : bg;
      const Rgb got = screen.pixelAt(p.x + (column * 8) * scale + x, p.y + (row * 16) * scale + y);
      ASSERT_TRUE(same(want, got)) << "cell " << column << "," << row << " pixel " << x << "," << y << ": " << text(got)
                                   << " instead of " << text(want);
    }
}

TEST_F(WindowScreenTest, CellsShowTheirGlyphsInThePcColoursAtEveryWholeScale) {
  struct Case {
    int w, h;
    int x, y, scale;  // where the page lands
  };
  const Case cases[] = {{640, 400, 0, 0, 1}, {1280, 800, 0, 0, 2}, {1000, 700, 180, 150, 1}, {1930, 1300, 5, 50, 3}};
  for (const Case& c : cases) {
    WindowScreen screen(open(c.w, c.h), pcFont());
    VideoPage page = blankPage();
    page.put(0, 0, 'A', 0x1E);    // yellow on blue
    page.put(79, 24, 130, 0x6F);  // é, white on brown
    page.put(40, 12, 201, 0x4A);  // a frame's corner, light green on red
    page.put(10, 3, 219, 0x08);   // dark grey full block
    screen.showPage(page, true, true);
    const platform::Placement p = screen.placement();
    EXPECT_EQ(c.x, p.x) << c.w;
    EXPECT_EQ(c.y, p.y) << c.w;
    EXPECT_EQ(640 * c.scale, p.w) << c.w;
    expectCell(screen, 0, 0, 'A', {255, 255, 85}, {0, 0, 170});
    expectCell(screen, 79, 24, 130, {255, 255, 255}, {170, 85, 0});
    expectCell(screen, 40, 12, 201, {85, 255, 85}, {170, 0, 0});
    expectCell(screen, 10, 3, 219, {85, 85, 85}, {0, 0, 0});
    // Outside the page the window is black.
    if (p.x > 0) {
      EXPECT_TRUE(same({0, 0, 0}, screen.pixelAt(p.x - 1, p.y)));
    }
  }
}

TEST_F(WindowScreenTest, TheCursorTakesTheScanLinesOfItsShapeAndBlinks) {
  WindowScreen screen(open(640, 400), pcFont());
  VideoPage page = blankPage();
  page.put(5, 2, ' ', 0x1F);
  page.cursorColumn = 5;
  page.cursorRow = 2;
  struct Case {
    uint8_t start, end;
    int top, bottom;  // the cell's lines it covers
  };
  for (const Case& c : {Case{6, 7, 12, 15}, Case{0, 7, 0, 15}, Case{3, 4, 6, 9}}) {
    page.cursorStart = c.start;
    page.cursorEnd = c.end;
    for (bool on : {true, false}) {
      screen.showPage(page, true, on);
      for (int y = 0; y < 16; ++y) {
        const bool lit = on && y >= c.top && y <= c.bottom;
        EXPECT_TRUE(same(lit ? Rgb{255, 255, 255} : Rgb{0, 0, 170}, screen.pixelAt(5 * 8 + 3, 2 * 16 + y)))
            << int(c.start) << "-" << int(c.end) << " line " << y << " on " << on;
      }
    }
  }
}

TEST_F(WindowScreenTest, BlinkingTextGoesInItsOffPhaseAndOnlyChangedCellsArePainted) {
  WindowScreen screen(open(640, 400), pcFont());
  VideoPage page = blankPage();
  page.put(1, 1, 219, 0x8E);  // blinking yellow block on black
  screen.showPage(page, true, false);
  expectCell(screen, 1, 1, 219, {255, 255, 85}, {0, 0, 0});
  screen.showPage(page, false, false);
  expectCell(screen, 1, 1, ' ', {255, 255, 85}, {0, 0, 0});

  platform::PagePainter painter(pcFont());
  EXPECT_EQ(25u, painter.paint(page, true, false).size());  // the first time: all of it
  EXPECT_TRUE(painter.paint(page, true, false).empty());
  page.put(70, 0, '9', 0x07);
  page.put(3, 20, '1', 0x07);
  const std::vector<platform::PixelRect> changed = painter.paint(page, true, false);
  ASSERT_EQ(2u, changed.size());
  EXPECT_EQ(70 * 8, changed[0].x);
  EXPECT_EQ(8, changed[0].w);
  EXPECT_EQ(20 * 16, changed[1].y);
}

TEST_F(WindowScreenTest, ThePictureFillsTheWindowAtItsShape) {
  platform::Framebuffer picture;
  picture.reset(640, 480);
  picture.plot(0, 0, 14);
  picture.plot(639, 479, 4);
  picture.plot(320, 240, 2);
  struct Case {
    int w, h;
    int x, y, pw, ph;
  };
  for (const Case& c : {Case{1280, 800, 107, 0, 1066, 800}, Case{1280, 960, 0, 0, 1280, 960},
                        Case{400, 400, 0, 50, 400, 300}, Case{2000, 1000, 333, 0, 1333, 1000}}) {
    WindowScreen screen(open(c.w, c.h), pcFont());
    screen.beginPicture();
    screen.showPicture(picture);
    const platform::Placement p = screen.placement();
    EXPECT_EQ(c.x, p.x) << c.w << "x" << c.h;
    EXPECT_EQ(c.y, p.y) << c.w << "x" << c.h;
    EXPECT_EQ(c.pw, p.w) << c.w << "x" << c.h;
    EXPECT_EQ(c.ph, p.h) << c.w << "x" << c.h;
    EXPECT_TRUE(same({255, 255, 85}, screen.pixelAt(p.x, p.y)));
    EXPECT_TRUE(same({170, 0, 0}, screen.pixelAt(p.x + p.w - 1, p.y + p.h - 1)))
        << c.w << "x" << c.h << ": " << text(screen.pixelAt(p.x + p.w - 1, p.y + p.h - 1));
    EXPECT_TRUE(same({0, 170, 0}, screen.pixelAt(p.x + p.w / 2, p.y + p.h / 2)));
    EXPECT_TRUE(same({0, 0, 0}, screen.pixelAt(p.x + p.w / 2 + 1 + (p.w / 640), p.y + p.h / 2)));
    // When graphics end the page is back.
    screen.endPicture();
    EXPECT_FALSE(screen.showingPicture());
  }
}

// A picture of the graphics library's, its lines kept as strokes: the
// title's double frame, yellow, the inner one five pixels in.
platform::Framebuffer doubleFrame() {
  platform::Framebuffer picture;
  picture.reset(640, 480);
  const auto line = [&picture](int x1, int y1, int x2, int y2) {
    picture.line(x1, y1, x2, y2, 14);
    picture.strokes.push_back(
        {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), 14});
  };
  for (int inset : {0, 5}) {
    const int l = inset, t = inset, r = 639 - inset, b = 479 - inset;
    line(l, t, r, t);
    line(r, t, r, b);
    line(r, b, l, b);
    line(l, b, l, t);
  }
  return picture;
}

// A frame's four sides, in the window's pixels.
struct Frame {
  int left = -1, top = -1, right = -1, bottom = -1;
};

bool yellowAt(const WindowScreen& screen, int x, int y) { return same({255, 255, 85}, screen.pixelAt(x, y)); }

// From a pixel of a frame line, going (dx, dy): the first pixel of the
// next frame line inward, past the black between them.
int nextFrameLine(const WindowScreen& screen, int x, int y, int dx, int dy) {
  while (yellowAt(screen, x, y)) x += dx, y += dy;  // the outer line
  for (int i = 0; i < 40 && !yellowAt(screen, x, y); ++i) x += dx, y += dy;
  return dx != 0 ? x : y;
}

void expectWholeRectangle(const WindowScreen& screen, const Frame& f, const char* which) {
  for (int x = f.left; x <= f.right; ++x) {
    ASSERT_TRUE(yellowAt(screen, x, f.top)) << which << " top at " << x;
    ASSERT_TRUE(yellowAt(screen, x, f.bottom)) << which << " bottom at " << x;
  }
  for (int y = f.top; y <= f.bottom; ++y) {
    ASSERT_TRUE(yellowAt(screen, f.left, y)) << which << " left at " << y;
    ASSERT_TRUE(yellowAt(screen, f.right, y)) << which << " right at " << y;
  }
}

// In the window the title opens in, and at an odd size, the picture fills
// the window at 4:3 in the middle, both its frames whole and sharp: its
// lines drawn again there, a pen as wide as its pixels come out.
TEST_F(WindowScreenTest, TheTitlesLinesAreDrawnAgainAtTheFilledSize) {
  struct Case {
    int w, h;
    int pen;
  };
  for (const Case& c : {Case{1280, 800, 2}, Case{1001, 677, 1}, Case{1600, 1200, 3}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    WindowScreen screen(open(c.w, c.h), pcFont());
    screen.beginPicture();
    screen.showPicture(doubleFrame());
    const platform::Placement p = screen.placement();
    EXPECT_TRUE(p.w == c.w || p.h == c.h);
    EXPECT_LE(std::abs(p.w * 3 - p.h * 4), 4) << p.w << "x" << p.h;
    EXPECT_LE(std::abs((c.w - p.w) - 2 * p.x), 1);
    EXPECT_LE(std::abs((c.h - p.h) - 2 * p.y), 1);
    // Black around the picture, the outer frame on its edge pixels.
    if (p.x > 0) {
      EXPECT_FALSE(yellowAt(screen, p.x - 1, c.h / 2));
    }
    if (p.y > 0) {
      EXPECT_FALSE(yellowAt(screen, c.w / 2, p.y - 1));
    }
    const Frame outer{p.x, p.y, p.x + p.w - 1, p.y + p.h - 1};
    expectWholeRectangle(screen, outer, "outer");
    for (int d = 0; d < c.pen; ++d) EXPECT_TRUE(yellowAt(screen, p.x + d, p.y + p.h / 2)) << "pen " << d;
    EXPECT_FALSE(yellowAt(screen, p.x + c.pen, p.y + p.h / 2));
    const Frame inner{nextFrameLine(screen, p.x, p.y + p.h / 2, 1, 0), nextFrameLine(screen, p.x + p.w / 2, p.y, 0, 1),
                      nextFrameLine(screen, outer.right, p.y + p.h / 2, -1, 0),
                      nextFrameLine(screen, p.x + p.w / 2, outer.bottom, 0, -1)};
    // Five of the picture's pixels in on each side, to a pixel.
    const double k = p.h / 480.0;
    for (int inset :
         {inner.left - outer.left, inner.top - outer.top, outer.right - inner.right, outer.bottom - inner.bottom})
      EXPECT_NEAR(5 * k, inset, 1.0);
    expectWholeRectangle(screen, inner, "inner");
  }
}

TEST_F(WindowScreenTest, APointIsTheCellUnderItThroughTheScaleAndTheMargin) {
  WindowScreen screen(open(1400, 900), pcFont());  // scale 2, at 60, 50
  screen.showPage(blankPage(), true, true);
  struct Case {
    int x, y;
    int column, row;  // -1: no cell
  };
  for (const Case& c : {Case{60, 50, 0, 0}, Case{59, 50, -1, -1}, Case{60 + 16 * 10 + 15, 50 + 32 * 3, 10, 3},
                        Case{1339, 849, 79, 24}, Case{1340, 849, -1, -1}}) {
    const std::optional<std::pair<int, int>> cell = screen.cellAt(c.x, c.y);
    if (c.column < 0) {
      EXPECT_FALSE(cell.has_value()) << c.x << "," << c.y;
      continue;
    }
    ASSERT_TRUE(cell.has_value()) << c.x << "," << c.y;
    EXPECT_EQ(c.column, cell->first) << c.x;
    EXPECT_EQ(c.row, cell->second) << c.y;
  }
}

TEST(OpeningScale, TheWindowOpensAtTheLargestWholeScaleThatFitsTheScreen) {
  EXPECT_EQ(1, platform::openingScale(1024, 768));
  EXPECT_EQ(2, platform::openingScale(1280, 1024));
  EXPECT_EQ(2, platform::openingScale(1920, 1080));
  EXPECT_EQ(1, platform::openingScale(800, 420));  // smaller than the page: still 1
  EXPECT_EQ(5, platform::openingScale(3840, 2160));
}

}  // namespace
