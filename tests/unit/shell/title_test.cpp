// The title screen on the headless machine and display, for both drivers.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "platform/screen/crt.h"
#include "platform/screen/headless.h"
#include "platform/screen/headless_display.h"
#include "platform/screen/keys.h"
#include "shell/main_state.h"
#include "shell/title.h"
#include "tests/support/temp_folder.h"
#include "unit/shell/png_file.h"

namespace {

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
};

// The ink of one colour inside rows [fromY, toY], frame excluded, and
// columns [skipFrom, skipTo] left out.
Box inkOf(const platform::Framebuffer& p, uint8_t color, int fromY, int toY, int skipFrom = -1, int skipTo = -1) {
  Box b;
  for (int y = std::max(fromY, 6); y <= std::min(toY, p.height - 7); ++y)
    for (int x = 6; x < p.width - 6; ++x)
      if (p.at(x, y) == color && (x < skipFrom || x > skipTo)) b.add(x, y);
  return b;
}

struct DriverCase {
  const char* name;
  platform::GraphicsKind detected;
  int width, height;
  int y[4];          // centres of the four texts on x = 319
  int capHeight[2];  // of the Gothic and the Small texts: their sizes
};

const DriverCase kDrivers[] = {
    {"cga", platform::GraphicsKind::Cells, 640, 200, {49, 73, 139, 187}, {30, 7}},      // sizes 4 and 4
    {"vga", platform::GraphicsKind::Pixels, 640, 480, {119, 159, 335, 459}, {38, 11}},  // sizes 5 and 6
};

class TitleScreenTest : public testing::TestWithParam<DriverCase> {
 protected:
  void SetUp() override { graph::resetGraph(); }
  void TearDown() override { graph::resetGraph(); }
  platform::HeadlessMachine m;
  platform::HeadlessDisplay display{GetParam().detected};
};

TEST_P(TitleScreenTest, DrawsFrameAndCentredTextsThenBlanksOnAKey) {
  const DriverCase& c = GetParam();
  m.key(' ');
  ASSERT_EQ(runTitleScreen(), 0);
  const platform::Framebuffer& p = display.lastShown();
  std::filesystem::create_directories(PARVELLA_PICTURE_DIR);
  EXPECT_TRUE(writePng(p, std::string(PARVELLA_PICTURE_DIR) + "/title-" + c.name + ".png"));
  ASSERT_EQ(p.width, c.width);
  ASSERT_EQ(p.height, c.height);

  // Two yellow rectangles: on the edge and 5 pixels inside, nothing between.
  int maxX = c.width - 1, maxY = c.height - 1;
  for (int inset : {0, 5}) {
    for (int x = inset; x <= maxX - inset; ++x) {
      ASSERT_EQ(p.at(x, inset), 14) << x;
      ASSERT_EQ(p.at(x, maxY - inset), 14) << x;
    }
    for (int y = inset; y <= maxY - inset; ++y) {
      ASSERT_EQ(p.at(inset, y), 14) << y;
      ASSERT_EQ(p.at(maxX - inset, y), 14) << y;
    }
  }
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(p.at(d, c.height / 2), 0);
    EXPECT_EQ(p.at(c.width / 2, maxY - d), 0);
  }

  // Each text's capitals centred on (319, y): green, the prompt red.
  // The Gothic's tails reach down beside the description: its columns are
  // left out there.
  Box gothic = inkOf(p, 2, c.y[0] - c.capHeight[0] / 2 - 1, c.y[0] + c.capHeight[0] / 2);
  for (int i = 0; i < 4; ++i) {
    int h = c.capHeight[i == 0 ? 0 : 1];
    Box ink = i == 1 ? inkOf(p, 2, c.y[i] - h / 2 - 2, c.y[i] + h / 2 + 1, gothic.left, gothic.right)
                     : inkOf(p, i == 3 ? 4 : 2, c.y[i] - h / 2 - 2, c.y[i] + h / 2 + 1);
    ASSERT_FALSE(ink.empty()) << i;
    const int top = c.y[i] - h / 2;     // in whole pixels
    EXPECT_NEAR(ink.top, top, 1) << i;  // a lower-case ascender may stand a pixel higher
    EXPECT_GE(ink.bottom, c.y[i] + h / 2 - 1) << i;
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 319, 2.5) << i;
  }

  // The key blanked the screen and ended graphics: the text screen is back.
  EXPECT_EQ(display.ends(), 1);
  EXPECT_EQ(platform::machine().picture, nullptr);
  EXPECT_FALSE(crt::keyPressed());
}

