#pragma once
// Graphics in the window: the picture in real pixels, placed as the page is
// (platform/window/placement.h), in place of the page while graphics last.
#include "platform/machine/display.h"
#include "platform/window/window_screen.h"

namespace platform {

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(WindowScreen& screen) : screen_(screen) {}
  GraphicsKind detect() override { return GraphicsKind::Pixels; }
  void begin(int width, int height) override;
  void show(const Framebuffer& picture) override { screen_.showPicture(picture); }
  void end() override { screen_.endPicture(); }

 private:
  WindowScreen& screen_;
};

}  // namespace platform
