// The chart's one drawing on three surfaces: an image written as PNG, an
// SVG document, and an image whose pixels are handed over as they are.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "datatool/cairo_handles.h"
#include "datatool/trend_chart.h"
#include "datatool/trend_drawing.h"

namespace datatool {

namespace {

using cairo::appendBytes;
using cairo::check;
using cairo::Context;
using cairo::Surface;

// Draws on a surface that stays the caller's. Cairo keeps the first error in the context and
// ignores later drawing calls, so one check after the whole drawing catches a failure anywhere in
// it. The flush completes pending drawing before a caller reads the pixels directly.
TrendMarks drawOn(cairo_surface_t* surface, const std::string& title, const PlayerHistory& h, int width, int height,
                  double weight = 1, double smallestText = 0) {
  check(cairo_surface_status(surface));
  Context cr(cairo_create(surface));
  check(cairo_status(cr.get()));
  TrendMarks marks = drawTrendChart(cr.get(), title, h, width, height, weight, smallestText);
  check(cairo_status(cr.get()));
  cairo_surface_flush(surface);
  return marks;
}

// The image behind both the PNG and the picture in memory. `marks` may be null when the caller has
// no use for the points' places.
Surface imageOf(const std::string& title, const PlayerHistory& h, int width, int height, TrendMarks* marks,
                double weight = 1, double smallestText = 0) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  TrendMarks drawn = drawOn(image.get(), title, h, width, height, weight, smallestText);
  if (marks) *marks = drawn;
  return image;
}

}  // namespace

std::string trendPng(const std::string& title, const PlayerHistory& h, int width, int height, TrendMarks* marks) {
  Surface image = imageOf(title, h, width, height, marks);
  std::string bytes;
  // Cairo hands over the PNG in pieces, and appendBytes gets the string's address as its closure.
  check(cairo_surface_write_to_png_stream(image.get(), appendBytes, &bytes));
  return bytes;
}

std::string trendSvg(const std::string& title, const PlayerHistory& h, int width, int height, TrendMarks* marks) {
  std::string bytes;
  {
    // The surface writes into `bytes` through the stream, so it lives in a block of its own and is
    // gone before the string is returned.
    Surface svg(cairo_svg_surface_create_for_stream(appendBytes, &bytes, width, height));
    // In pixels, as the PNG: cairo's own unit, the point, shows it a third larger.
    cairo_svg_surface_set_document_unit(svg.get(), CAIRO_SVG_UNIT_PX);
    TrendMarks drawn = drawOn(svg.get(), title, h, width, height);
    if (marks) *marks = drawn;
    // Finishing writes out the rest of the document. The status is checked only afterwards,
    // because a failed write shows up there; without this step the string could be incomplete.
    cairo_surface_finish(svg.get());
    check(cairo_surface_status(svg.get()));
  }
  return bytes;
}

RgbaPicture trendPicture(const std::string& title, const PlayerHistory& h, int width, int height, double weight,
                         double smallestText) {
  Surface image = imageOf(title, h, width, height, nullptr, weight, smallestText);
  // The cast comes first so that the product is computed in size_t and not in int.
  RgbaPicture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  const unsigned char* data = cairo_image_surface_get_data(image.get());
  // Rows in cairo's image may be longer than width * 4 bytes, so the source is stepped by the
  // stride while the copy is packed tight.
  const int stride = cairo_image_surface_get_stride(image.get());
  // Native-endian 0xAARRGGBB words, opaque: the background is painted white.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Read as a whole word, the shifts give the same channels on either byte order: 0xFF1F77B4
      // becomes 1F, 77, B4, FF. Cairo's colours are premultiplied by alpha, which changes nothing
      // at full alpha.
      uint32_t word;
      std::memcpy(&word, data + y * stride + x * 4, 4);
      uint8_t* out = &picture.pixels[(static_cast<size_t>(y) * width + x) * 4];
      out[0] = static_cast<uint8_t>(word >> 16);
      out[1] = static_cast<uint8_t>(word >> 8);
      out[2] = static_cast<uint8_t>(word);
      out[3] = static_cast<uint8_t>(word >> 24);
    }
  return picture;
}

}  // namespace datatool
