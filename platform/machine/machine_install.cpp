// Installing a machine: its services and a fresh page, with the text-screen
// library reset. Apart from the services' look-up (machine.cpp), so that a
// program that only uses the services links no text screen.
#include "platform/machine/machine.h"
#include "platform/screen/crt.h"

namespace platform {

void installMachine(const Services& services, uint8_t mode) {
  Machine& m = machine();
  m.page = VideoPage{};
  m.page.mode = mode;
  // A fresh page reads as blanks in light grey on black.
  for (int i = 0; i < VideoPage::kColumns * VideoPage::kRows; ++i) {
    m.page.bytes[2 * i] = ' ';
    m.page.bytes[2 * i + 1] = 0x07;
  }
  static_cast<Services&>(m) = services;
  m.picture = nullptr;
  crt::resetState();
}

}  // namespace platform
