/*
 * Draws lines into a picture and makes copies of a picture at another size. A picture with
 * recorded strokes is drawn again from them, while one without has its pixels sampled. Fitting on
 * black picks the size, has the redraw fill a smaller picture and copies that into the middle; the
 * copies hold pixels only, no strokes.
 */
#include "platform/machine/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

void Framebuffer::line(int x1, int y1, int x2, int y2, uint8_t color) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // With dy negative, one error sum serves both axes. From (0,0) to (3,1) it starts at 2 and the
  // pixels are (0,0), (1,0), (2,1), (3,1).
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, color);
    if (x1 == x2 && y1 == y2) break;
    // Taken before either step, so both tests judge the same error; both may pass, which gives a
    // diagonal step.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

namespace {

// The first of `pen` pixels around where a point of the picture comes out
// at scale (a pixel's middle to the middle of its pixels there).
int scaled(float at, double scale, int pen) {
  // Point 1 at scale 3 with a pen of 3 gives floor(4.5 - 1.5 + 0.5) = 3, so pixels 3 to 5.
  return static_cast<int>(std::floor((at + 0.5) * scale - pen / 2.0 + 0.5));
}

Framebuffer repeatedPixels(const Framebuffer& picture, int width, int height) {
  Framebuffer out;
  out.reset(width, height);
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(static_cast<int64_t>(y) * picture.height / height);
    for (int x = 0; x < width; ++x)
      out.plot(x, y, picture.at(static_cast<int>(static_cast<int64_t>(x) * picture.width / width), sy));
  }
  return out;
}

}  // namespace

Framebuffer redrawnAt(const Framebuffer& picture, int width, int height) {
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return Framebuffer{};
  if (picture.strokes.empty()) return repeatedPixels(picture, width, height);
  Framebuffer out;
  out.reset(width, height);
  const double sx = static_cast<double>(width) / picture.width, sy = static_cast<double>(height) / picture.height;
  // A square pen as wide as one of the picture's pixels comes out.
  const int pen = std::max(1, static_cast<int>(std::lround(std::min(sx, sy))));
  for (const Stroke& s : picture.strokes) {
    const int x1 = scaled(s.x1, sx, pen), y1 = scaled(s.y1, sy, pen);
    const int x2 = scaled(s.x2, sx, pen), y2 = scaled(s.y2, sy, pen);
    for (int oy = 0; oy < pen; ++oy)
      for (int ox = 0; ox < pen; ++ox) out.line(x1 + ox, y1 + oy, x2 + ox, y2 + oy, s.color);
  }
  return out;
}

Framebuffer fittedOnBlack(const Framebuffer& picture, int width, int height) {
  Framebuffer out;
  out.reset(std::max(0, width), std::max(0, height));
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return out;
  // Full width is tried first: 640 x 350 in 1000 x 400 would be 546 high, so the height becomes
  // 400 and the width 731.
  int w = width, h = static_cast<int>(static_cast<int64_t>(width) * picture.height / picture.width);
  if (h > height) {
    h = height;
    w = static_cast<int>(static_cast<int64_t>(height) * picture.width / picture.height);
  }
  // A very flat or narrow shape can round to 0, which would come back as an empty picture.
  const Framebuffer inner = redrawnAt(picture, std::max(1, w), std::max(1, h));
  const int left = (width - inner.width) / 2, top = (height - inner.height) / 2;
  for (int y = 0; y < inner.height; ++y)
    for (int x = 0; x < inner.width; ++x) out.plot(left + x, top + y, inner.at(x, y));
  return out;
}

}  // namespace platform
