#pragma once
// Two of the machine's services (platform/machine/machine.h holds them all): the
// console (the video page presented, and the keyboard), and the clock. Each has a real implementation
// (platform/terminal/curses_console.h, platform/machine/system_clock.h) and a test twin
// (platform/screen/headless.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/video_page.h"

namespace platform {

enum class ColorCapability { Color, Monochrome, Unknown };

// A press of the mouse's left button on a cell of the page, or a turn of
// its wheel over one. Column and row count from 0, as the page's do.
struct MouseEvent {
  enum class Kind { Click, WheelUp, WheelDown };
  Kind kind = Kind::Click;
  int column = 0;
  int row = 0;
};

// The video page presented on the text screen, and the keyboard. (The
// graphics display is another service: platform/machine/display.h.)
class Console {
 public:
  virtual ~Console() = default;
  // Sends what changed in the page since the last present.
  virtual void present(const VideoPage& page) = 0;
  // Waits until a key code, a pasted text or a mouse event is available or
  // timeoutMs has passed (negative: no limit, 0: only looks). True when one
  // is available.
  virtual bool waitInput(int timeoutMs) = 0;
  // The next DOS key byte (an extended key comes as 0, then its scan code),
  // or -1 when none is available. A pasted text before it is dropped.
  virtual int takeKey() = 0;
  // The text pasted on the terminal when that is the next input, taken
  // whole; nothing when the next input is a key or there is none.
  virtual std::optional<std::string> takePaste() { return std::nullopt; }
  // The mouse event when that is the next input, as takePaste does; a
  // console without a mouse has none. takeKey drops one before its key.
  virtual std::optional<MouseEvent> takeMouse() { return std::nullopt; }
  // Lets the time pass, keeping what the user types for later.
  virtual void sleep(int ms) = 0;
  virtual void bell() = 0;
  // The speaker: a tone of hz, 0 switches it off.
  virtual void tone(int hz) = 0;
  virtual ColorCapability colors() = 0;
  // Around a child process that uses the terminal itself.
  virtual void suspend() {}
  virtual void resume() {}
  // A console with no terminal to hand to a child (a window) shows the
  // child's output itself, as teletype text on its screen after what the
  // page shows: between suspend and resume the child's standard output and
  // error come to childOutput as they are written, and childRunning is
  // called at least every few milliseconds while the child runs, to keep the
  // screen shown and the keys typed for later. The child reads no keys then.
  virtual bool showsChildOutput() const { return false; }
  virtual void childOutput(std::string_view bytes) { (void)bytes; }
  virtual void childRunning() {}
  // Between the two, once the child has ended: writes line on the terminal
  // after what the child left there, and keeps both on the screen until a
  // key is pressed. Keys typed before the line shows do not count; the key
  // pressed is taken and goes nowhere.
  virtual void holdAfterChild(const std::string& line) { (void)line; }
};

struct DateTime {
  int year = 1991, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() = 0;         // local date and time
  virtual int64_t monotonicMs() = 0;  // for delays and deadlines
};

}  // namespace platform
