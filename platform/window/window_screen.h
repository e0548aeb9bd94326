#pragma once
// The program's window: the video page painted in the PC's font and
// colours, or while graphics are active the graphics picture, each placed
// in the window by platform/window/placement.h, with no smoothing: the page
// by whole numbers, the picture filling the window at its shape, its lines
// drawn again at that size (platform/machine/framebuffer.h) unless a whole
// number scales it there (a picture of pixels alone is scaled). Only the pixels that changed go to the window's
// surface.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/machine/framebuffer.h"
#include "platform/screen/video_page.h"
#include "platform/window/page_painter.h"
#include "platform/window/pc_font.h"
#include "platform/window/placement.h"

namespace platform {

class WindowScreen {
 public:
  // The window is open (SDL's video is initialised); it is not destroyed here.
  WindowScreen(SDL_Window* window, const PcFont& font);

  // Paints the page, blinking cells and cursor in the phases given.
  void showPage(const VideoPage& page, bool blinkOn, bool cursorOn);
  // Graphics: from begin to end the window shows the picture, not the page.
  void beginPicture();
  void showPicture(const Framebuffer& picture);
  void endPicture();
  bool showingPicture() const { return pictureActive_; }
  // The window changed size or lost its contents: everything is drawn afresh.
  void refresh();
  // The page's cell (column, row) under the window's point; nothing off the page.
  std::optional<std::pair<int, int>> cellAt(int x, int y) const;
  // The colour now in the window at (x, y), for a look from outside.
  Rgb pixelAt(int x, int y) const;
  // Where the page (or the picture) is in the window now.
  Placement placement() const;

 private:
  // Copies the source rectangle (r, in the source's pixels) into the window
  // and tells the window which part changed.
  void blit(const uint8_t* source, int sourceW, int sourceH, const std::vector<PixelRect>& rects);
  void drawAll();
  void blitPicture();

  SDL_Window* window_;
  PagePainter painter_;
  VideoPage lastPage_;
  bool haveLastPage_ = false;
  bool lastBlinkOn_ = true, lastCursorOn_ = true;
  bool pictureActive_ = false;
  Framebuffer picture_;
  Framebuffer drawn_;  // the picture drawn again at the placement's size, when drawn
};

}  // namespace platform
