/*
 * Enters itself as the machine's display and records the calls it gets.
 */
#include "platform/graphics/headless_display.h"

#include "platform/machine.h"

namespace graph {

HeadlessDisplay::HeadlessDisplay(int detected) : detected_(detected) { platform::machine().graphics = this; }

HeadlessDisplay::~HeadlessDisplay() {
  platform::Machine& m = platform::machine();
  // Another display may have taken the place since; its entry must stay.
  if (m.graphics == this) {
    m.graphics = nullptr;
    m.picture = nullptr;
  }
}

void HeadlessDisplay::begin(int driver, int width, int height) {
  ++begins_;
  driver_ = driver;
  shown_.reset(width, height);
}

void HeadlessDisplay::show(const Framebuffer& picture) {
  ++shows_;
  // A full copy, so later drawing does not change it.
  shown_ = picture;
}

}  // namespace graph
