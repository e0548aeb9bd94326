// The trend chart as PNG and SVG: the size asked for, files their readers
// take, and one point for each round (and the legend's).
#include "datatool/trend_chart.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "history_of.h"

namespace {

using namespace datatool;

// Hands a string in memory to cairo's PNG loader, which asks for the data piece by piece. The
// string is only pointed to and must outlive the reader.
struct PngReader {
  const std::string* bytes;
  size_t at = 0;
  static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    // A request past the end fails outright and copies nothing, so a truncated PNG ends as an
    // error status on the surface.
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

// The pixels of the point colour, counted as groups that touch.
int pointBlobs(cairo_surface_t* image) {
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  // Rows lie stride bytes apart, which cairo may make more than 4 * w, so rows are stepped by
  // stride and only columns by 4.
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  auto isPoint = [&](int x, int y) {
    uint32_t word;
    // Cairo keeps a pixel as one 32-bit word in native byte order, so it is copied whole; the mask
    // drops the top byte, which holds alpha or nothing.
    std::memcpy(&word, data + y * stride + x * 4, 4);
    return (word & 0xFFFFFF) == kTrendPointColor;
  };
  std::vector<bool> seen(static_cast<size_t>(w * h), false);
  int blobs = 0;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (seen[y0 * w + x0] || !isPoint(x0, y0)) continue;
      ++blobs;
      // A flood fill with its own stack. Pixels are marked as seen when pushed, not when popped,
      // so none is pushed twice.
      std::vector<std::pair<int, int>> todo = {{x0, y0}};
      seen[y0 * w + x0] = true;
      while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        // Only the four direct neighbours touch: pixels that meet at a corner alone count as two
        // groups.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || !isPoint(nx, ny)) continue;
          seen[ny * w + nx] = true;
          todo.push_back({nx, ny});
        }
      }
    }
  return blobs;
}

TEST(TrendChart, PngOfTheSizeAskedWithAPointPerRound) {
  for (const std::vector<int>& rounds :
       {std::vector<int>{12}, {18, 12, 25, 12, 30, 7, 11}, {18, 12, 25, 12, 30, 7,  11, 14, 9,  17,
                                                            20, 8,  16, 10, 22, 15, 19, 6,  21, 13}}) {
    SCOPED_TRACE(rounds.size());
    TrendMarks marks;
    const std::string png = trendPng("JOHN SMITH", historyOf(rounds), 900, 500, &marks);
    ASSERT_EQ(0, png.compare(0, 8, "\x89PNG\r\n\x1a\n"));
    PngReader reader{&png};
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(
        cairo_image_surface_create_from_png_stream(PngReader::read, &reader), cairo_surface_destroy);
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(image.get()));
    EXPECT_EQ(900, cairo_image_surface_get_width(image.get()));
    EXPECT_EQ(500, cairo_image_surface_get_height(image.get()));
    ASSERT_EQ(rounds.size(), marks.points.size());
    // Each round's point, and the one beside the legend's text.
    EXPECT_EQ(static_cast<int>(rounds.size()) + 1, pointBlobs(image.get()));
    // Oldest first from left to right; the higher differential higher up.
    for (size_t i = 1; i < marks.points.size(); ++i) EXPECT_LT(marks.points[i - 1].x, marks.points[i].x);
    if (rounds.size() > 1) {
      EXPECT_LT(marks.points[0].y, marks.points[1].y);  // 18 above 12
    }
  }
}

// Counts along the siblings from node on and recurses into their children, so a path inside nested
// groups is found. A null node gives 0, which ends the recursion at an element without children.
int pathsFilledWith(xmlNode* node, const std::string& fill) {
  int n = 0;
  for (xmlNode* n1 = node; n1; n1 = n1->next) {
    if (n1->type != XML_ELEMENT_NODE) continue;
    if (std::strcmp(reinterpret_cast<const char*>(n1->name), "path") == 0) {
      // xmlGetProp returns a copy that the caller has to free, or null where the attribute is
      // missing.
      xmlChar* style = xmlGetProp(n1, reinterpret_cast<const xmlChar*>("style"));
      if (style && std::string(reinterpret_cast<char*>(style)).find(fill) != std::string::npos) ++n;
      xmlFree(style);
    }
    n += pathsFilledWith(n1->children, fill);
  }
  return n;
}

TEST(TrendChart, SvgThatParsesWithAPointPerRound) {
  const std::vector<int> rounds = {18, 12, 25, 12, 30, 7, 11};
  const std::string svg = trendSvg("JOHN SMITH", historyOf(rounds), 900, 500);
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "trend.svg", nullptr, XML_PARSE_NONET), xmlFreeDoc);
  ASSERT_NE(nullptr, doc);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  ASSERT_STREQ("svg", reinterpret_cast<const char*>(root->name));
  auto attribute = [&](const char* name) {
    xmlChar* v = xmlGetProp(root, reinterpret_cast<const xmlChar*>(name));
    std::string s = v ? reinterpret_cast<char*>(v) : "";
    xmlFree(v);
    return s;
  };
  // In pixels, as the PNG and the manual page have it: points would show it at 1200 x 667.
  EXPECT_EQ("900px", attribute("width"));
  EXPECT_EQ("500px", attribute("height"));
  // cairo writes each filled circle as a path filled in the point colour
  // (31, 119, 180 out of 255).
  EXPECT_EQ(static_cast<int>(rounds.size()) + 1, pathsFilledWith(root, "fill:rgb(12.156863%,46.666667%,70.588235%)"));
}

TEST(TrendChart, PictureOfTheSizeAskedOpaque) {
  const RgbaPicture p = trendPicture("JOHN SMITH", historyOf({18, 12, 25}), 320, 200);
  ASSERT_EQ(320u * 200u * 4u, p.pixels.size());
  // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
  for (size_t i = 3; i < p.pixels.size(); i += 4) ASSERT_EQ(255, p.pixels[i]);
  EXPECT_EQ(255, p.pixels[0]);  // white corner
}

// The pixels of one colour below the legend, in the plot and its axes.
int plotPixelsOf(const RgbaPicture& p, uint32_t color) {
  int n = 0;
  for (int y = p.height * 80 / 500; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4];
      n += (static_cast<uint32_t>(px[0]) << 16 | px[1] << 8 | px[2]) == color;
    }
  return n;
}

// With three rounds the index has its first value alone: no line, a mark.
TEST(TrendChart, AnIndexOfOneValueIsAMark) {
  EXPECT_GT(plotPixelsOf(trendPicture("JOHN SMITH", historyOf({18, 12, 25}), 900, 500), kTrendIndexColor), 40);
  EXPECT_GT(plotPixelsOf(trendPicture("JOHN SMITH", historyOf({18, 12, 25, 20}), 900, 500), kTrendIndexColor), 40);
  EXPECT_EQ(plotPixelsOf(trendPicture("JOHN SMITH", historyOf({18, 12}), 900, 500), kTrendIndexColor), 0);
}

// The highest and lowest values near the plot's top and bottom (70 and 425
// of 500), however far apart.
TEST(TrendChart, TheAxisBoundsTheValues) {
  TrendMarks marks;
  trendPng("JOHN SMITH", historyOf({40, 1098}), 900, 500, &marks);
  ASSERT_EQ(2u, marks.points.size());
  EXPECT_LT(marks.points[1].y, 70 + 355 * 0.15);
  EXPECT_GT(marks.points[0].y, 425 - 355 * 0.15);
}

}  // namespace
