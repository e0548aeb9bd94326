#include "sortprog/sort_display.h"

#include "platform/crt.h"
#include "platform/machine.h"
#include "platform/tone.h"

void ScreenDisplay::clear() {
  crt::clrScr();
  crt::present();
}

void ScreenDisplay::write(std::string_view text) { crt::write(text); }

void ScreenDisplay::endLine() {
  crt::writeln();
  crt::present();
}

void ScreenDisplay::showCount(int row, int32_t value) {
  crt::gotoXY(5, row);
  crt::write(value, 6);
  int64_t now = platform::machine().clock->monotonicMs();
  if (shownAtMs_ < 0 || now - shownAtMs_ >= kCountIntervalMs) {
    crt::present();
    shownAtMs_ = now;
  }
}

void ScreenDisplay::warningTone() { platform::warningTone(); }

void ScreenDisplay::finish() { crt::present(); }

void LineDisplay::endLine() {
  writeLine_(line_ + "\n");
  line_.clear();
}

void LineDisplay::finish() {
  if (!line_.empty()) endLine();
}