// Only the first code of an extended key is read: its scan code waits for
// the main menu.
TEST_P(TitleScreenTest, LeavesTheRestOfAnExtendedKey) {
  m.extended(keys::scan::f1);
  ASSERT_EQ(runTitleScreen(), 0);
  ASSERT_TRUE(crt::keyPressed());
  EXPECT_EQ(crt::readKey(), keys::scan::f1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, TitleScreenTest, testing::ValuesIn(kDrivers),
                         [](const testing::TestParamInfo<DriverCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

TEST(TitleScreenFailure, NoDisplayForGraphicsWritesTheReasonAndEndsWithOne) {
  graph::resetGraph();
  platform::HeadlessMachine m;
  platform::HeadlessDisplay display{platform::GraphicsKind::None};
  EXPECT_EQ(runTitleScreen(), 1);
  EXPECT_EQ(m.row(1).substr(0, 68), "Sorry we do not support your hardware:Graphics hardware not detected");
  EXPECT_EQ(m.row(1).substr(68), std::string(12, ' '));
  EXPECT_EQ(crt::whereY(), 2);
  EXPECT_EQ(crt::whereX(), 1);
  EXPECT_EQ(display.begins(), 0);
  EXPECT_FALSE(graph::graphicsActive());
  graph::resetGraph();
}

// Without graphics the program ends at once: no colour dialog, no file.
TEST(TitleScreenFailure, TheProgramEndsBeforeItsStartUp) {
  graph::resetGraph();
  platform::HeadlessMachine m;
  platform::HeadlessDisplay display{platform::GraphicsKind::None};
  const testsupport::WorkingFolder folder("parvella-title");
  EXPECT_EQ(parvellaMain(), 1);
  EXPECT_FALSE(std::filesystem::exists("PARVELLA.CNF"));
  EXPECT_EQ(m.row(2), std::string(80, ' '));
  graph::resetGraph();
}

}  // namespace

namespace {

// Pieces of one colour that touch (at a side or a corner) inside rows
// [top, bottom]: each letter's strokes one piece or a few, never none.
int piecesOf(const platform::Framebuffer& p, uint8_t color, int top, int bottom) {
  std::vector<bool> seen(p.pixels.size(), false);
  int pieces = 0;
  for (int y0 = top; y0 <= bottom; ++y0)
    for (int x0 = 0; x0 < p.width; ++x0) {
      if (seen[static_cast<size_t>(y0 * p.width + x0)] || p.at(x0, y0) != color) continue;
      ++pieces;
      std::vector<std::pair<int, int>> todo = {{x0, y0}};
      seen[static_cast<size_t>(y0 * p.width + x0)] = true;
      while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || nx >= p.width || ny < top || ny > bottom) continue;
          const size_t at = static_cast<size_t>(ny * p.width + nx);
          if (seen[at] || p.at(nx, ny) != color) continue;
          seen[at] = true;
          todo.push_back({nx, ny});
        }
      }
    }
  return pieces;
}

