#include "platform/machine.h"

#include "platform/crt.h"

namespace platform {

Machine& machine() {
  static Machine m;
  return m;
}

void installMachine(Console* console, Clock* clock, uint8_t mode) {
  Machine& m = machine();
  m.page = VideoPage{};
  m.page.mode = mode;
  // A fresh page reads as blanks in light grey on black.
  for (int i = 0; i < VideoPage::kColumns * VideoPage::kRows; ++i) {
    m.page.bytes[2 * i] = ' ';
    m.page.bytes[2 * i + 1] = 0x07;
  }
  m.console = console;
  m.clock = clock;
  m.graphics = nullptr;
  m.picture = nullptr;
  crt::resetState();
}

}  // namespace platform
