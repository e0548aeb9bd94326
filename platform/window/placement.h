#pragma once
// Where a picture goes in a window, centred and never stretched: the page
// scaled by the largest whole number that lets it fit (in a window too
// small for it at its own size, scaled down as far as it must be, its shape
// kept); a picture that can be drawn again at any size filling the window
// in one direction, its shape kept.
namespace platform {

struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
};

Placement placeInWindow(int windowW, int windowH, int pictureW, int pictureH);
Placement fillWindow(int windowW, int windowH, int pictureW, int pictureH);

// The picture's pixel under the window's pixel (x, y); false when that
// lies outside the picture.
bool pictureAt(const Placement& p, int pictureW, int pictureH, int x, int y, int& pictureX, int& pictureY);

}  // namespace platform
