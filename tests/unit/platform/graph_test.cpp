// The graphics library on its framebuffer: detection and start, results and
// their texts, rectangles, text sizes, justification and direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/graphics/graph.h"
#include "platform/screen/headless.h"
#include "platform/screen/headless_display.h"

namespace {

struct Ink {
  // Starts as an inside-out box, so the first matching pixel sets all four sides through min and
  // max. When pixels is 0 the sides mean nothing.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, pixels = 0;
};

// Scans the whole picture for one colour, and the sides it gives are inclusive. Tests draw what
// they want to measure in a colour of its own, since anything else in that colour would widen the
// box.
Ink inkOf(int color) {
  const platform::Framebuffer& p = graph::framebuffer();
  Ink b;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) == color) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        ++b.pixels;
      }
  return b;
}

class GraphTest : public testing::Test {
 protected:
  // The graphics state belongs to the library and not to the fixture, so it is reset on both sides
  // of each test; otherwise registered drivers and fonts would carry over into the next one.
  void SetUp() override { graph::resetGraph(); }
  void TearDown() override { graph::resetGraph(); }

  // Everything registered, graphics started on the display's own driver.
  void start() {
    graph::registerDriver(graph::HeldDriver::Cga);
    graph::registerDriver(graph::HeldDriver::EgaVga);
    graph::registerFont(graph::kGothicFont);
    graph::registerFont(graph::kSmallFont);
    // Both variables are passed by reference: kDetect asks for detection, and initGraph writes its
    // findings back.
    int16_t driver = graph::kDetect, mode = 0;
    graph::initGraph(driver, mode, "");
    ASSERT_EQ(graph::graphResult(), graph::kOk);
  }

  platform::HeadlessMachine m;
  platform::HeadlessDisplay display{platform::GraphicsKind::Pixels};
};

TEST_F(GraphTest, DetectionGivesDriverModeAndPictureSize) {
  struct Case {
    platform::GraphicsKind detected;
    int16_t driver, mode;
    int maxX, maxY;
  } cases[] = {{platform::GraphicsKind::Pixels, 9, 2, 639, 479}, {platform::GraphicsKind::Cells, 1, 4, 639, 199}};
  for (const Case& c : cases) {
    graph::resetGraph();
    // A display of its own for each case, which hides the fixture's; the frames shown by start()
    // are read from this one below.
    platform::HeadlessDisplay d{c.detected};
    // A value that no case expects, so a variable left unwritten is noticed.
    int16_t driver = -99, mode = -99;
    graph::detectGraph(driver, mode);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    start();
    // The largest coordinate, not the size: 639 for a picture 640 wide.
    EXPECT_EQ(graph::getMaxX(), c.maxX);
    EXPECT_EQ(graph::getMaxY(), c.maxY);
    EXPECT_EQ(d.lastShown().width, c.maxX + 1);  // the display began with the picture's size
    EXPECT_EQ(d.lastShown().height, c.maxY + 1);
  }
}

TEST_F(GraphTest, StartFailuresReportTheirResult) {
  // No display for graphics at all.
  platform::HeadlessDisplay none{platform::GraphicsKind::None};
  graph::registerDriver(graph::HeldDriver::Cga);
  int16_t driver = graph::kDetect, mode = 0;
  graph::initGraph(driver, mode, "");
  EXPECT_EQ(driver, graph::kNotDetected);
  EXPECT_EQ(graph::graphResult(), graph::kNotDetected);
  EXPECT_EQ(graph::graphResult(), graph::kOk);  // reading it resets it
  EXPECT_FALSE(graph::graphicsActive());

  // A driver that is not registered is not read from a file either.
  graph::resetGraph();
  platform::HeadlessDisplay vga{platform::GraphicsKind::Pixels};
  // Only Cga is registered, while detection on a Pixels display picks driver 9, so the driver is
  // not found. The display must not have been started by then, hence no begins.
  graph::registerDriver(graph::HeldDriver::Cga);
  driver = graph::kDetect;
  graph::initGraph(driver, mode, "");
  EXPECT_EQ(graph::graphResult(), graph::kFileNotFound);
  EXPECT_EQ(vga.begins(), 0);

  // A mode the driver does not have.
  graph::registerDriver(graph::HeldDriver::EgaVga);
  // Naming the driver instead of kDetect makes initGraph take the mode as given, so the 7 is
  // judged and not replaced.
  driver = graph::kVga;
  mode = 7;
  graph::initGraph(driver, mode, "");
  EXPECT_EQ(graph::graphResult(), graph::kInvalidMode);
  // registerFont hands its result back directly; the others here are read through graphResult.
  EXPECT_EQ(graph::registerFont(graph::kTriplexFont), graph::kInvalidFontNum);
}

