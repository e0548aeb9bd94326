#pragma once
// The test twins of the terminal, the clock and the child processes: keys
// come from a script, time is a fake clock that moves only when the program
// waits, the page can be read back cell by cell, and a child process is a
// function of the test's.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/screen/console.h"

namespace platform {

// Thrown when the program waits for a key (with or without a time limit)
// and the script holds none.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

class HeadlessMachine : public Console, public Clock {
 public:
  // Installs itself as the machine (page mode 3 colour, 7 monochrome).
  explicit HeadlessMachine(ColorCapability colors = ColorCapability::Color, uint8_t mode = 3);
  ~HeadlessMachine() override;

  // Script. Each key is typed when the program next waits for input, and not
  // before: the program never sees two scripted keys waiting at once unless
  // they were queued with typeAhead.
  void key(int code);                        // a character key, 0..255
  void extended(int scanCode);               // 0, then the scan code
  void keys(const std::string& text);        // one character key per byte
  void typeAhead(const std::string& bytes);  // bytes waiting at once, right now
  // A text pasted on the terminal, as the next input.
  void paste(const std::string& text);
  // A mouse event as the next input, its cell 0-based as the presenter
  // reports it; click takes a 1-based cell, as charAt does.
  void mouse(const MouseEvent& event);
  void click(int column, int row);
  // The next scripted key is typed only once the clock has reached this
  // many milliseconds after the start.
  void keyAt(int64_t ms, int code);
  // Runs `check` when the program next waits for input after the keys
  // scripted before it, then goes on with the script (which it may extend).
  void pause(std::function<void()> check);
  size_t scriptLeft() const { return script_.size(); }

  // Clock.
  void setNow(const DateTime& t);  // the local time at monotonic 0
  int64_t elapsedMs() const { return nowMs_; }

  // Reading back.
  const VideoPage& page() const { return machine().page; }
  uint8_t charAt(int column, int row) const;  // 1-based, as the screen positions
  uint8_t attrAt(int column, int row) const;
  std::string text(int column, int row, int length) const;  // raw CP437 bytes
  std::string row(int row) const;                           // all 80 cells
  int bells() const { return bells_; }
  const std::vector<int>& tones() const { return tones_; }  // every tone switched on, in Hz
  int presents() const { return presents_; }
  // A row of the page as it was last presented: what a terminal would show.
  std::string presentedRow(int row) const;
  int64_t totalSleptMs() const { return slept_; }

  // Console
  void present(const VideoPage& page) override;
  bool waitInput(int timeoutMs) override;
  int takeKey() override;
  std::optional<std::string> takePaste() override;
  std::optional<MouseEvent> takeMouse() override;
  void sleep(int ms) override;
  void bell() override { ++bells_; }
  void tone(int hz) override {
    if (hz > 0) tones_.push_back(hz);
  }
  ColorCapability colors() override { return colors_; }
  void suspend() override { ++suspends_; }
  void resume() override { ++resumes_; }
  // Takes the next scripted key whole, as the key that ends the hold.
  void holdAfterChild(const std::string& line) override;
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  // Every line held after a child, in order.
  const std::vector<std::string>& heldLines() const { return held_; }

  // Clock
  DateTime now() override;
  int64_t monotonicMs() override { return nowMs_; }

 private:
  struct Scripted {
    int64_t atMs;
    std::vector<uint8_t> bytes;
    std::function<void()> check;
    std::optional<std::string> pasted;
    std::optional<MouseEvent> mouse;
  };
  std::deque<Scripted> script_;
  std::deque<uint8_t> typed_;
  std::optional<std::string> pasted_;  // a paste waiting, after what is typed
  std::optional<MouseEvent> mouse_;    // a mouse event waiting, after what is typed
  ColorCapability colors_;
  DateTime start_;
  int64_t nowMs_ = 0;
  int64_t pendingAt_ = 0;
  int64_t slept_ = 0;
  int bells_ = 0, presents_ = 0, suspends_ = 0, resumes_ = 0;
  VideoPage presented_;
  std::vector<int> tones_;
  std::vector<std::string> held_;
};

// Child processes that run nothing: each run is recorded and, when the test
// has given one, handed to its function, which plays the program (it may
// change files and the page) and gives the run's result and exit status.
// The console is suspended while the function runs. Without one every run
// starts and ends at once with exit status 0. Install it with
// ScopedServices({.processes = &twin}).
class HeadlessChildProcesses : public ChildProcesses {
 public:
  using Program = std::function<int(const std::string& path, const std::vector<std::string>& args, int& exitStatus)>;
  struct Run {
    std::string path;
    std::vector<std::string> args;
  };
  void setProgram(Program program) { program_ = std::move(program); }
  const std::vector<Run>& runs() const { return runs_; }

  int run(const std::string& path, const std::vector<std::string>& args, int& exitStatus, const AtEnd& atEnd) override;

 private:
  Program program_;
  std::vector<Run> runs_;
};

}  // namespace platform
