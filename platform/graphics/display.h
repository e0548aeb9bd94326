#pragma once
// Where graphics are shown: a service of the machine, with a real
// implementation on the terminal and a headless twin for tests.
#include "platform/graphics/framebuffer.h"

namespace graph {

class Display {
 public:
  virtual ~Display() = default;
  // The driver that fits this display (kCga: pixels shown in character
  // cells; kVga: pixels shown as pixels), or kNotDetected where graphics
  // cannot be shown at all.
  virtual int detect() = 0;
  // Graphics start with a picture of width x height for driver.
  virtual void begin(int driver, int width, int height) = 0;
  // Puts the picture on the display now.
  virtual void show(const Framebuffer& picture) = 0;
  // Graphics end: nothing of the picture stays on the display.
  virtual void end() = 0;
};

}  // namespace graph
