/*
 * Turns the machine's clock into fixed-width date and time text, paints it on the active screen
 * and keeps it running while the program waits for input. Both waits share one loop, which differs
 * only in the test that ends it; it redraws when the text has changed and sleeps until the next
 * second. The last readings live in one shared ClockState. The colour test asks the console first
 * and puts up a notice only when the answer is unknown.
 */
#include "toolkit/clock.h"

#include <cstdio>

#include "platform/machine/machine.h"
#include "platform/screen/crt.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

using platform::machine;

ClockState& clockState() {
  static ClockState s;
  return s;
}

namespace {
std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}
}  // namespace

void timeText(std::string& time, std::string& amPm) {
  platform::DateTime t = machine().clock->now();
  int hours = t.hour;
  amPm = hours >= 12 ? " PM" : " AM";
  if (hours > 12) hours -= 12;
  std::string h = twoDigits(hours);
  // Midnight is hour 0 and shows as 12 AM; noon stays 12 PM, and 13 becomes 01 PM.
  if (h == "00") h = "12";
  time = h + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

void dateText(std::string& date) {
  platform::DateTime t = machine().clock->now();
  date = twoDigits(t.month) + "/" + twoDigits(t.day) + "/" + twoDigits(t.year % 100) + ".";
}

void drawClock() {
  ClockState& c = clockState();
  dateText(c.date);
  std::string time;
  // The time is read afresh here, so currentTime and previousTime are left to the waiting loop.
  timeText(time, c.amPm);
  const ColorScheme& colors = screenColors();
  const ScreenContext& screen = activeScreen();
  writeDirect(screen.clockColumn, screen.clockRow, attribute(colors.titleText, colors.titleBackground),
              c.date + " - " + time + c.amPm);
}

namespace {
// Until waiting() holds, keeping the clock current meanwhile.
void runClockUntil(bool (*waiting)()) {
  const ScreenContext& screen = activeScreen();
  // With no clock to keep current this returns without waiting, so a caller must not take the
  // return as proof of input.
  if (!screen.clockOn || !*screen.clockOn) return;
  ClockState& c = clockState();
  while (!waiting()) {
    // The readings outlast the call, so a second wait within the same second draws nothing.
    c.previousTime = c.currentTime;
    std::string amPm;
    timeText(c.currentTime, amPm);
    if (c.previousTime != c.currentTime) drawClock();
    // Sleep until a key comes or the next second begins.
    platform::Clock& clock = *machine().clock;
    // At 37 hundredths the sleep is 1000 - 370 = 630 ms, which ends as the seconds change.
    int untilNextSecond = 1000 - clock.now().hundredths * 10;
    crt::waitKeyUntil(clock.monotonicMs() + (untilNextSecond > 0 ? untilNextSecond : 1));
  }
}
}  // namespace

void waitForKey() { runClockUntil(crt::keyPressed); }

void waitForKeyOrMouse() { runClockUntil(crt::inputWaiting); }

bool isColorDisplay() {
  switch (machine().console->colors()) {
    case platform::ColorCapability::Color: return true;
    case platform::ColorCapability::Monochrome: return false;
    case platform::ColorCapability::Unknown: break;
  }
  const ColorScheme& colors = screenColors();
  openWindow(10, 10, 70, 15, colors.messageFrame, colors.messageBackground);
  crt::writeln("I can`t determine what kind of monitor you have.");
  crt::writeln("The default will be Monochrome.");
  crt::writeln();
  // No line end after the last line: in a window of four rows it would
  // scroll the first line of the notice away.
  crt::write("Press any key...");
  crt::readWholeKey();
  closeWindow();
  return false;
}