// Both rectangles of the frame whole on their four sides, lines `pen`
// pixels wide with black between them.
void expectDoubleFrame(const platform::Framebuffer& p, int inset, int pen) {
  const int maxX = p.width - 1, maxY = p.height - 1;
  for (int i : {0, inset}) {
    for (int x = i; x <= maxX - i; ++x) {
      ASSERT_EQ(p.at(x, i), 14) << "top " << i << " at " << x;
      ASSERT_EQ(p.at(x, maxY - i), 14) << "bottom " << i << " at " << x;
    }
    for (int y = i; y <= maxY - i; ++y) {
      ASSERT_EQ(p.at(i, y), 14) << "left " << i << " at " << y;
      ASSERT_EQ(p.at(maxX - i, y), 14) << "right " << i << " at " << y;
    }
  }
  for (int d = pen; d < inset; ++d) {
    EXPECT_EQ(p.at(d, p.height / 2), 0);
    EXPECT_EQ(p.at(maxX - d, p.height / 2), 0);
    EXPECT_EQ(p.at(p.width / 2, d), 0);
    EXPECT_EQ(p.at(p.width / 2, maxY - d), 0);
  }
}

// The VGA title drawn again for a terminal's pixels: in an 80 x 25 xterm of
// 6 x 13 cells, after a resize, and larger than drawn.
TEST(TitleForATerminal, RedrawnWithTheWholeFrameAndEveryStroke) {
  graph::resetGraph();
  platform::HeadlessMachine m;
  platform::HeadlessDisplay display{platform::GraphicsKind::Pixels};
  m.key(' ');
  ASSERT_EQ(runTitleScreen(), 0);
  const platform::Framebuffer& title = display.lastShown();
  // The description's rows, its pieces as drawn.
  const int descriptionTop = 159 - 7, descriptionBottom = 159 + 7;
  const int drawnPieces = piecesOf(title, 2, descriptionTop, descriptionBottom);
  struct Size {
    int width, height, inset, pen;
  } sizes[] = {{416, 312, 3, 1}, {502, 377, 4, 1}, {960, 720, 7, 2}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const platform::Framebuffer p = platform::redrawnAt(title, s.width, s.height);
    ASSERT_EQ(s.width, p.width);
    ASSERT_EQ(s.height, p.height);
    expectDoubleFrame(p, s.inset, s.pen);
    const double k = s.height / 480.0;
    const int pieces = piecesOf(p, 2, static_cast<int>(descriptionTop * k), static_cast<int>(descriptionBottom * k));
    EXPECT_NEAR(pieces, drawnPieces, drawnPieces / 10.0) << "drawn " << drawnPieces;
  }
  graph::resetGraph();
}

// For a kitty image over all the cells: the title keeps its 4:3 shape in
// the middle, black on either side, its frame whole.
TEST(TitleForATerminal, FittedOnBlackKeepsItsShape) {
  graph::resetGraph();
  platform::HeadlessMachine m;
  platform::HeadlessDisplay display{platform::GraphicsKind::Pixels};
  m.key(' ');
  ASSERT_EQ(runTitleScreen(), 0);
  const platform::Framebuffer& title = display.lastShown();
  struct Area {
    int width, height;  // the cells' pixels
    int left, top, frameWidth, frameHeight;
  } areas[] = {{720, 480, 40, 0, 640, 480}, {1098, 480, 229, 0, 640, 480}, {800, 1000, 0, 200, 800, 600}};
  for (const Area& a : areas) {
    SCOPED_TRACE(std::to_string(a.width) + "x" + std::to_string(a.height));
    const platform::Framebuffer p = platform::fittedOnBlack(title, a.width, a.height);
    ASSERT_EQ(a.width, p.width);
    ASSERT_EQ(a.height, p.height);
    Box frame;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y) != 0) frame.add(x, y);
    EXPECT_EQ(a.left, frame.left);
    EXPECT_EQ(a.top, frame.top);
    EXPECT_EQ(a.frameWidth, frame.right - frame.left + 1);
    EXPECT_EQ(a.frameHeight, frame.bottom - frame.top + 1);
    for (int y = frame.top; y <= frame.bottom; ++y) {
      ASSERT_EQ(14, p.at(frame.left, y)) << y;
      ASSERT_EQ(14, p.at(frame.right, y)) << y;
    }
  }
  graph::resetGraph();
}

}  // namespace
