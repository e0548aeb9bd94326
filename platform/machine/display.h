#pragma once
// Where graphics are shown: a service of the machine (platform/machine/machine.h),
// with a real implementation on the terminal (platform/pixels/terminal_pixel_display.h) and
// a headless twin for tests (platform/screen/headless_display.h).
#include <string>

#include "platform/machine/framebuffer.h"

namespace platform {

// How a display shows a picture.
enum class GraphicsKind {
  None,    // it cannot show graphics at all
  Cells,   // pixels in character cells (the CGA driver serves it)
  Pixels,  // pixels as pixels (the VGA driver serves it)
};

class Display {
 public:
  virtual ~Display() = default;
  virtual GraphicsKind detect() = 0;
  // Graphics start with a picture of width x height.
  virtual void begin(int width, int height) = 0;
  // Puts the picture on the display now.
  virtual void show(const Framebuffer& picture) = 0;
  // Graphics end: nothing of the picture stays on the display.
  virtual void end() = 0;
};

// A display that shares the terminal's screen with the text page.
class TerminalDisplay : public Display {
 public:
  // Draws the picture shown afresh at the terminal's size now (after it
  // changed); false when graphics are not active.
  virtual bool redraw() = 0;
  // The bytes that take away whatever graphics may leave on the screen, sent
  // at every end of the program.
  virtual std::string resetBytes() const = 0;
};

}  // namespace platform