// A code without a text of its own gets the general one with its number added, as -40 does; -11 is
// the general error itself and shows no number.
TEST(GraphErrorMsg, TextsOfTheResultCodes) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{0, "No error"},
               {-1, "(BGI) graphics not installed (use InitGraph)"},
               {-2, "Graphics hardware not detected"},
               {-3, "Device driver file not found"},
               {-4, "Invalid device driver file"},
               {-8, "Font file not found"},
               {-10, "Invalid graphics mode for selected driver"},
               {-11, "Graphics error"},
               {-14, "Invalid font number"},
               {-40, "Graphics error (-40)"}};
  for (const Case& c : cases) EXPECT_EQ(graph::graphErrorMsg(c.code), c.text) << c.code;
}

TEST_F(GraphTest, RectangleIsItsOutlineInTheDrawingColour) {
  start();
  graph::setColor(14);
  graph::rectangle(10, 20, 30, 25);
  const platform::Framebuffer& p = graph::framebuffer();
  int lit = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Both corners belong to the rectangle, so the comparisons include them.
      bool edge = (x >= 10 && x <= 30 && (y == 20 || y == 25)) || (y >= 20 && y <= 25 && (x == 10 || x == 30));
      EXPECT_EQ(p.at(x, y), edge ? 14 : 0) << x << "," << y;
      lit += p.at(x, y) != 0;
    }
  // Two rows of 21 pixels (x 10 to 30) and two columns of 4 (y 21 to 24) make 50. The corners are
  // counted with the rows only.
  EXPECT_EQ(lit, 2 * 21 + 2 * 4);
  // Corners off the screen are clipped, the rest is drawn.
  graph::setColor(3);
  // Left and top sides lie off the screen. What remains is the right side at x = 4 and the bottom
  // at y = 4, which meet the screen's edges at the two points checked; (1, 1) is inside and stays
  // blank.
  graph::rectangle(-5, -5, 4, 4);
  EXPECT_EQ(p.at(4, 0), 3);
  EXPECT_EQ(p.at(0, 4), 3);
  EXPECT_EQ(p.at(1, 1), 0);
}

// Beside the pixels the picture keeps what was drawn: each rectangle's
// sides and colour, and each text running left to right with its middle,
// its capitals' height and its ink; setting the mode again drops them.
TEST_F(GraphTest, RectanglesAndTextsAreKeptBesideThePixels) {
  start();
  graph::setColor(14);
  // The corners are given in reverse, lower right first, yet the outline is kept as left, top,
  // right, bottom: 10, 20, 30, 25.
  graph::rectangle(30, 25, 10, 20);
  graph::setColor(4);
  graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
  graph::setTextJustify(graph::kCenterText, graph::kCenterText);
  graph::outTextXY(319, 139, "Release 1.00");
  // Another colour for the upward text, so that inkOf(4) further down measures only the level one.
  graph::setColor(5);
  graph::setTextStyle(graph::kSmallFont, graph::kVertDir, 4);
  graph::outTextXY(100, 100, "up");
  const platform::Framebuffer& p = graph::framebuffer();
  ASSERT_EQ(p.outlines.size(), 1u);
  EXPECT_EQ(p.outlines[0], (platform::Outline{10, 20, 30, 25, 14}));
  ASSERT_EQ(p.labels.size(), 1u);  // the upward text is pixels only
  // A reference into the picture's own list, so every check on it has to come before setGraphMode
  // empties that list.
  const platform::Label& l = p.labels[0];
  EXPECT_EQ(l.text, "Release 1.00");
  EXPECT_EQ(l.color, 4);
  EXPECT_NEAR(l.middleX, 319, 1);
  EXPECT_NEAR(l.middleY, 139, 1);
  // textHeight measures in the current style, so the label's own style is set again before asking.
  graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
  EXPECT_EQ(l.capHeight, graph::textHeight("Release 1.00"));
  Ink ink = inkOf(4);
  EXPECT_EQ(l.inkLeft, ink.left);
  EXPECT_EQ(l.inkTop, ink.top);
  EXPECT_EQ(l.inkRight, ink.right);
  EXPECT_EQ(l.inkBottom, ink.bottom);
  graph::setGraphMode(graph::getGraphMode());
  EXPECT_TRUE(graph::framebuffer().outlines.empty());
  EXPECT_TRUE(graph::framebuffer().labels.empty());
}

TEST_F(GraphTest, SizeFourIsTheDesignHeightAndSizeNScalesByNOverFour) {
  start();
  struct Case {
    int font, designHeight;
  } fonts[] = {{graph::kGothicFont, 30}, {graph::kSmallFont, 7}};
  for (const Case& f : fonts) {
    graph::setTextStyle(f.font, graph::kHorizDir, 4);
    // The width at size 4 is measured and serves as the base for the other sizes; only the heights
    // are fixed numbers.
    int width4 = graph::textWidth("Parvella");
    EXPECT_EQ(graph::textHeight("H"), f.designHeight);
    for (int size : {1, 2, 6, 8, 10}) {
      graph::setTextStyle(f.font, graph::kHorizDir, size);
      // Heights are whole pixels, so they may be off by the rounding. The small font at size 1
      // should be 7 / 4 = 1.75 high, and 2 passes; the gothic at size 6 is 30 * 6 / 4 = 45.
      EXPECT_NEAR(graph::textHeight("H"), f.designHeight * size / 4.0, 0.5) << size;
      EXPECT_NEAR(graph::textWidth("Parvella"), width4 * size / 4.0, 1.0) << size;
    }
  }
  // The ink of a capital fills its height exactly.
  graph::setTextStyle(graph::kGothicFont, graph::kHorizDir, 8);
  graph::setTextJustify(graph::kLeftText, graph::kTopText);
  graph::setColor(2);
  graph::outTextXY(100, 100, "H");
  Ink ink = inkOf(2);
  EXPECT_EQ(ink.top, 100);
  // At size 8 the gothic font is 30 * 8 / 4 = 60 high, and its ink reaches from 100 to 160 with
  // both ends included.
  EXPECT_EQ(ink.bottom, 160);
}

