/*
 * Draws either the text page or the graphics picture onto the window's surface; pictureActive_
 * decides which, and placement and cellAt follow it. Both end in blit, which scales rectangles of
 * colour numbers to the place that placement gives. Changed parts are drawn alone where that is
 * enough, while drawAll clears the window and draws everything after a resize, a new picture size
 * or the end of graphics. The last page and picture are kept so that this needs nothing from the
 * program.
 */
#include "platform/window/window_screen.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The window's pixel value of each of the 16 colours.
struct NativeColors {
  uint32_t value[16] = {};
  explicit NativeColors(const SDL_PixelFormat* format) {
    for (int i = 0; i < 16; ++i) value[i] = SDL_MapRGB(format, kPcPalette[i].r, kPcPalette[i].g, kPcPalette[i].b);
  }
};

void putPixel(uint8_t* at, int bytesPerPixel, uint32_t v) {
  switch (bytesPerPixel) {
    case 4: std::memcpy(at, &v, 4); break;
    case 2: {
      const auto v16 = static_cast<uint16_t>(v);
      std::memcpy(at, &v16, 2);
      break;
    }
    case 1: *at = static_cast<uint8_t>(v); break;
    default: std::memcpy(at, &v, static_cast<size_t>(bytesPerPixel)); break;  // 3, little-endian
  }
}

// The source pixel under the middle of window pixel d, and the first
// window pixel whose source pixel is at or after source pixel s.
int sourceOf(int d, int sourceLength, int destLength) {
  // Doubling both sides puts the half pixel in whole numbers: from 640 to 1280, window pixel 3
  // gives 7 * 640 / 2560, which is source pixel 1.
  return static_cast<int>((2L * d + 1) * sourceLength / (2L * destLength));
}
int firstDest(int s, int sourceLength, int destLength) {
  const long numerator = 2L * s * destLength - sourceLength;
  if (numerator <= 0) return 0;
  // Division rounded up, to match sourceOf: from 640 to 1280, source pixel 1 starts at (1920 +
  // 1279) / 1280, window pixel 2. Rectangles that touch in the source so touch in the window, with
  // no gap or overlap.
  return static_cast<int>((numerator + 2L * sourceLength - 1) / (2L * sourceLength));
}

}  // namespace

WindowScreen::WindowScreen(SDL_Window* window, const PcFont& font) : window_(window), painter_(font) {}

Placement WindowScreen::placement() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // The surface's size counts in pixels and is preferred; the window's size, which may be in
  // points, serves only when there is no surface.
  if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
    w = s->w;
    h = s->h;
  }
  return pictureActive_ ? fillWindow(w, h, picture_.width, picture_.height)
                        : placeInWindow(w, h, PagePainter::kWidth, PagePainter::kHeight);
}

