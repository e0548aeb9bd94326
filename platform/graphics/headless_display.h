#pragma once
// The test twin of the graphics display: detects what the test says and
// keeps every picture shown, to be read back pixel by pixel.
#include "platform/graphics/display.h"
#include "platform/graphics/graph.h"

namespace graph {

class HeadlessDisplay final : public Display {
 public:
  // Installs itself as the machine's display (after the machine is installed).
  explicit HeadlessDisplay(int detected = kVga);
  ~HeadlessDisplay() override;

  int detect() override { return detected_; }
  void begin(int driver, int width, int height) override;
  void show(const Framebuffer& picture) override;
  void end() override { ++ends_; }

  const Framebuffer& lastShown() const { return shown_; }
  int shows() const { return shows_; }
  int begins() const { return begins_; }
  int ends() const { return ends_; }
  int driver() const { return driver_; }

 private:
  int detected_;
  Framebuffer shown_;
  int shows_ = 0, begins_ = 0, ends_ = 0, driver_ = 0;
};

}  // namespace graph
