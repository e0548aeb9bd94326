/*
 * Computes the centred rectangle a picture takes in a window, and maps window pixels back through
 * it. placeInWindow hands over to fillWindow when not even scale 1 fits. Picture sizes must be
 * above zero, as they are divisors.
 */
#include "platform/window/placement.h"

#include <algorithm>

namespace platform {

Placement fillWindow(int windowW, int windowH, int pictureW, int pictureH) {
  Placement p;
  // Compares the two shapes without fractions: for 640 x 400 in 800 x 600, 320000 <= 384000, so
  // the width limits and the result is 800 x 500 at y 50.
  if (static_cast<long>(windowW) * pictureH <= static_cast<long>(windowH) * pictureW) {
    p.w = std::max(windowW, 1);
    p.h = std::max(1, static_cast<int>(static_cast<long>(windowW) * pictureH / pictureW));
  } else {
    p.h = std::max(windowH, 1);
    p.w = std::max(1, static_cast<int>(static_cast<long>(windowH) * pictureW / pictureH));
  }
  p.x = (windowW - p.w) / 2;
  p.y = (windowH - p.h) / 2;
  return p;
}

Placement placeInWindow(int windowW, int windowH, int pictureW, int pictureH) {
  const int whole = std::min(windowW / pictureW, windowH / pictureH);
  if (whole < 1) return fillWindow(windowW, windowH, pictureW, pictureH);
  Placement p;
  p.w = pictureW * whole;
  p.h = pictureH * whole;
  p.x = (windowW - p.w) / 2;
  p.y = (windowH - p.h) / 2;
  return p;
}

bool pictureAt(const Placement& p, int pictureW, int pictureH, int x, int y, int& pictureX, int& pictureY) {
  // An empty placement is rejected here too, before its size divides.
  if (x < p.x || y < p.y || x >= p.x + p.w || y >= p.y + p.h) return false;
  // The picture's pixel under the middle of the window's, as the window is drawn.
  pictureX = static_cast<int>((2L * (x - p.x) + 1) * pictureW / (2L * p.w));
  pictureY = static_cast<int>((2L * (y - p.y) + 1) * pictureH / (2L * p.h));
  return true;
}

}  // namespace platform
