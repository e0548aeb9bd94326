/*
 * Stands in for the graphics display by counting the calls and keeping a copy of the last picture.
 */
#include "platform/screen/headless_display.h"

#include "platform/machine/machine.h"

namespace platform {

HeadlessDisplay::HeadlessDisplay(GraphicsKind detected) : detected_(detected) { machine().graphics = this; }

HeadlessDisplay::~HeadlessDisplay() {
  Machine& m = machine();
  // A display installed later keeps its place and its picture.
  if (m.graphics == this) {
    m.graphics = nullptr;
    m.picture = nullptr;
  }
}

void HeadlessDisplay::begin(int width, int height) {
  ++begins_;
  shown_.reset(width, height);
}

void HeadlessDisplay::show(const Framebuffer& picture) {
  ++shows_;
  shown_ = picture;
}

}  // namespace platform