void WindowScreen::blit(const uint8_t* source, int sourceW, int sourceH, const std::vector<PixelRect>& rects) {
  // The surface is asked for at each drawing and not kept, because SDL makes the old one invalid
  // when the window changes size.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || rects.empty() || sourceW <= 0 || sourceH <= 0) return;
  const Placement p = placement();
  const NativeColors colors(surface->format);
  const int bpp = surface->format->BytesPerPixel;
  std::vector<SDL_Rect> updated;
  SDL_LockSurface(surface);
  for (const PixelRect& r : rects) {
    const int x0 = firstDest(r.x, sourceW, p.w), x1 = firstDest(r.x + r.w, sourceW, p.w);
    const int y0 = firstDest(r.y, sourceH, p.h), y1 = firstDest(r.y + r.h, sourceH, p.h);
    for (int dy = y0; dy < y1; ++dy) {
      const int wy = p.y + dy;
      if (wy < 0 || wy >= surface->h) continue;
      const uint8_t* line = source + static_cast<size_t>(sourceOf(dy, sourceH, p.h)) * static_cast<size_t>(sourceW);
      uint8_t* out =
          static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(wy) * static_cast<size_t>(surface->pitch);
      for (int dx = x0; dx < x1; ++dx) {
        const int wx = p.x + dx;
        if (wx < 0 || wx >= surface->w) continue;
        // The mask keeps the colour number within the 16 entries of the table.
        const uint8_t color = line[sourceOf(dx, sourceW, p.w)] & 15;
        putPixel(out + static_cast<size_t>(wx) * static_cast<size_t>(bpp), bpp, colors.value[color]);
      }
    }
    updated.push_back({p.x + x0, p.y + y0, x1 - x0, y1 - y0});
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
}

void WindowScreen::showPage(const VideoPage& page, bool blinkOn, bool cursorOn) {
  // Recorded even while a picture is shown, so that endPicture brings back the newest page and not
  // the one from before graphics.
  lastPage_ = page;
  haveLastPage_ = true;
  lastBlinkOn_ = blinkOn;
  lastCursorOn_ = cursorOn;
  if (pictureActive_) return;
  const std::vector<PixelRect> changed = painter_.paint(page, blinkOn, cursorOn);
  blit(painter_.pixels().data(), PagePainter::kWidth, PagePainter::kHeight, changed);
}

void WindowScreen::beginPicture() {
  pictureActive_ = true;
  // An empty picture makes the first one shown count as a new size, which clears the page away
  // through drawAll.
  picture_ = Framebuffer{};
  drawn_ = Framebuffer{};
}

void WindowScreen::showPicture(const Framebuffer& picture) {
  if (!pictureActive_) beginPicture();
  if (picture == picture_) return;
  const bool sameSize = picture.width == picture_.width && picture.height == picture_.height;
  // Must be set before drawing, as placement takes its shape from picture_. The redrawn copy
  // belongs to the old picture and is dropped.
  picture_ = picture;
  drawn_ = Framebuffer{};
  if (sameSize) blitPicture();
  else drawAll();
}

void WindowScreen::blitPicture() {
  if (picture_.width <= 0 || picture_.height <= 0) return;
  const Placement p = placement();
  const int scale = p.w / picture_.width;
  // A 320 x 200 picture placed at 960 x 600 is scaled by 3 exactly. At 800 x 500 the scale comes
  // out as 2 but 640 is not 800, so its strokes are drawn again.
  const bool whole = scale >= 1 && p.w == picture_.width * scale && p.h == picture_.height * scale;
  if (whole || picture_.strokes.empty()) {
    blit(picture_.pixels.data(), picture_.width, picture_.height, {{0, 0, picture_.width, picture_.height}});
    return;
  }
  // The copy is kept while the placement's size stays, so a mere repaint does not draw the strokes
  // again. It has the placement's own size, so blit copies it pixel for pixel.
  if (drawn_.width != p.w || drawn_.height != p.h) drawn_ = redrawnAt(picture_, p.w, p.h);
  blit(drawn_.pixels.data(), drawn_.width, drawn_.height, {{0, 0, drawn_.width, drawn_.height}});
}

void WindowScreen::endPicture() {
  // Cleared before drawAll, which would otherwise draw the picture again.
  pictureActive_ = false;
  painter_.invalidate();
  drawAll();
}

void WindowScreen::refresh() {
  painter_.invalidate();
  drawAll();
}

void WindowScreen::drawAll() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (pictureActive_) {
    blitPicture();
  } else if (haveLastPage_) {
    painter_.invalidate();
    painter_.paint(lastPage_, lastBlinkOn_, lastCursorOn_);
    // The whole page goes out, not just what paint reports, because the fill above has blackened
    // the window.
    blit(painter_.pixels().data(), PagePainter::kWidth, PagePainter::kHeight,
         {{0, 0, PagePainter::kWidth, PagePainter::kHeight}});
  }
  SDL_UpdateWindowSurface(window_);
}

std::optional<std::pair<int, int>> WindowScreen::cellAt(int x, int y) const {
  if (pictureActive_) return std::nullopt;
  // The pointer comes in the window's points, which a high-density screen
  // has fewer of than the surface's pixels.
  int pointsW = 0, pointsH = 0;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  if (SDL_Surface* s = SDL_GetWindowSurface(window_); s != nullptr && pointsW > 0 && pointsH > 0) {
    // With 1280 points across a surface of 2560 pixels, x = 100 becomes 200, the measure placement
    // uses.
    x = static_cast<int>(static_cast<long>(x) * s->w / pointsW);
    y = static_cast<int>(static_cast<long>(y) * s->h / pointsH);
  }
  int px = 0, py = 0;
  if (!pictureAt(placement(), PagePainter::kWidth, PagePainter::kHeight, x, y, px, py)) return std::nullopt;
  return std::make_pair(px / PcFont::kWidth, py / PcFont::kHeight);
}

Rgb WindowScreen::pixelAt(int x, int y) const {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  Rgb c{0, 0, 0};
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return c;
  const int bpp = surface->format->BytesPerPixel;
  // Zeroed first, since a pixel of fewer than 4 bytes fills only part of it.
  uint32_t v = 0;
  std::memcpy(&v,
              static_cast<const uint8_t*>(surface->pixels) +
                  static_cast<size_t>(y) * static_cast<size_t>(surface->pitch) +
                  static_cast<size_t>(x) * static_cast<size_t>(bpp),
              static_cast<size_t>(bpp));
  SDL_GetRGB(v, surface->format, &c.r, &c.g, &c.b);
  return c;
}

}  // namespace platform
