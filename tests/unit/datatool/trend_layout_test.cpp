// The trend chart laid out for a terminal's pixels: no text below the
// terminal's font, the legend and the dates within the picture, and fewer
// dates where all of them would crowd.
#include "datatool/trend_layout.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datatool/trend_chart.h"

namespace {

using namespace datatool;

struct Measure {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), cairo_surface_destroy};
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr{cairo_create(surface.get()), cairo_destroy};
  Measure() { cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL); }
};

TrendLayoutInput twentyRounds(int width, int height, double smallest) {
  TrendLayoutInput in{width,
                      height,
                      smallest,
                      20,
                      {"differential of the round", "handicap after the round", "WHS-style index (not official)"},
                      {"4", "8", "12", "16", "20", "24"},
                      {},
                      "strokes over the course rating",
                      "round date, oldest first"};
  for (int i = 0; i < 20; ++i)
    in.dateLabels.push_back("24/0" + std::to_string(5 + i / 5) + "/1" + std::to_string(i % 10));
  return in;
}

struct Case {
  const char* where;
  int width, height;
  double smallest;  // the terminal's cell height, 0 for a file
  bool allDates;
};

TEST(TrendLayout, TextsNeverBelowTheTerminalsFontAndWithinThePicture) {
  const Case cases[] = {
      {"a file", 900, 500, 0, true},
      {"xterm at 80 x 24, 6 x 13 cells", 480, 23 * 13, 13, false},
      {"kitty at 80 x 25, 9 x 20 cells", 720, 24 * 20, 20, false},
      {"a wide terminal, 9 x 20 cells", 1800, 49 * 20, 20, true},
  };
  Measure m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const TrendLayoutInput in = twentyRounds(c.width, c.height, c.smallest);
    const TrendLayout l = trendLayout(m.cr.get(), in);
    for (double size : {l.size.title, l.size.legend, l.size.value, l.size.date, l.size.axisTitle})
      EXPECT_GE(size, c.smallest);
    // The legend's texts end inside the picture, below the title.
    ASSERT_EQ(3u, l.legend.size());
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_LE(l.legend[i].textX + trendTextWidth(m.cr.get(), in.legendTexts[i], l.size.legend), c.width);
      EXPECT_GT(l.legend[i].markY, l.titleBaseline);
      EXPECT_LT(l.legend[i].markY, l.top);
    }
    // A plot of some height, the date axis's title inside the picture.
    EXPECT_GT(l.bottom - l.top, c.height / 3.0);
    EXPECT_LE(l.dateTitleBaseline, c.height);
    EXPECT_GE(l.left, 0);
    EXPECT_LE(l.right, c.width);
    // Written dates apart by more than their width when flat, more than
    // their height when slanted.
    const double apart = (l.right - l.left) / 20 * l.dateEvery;
    const double width = trendTextWidth(m.cr.get(), in.dateLabels[0], l.size.date);
    EXPECT_GT(l.datesSlanted ? apart / 1.4142 : apart, l.datesSlanted ? l.size.date : width);
    EXPECT_EQ(c.allDates, l.dateEvery == 1);
  }
}

// Rows of the picture that hold the title's ink, from the top: its height
// in pixels.
int titleInkRows(const RgbaPicture& p) {
  int first = -1, last = -1;
  for (int y = 0; y < p.height / 4; ++y) {
    bool ink = false;
    for (int x = 0; x < p.width && !ink; ++x) ink = p.pixels[static_cast<size_t>(y * p.width + x) * 4] < 128;
    if (ink && first < 0) first = y;
    if (!ink && first >= 0) {
      last = y;
      break;
    }
  }
  return first < 0 ? 0 : last - first;
}

TEST(TrendLayout, TheTitleAtTheTerminalsFontOnAnXterm) {
  PlayerFileContents file = *decodePlayerFile(newPlayerFileBytes());
  for (int day = 10; day < 30; ++day) addRound(file, scoreRecordOf("24/05/" + std::to_string(day), 84, 72));
  const PlayerHistory h = playerHistory(file);
  // Scaled by the picture's share of 900 x 500 the title came out 7 pixels high.
  const RgbaPicture p = trendPicture("Handicap trend: JOHN SMITH", h, 480, 23 * 13, 1, 13);
  EXPECT_GE(titleInkRows(p), 13);
}

}  // namespace