TEST_F(GraphTest, JustificationPlacesTheTextsBoxOnThePoint) {
  start();
  graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 8);
  const std::string text = "HIH";
  int w = graph::textWidth(text), h = graph::textHeight(text);
  // 7 * 8 / 4 = 14. An even height lets the centred case move by exactly half of it.
  ASSERT_EQ(h, 14);
  // The ink of left-and-top text, as the reference.
  graph::setTextJustify(graph::kLeftText, graph::kTopText);
  graph::setColor(1);
  graph::outTextXY(300, 200, text);
  Ink ref = inkOf(1);
  EXPECT_EQ(ref.top, 200);
  // The shifts are measured from the left-and-top reference. With h = 14 and the reference top at
  // 200, centred text starts at 193 and bottom-justified text at 186.
  struct Case {
    int horizontal, vertical, shiftX, shiftY;
  } cases[] = {{graph::kCenterText, graph::kCenterText, -w / 2, -h / 2},
               {graph::kRightText, graph::kBottomText, -w, -h},
               {graph::kLeftText, graph::kBottomText, 0, -h},
               {graph::kRightText, graph::kTopText, -w, 0}};
  for (const Case& c : cases) {
    // Blanks the previous case's text, which inkOf would otherwise measure too. This resets the
    // colour as well, so colour, style and justification are all set after it.
    graph::setGraphMode(graph::getGraphMode());
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 8);
    graph::setTextJustify(c.horizontal, c.vertical);
    graph::setColor(1);
    graph::outTextXY(300, 200, text);
    Ink ink = inkOf(1);
    EXPECT_EQ(ink.left, ref.left + c.shiftX) << c.horizontal << c.vertical;
    EXPECT_EQ(ink.top, ref.top + c.shiftY) << c.horizontal << c.vertical;
    // An equal pixel count shows that the text was only moved, with nothing clipped or overdrawn.
    EXPECT_EQ(ink.pixels, ref.pixels);
  }
}

TEST_F(GraphTest, VerticalTextRunsUpwardsWithItsHeightAcross) {
  start();
  graph::setTextStyle(graph::kGothicFont, graph::kVertDir, 4);
  graph::setTextJustify(graph::kLeftText, graph::kBottomText);
  graph::setColor(5);
  graph::outTextXY(50, 400, "HHH");
  Ink ink = inkOf(5);
  EXPECT_EQ(ink.left, 50);
  // Turned text has its height across the screen: 30 at size 4, so the ink spans x 50 to 80.
  EXPECT_EQ(ink.right, 50 + graph::textHeight("HHH"));
  EXPECT_LE(ink.bottom, 400);
  EXPECT_GT(400 - ink.top, 2 * graph::textHeight("HHH"));  // three capitals run up
}

TEST_F(GraphTest, FontNotRegisteredKeepsTheStyleAndSetsTheResult) {
  // Not start(), because that would register the gothic font too.
  graph::registerDriver(graph::HeldDriver::EgaVga);
  graph::registerFont(graph::kSmallFont);
  int16_t driver = graph::kDetect, mode = 0;
  graph::initGraph(driver, mode, "");
  graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
  graph::setTextStyle(graph::kGothicFont, graph::kHorizDir, 8);
  EXPECT_EQ(graph::graphResult(), graph::kFontNotFound);
  // Neither part of the refused style may stick: the small font at size 8 would give 14 and the
  // gothic font 60.
  EXPECT_EQ(graph::textHeight("H"), 7);
}

TEST_F(GraphTest, SettingTheModeAgainBlanksThePictureAndResetsTheColour) {
  start();
  graph::setColor(4);
  graph::line(0, 0, 100, 50);
  EXPECT_EQ(graph::getPixel(100, 50), 4);
  graph::setGraphMode(graph::getGraphMode());
  EXPECT_EQ(inkOf(4).pixels, 0);
  EXPECT_EQ(graph::getColor(), graph::getMaxColor());
  graph::closeGraph();
  // The count is 1 only if setting the mode again did not end the display and closeGraph did.
  EXPECT_EQ(display.ends(), 1);
  EXPECT_FALSE(graph::graphicsActive());
}

}  // namespace
