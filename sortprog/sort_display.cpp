/*
 * Holds back the latest counter value and puts it on the text screen when enough time has passed
 * or other output comes. Text, line ends and tones place it first, so the cursor stands where an
 * immediate count would have left it. Plain output is gathered and handed on by the line.
 */
#include "sortprog/sort_display.h"

#include "platform/machine/machine.h"
#include "platform/screen/crt.h"
#include "platform/screen/tone.h"

void ScreenDisplay::clear() {
  // Dropped, not written: the screen it belongs to is being erased.
  countPending_ = false;
  crt::clrScr();
  crt::present();
}

void ScreenDisplay::write(std::string_view text) {
  writePendingCount();
  crt::write(text);
}

void ScreenDisplay::endLine() {
  writePendingCount();
  crt::writeln();
  crt::present();
}

void ScreenDisplay::showCount(int row, int32_t value) {
  if (countPending_ && pendingRow_ != row) writePendingCount();  // another counter's last count
  countPending_ = true;
  pendingRow_ = row;
  pendingValue_ = value;
  // The first count goes straight through; after it, 63 return here and the 64th reads the clock.
  if (shownAtMs_ >= 0 && ++countsSinceClockRead_ < kCountsPerClockRead) return;
  countsSinceClockRead_ = 0;
  const int64_t now = platform::machine().clock->monotonicMs();
  // Too soon: the value stays pending for a later count or write.
  if (shownAtMs_ >= 0 && now - shownAtMs_ < kCountIntervalMs) return;
  writePendingCount();
  crt::present();
  shownAtMs_ = now;
}

void ScreenDisplay::writePendingCount() {
  if (!countPending_) return;
  countPending_ = false;
  crt::gotoXY(5, pendingRow_);
  crt::write(pendingValue_, 6);
}

void ScreenDisplay::warningTone() {
  writePendingCount();
  platform::warningTone();
}

void ScreenDisplay::finish() {
  writePendingCount();
  crt::present();
}

void LineDisplay::endLine() {
  writeLine_(line_ + "\n");
  line_.clear();
}

void LineDisplay::finish() {
  // Text without a line end still goes out; an empty line adds nothing.
  if (!line_.empty()) endLine();
}
