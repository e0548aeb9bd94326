#pragma once
// The date and time in the title window of every menu screen, and the test
// for a colour display.
#include <string>

struct ClockState {
  std::string currentTime;  // the last two readings of timeText
  std::string previousTime;
  std::string date;  // the last readings, used by drawClock
  std::string amPm;
};
ClockState& clockState();

void timeText(std::string& time, std::string& amPm);
void dateText(std::string& date);
void drawClock();
// Returns when a key is waiting (without reading it), keeping the clock
// current meanwhile; returns at once while the screen's clock is off.
void waitForKey();
// The same until a key or a mouse event is waiting.
void waitForKeyOrMouse();
bool isColorDisplay();
