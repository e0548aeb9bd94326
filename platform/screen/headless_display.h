#pragma once
// The test twin of the graphics display: detects what the test says and
// keeps every picture shown, to be read back pixel by pixel.
#include "platform/machine/display.h"

namespace platform {

class HeadlessDisplay final : public Display {
 public:
  // Installs itself as the machine's display (after the machine is installed).
  explicit HeadlessDisplay(GraphicsKind detected = GraphicsKind::Pixels);
  ~HeadlessDisplay() override;

  GraphicsKind detect() override { return detected_; }
  void begin(int width, int height) override;
  void show(const Framebuffer& picture) override;
  void end() override { ++ends_; }

  const Framebuffer& lastShown() const { return shown_; }
  int shows() const { return shows_; }
  int begins() const { return begins_; }
  int ends() const { return ends_; }

 private:
  GraphicsKind detected_;
  Framebuffer shown_;
  int shows_ = 0, begins_ = 0, ends_ = 0;
};

}  // namespace platform
