#pragma once
// Where a sort program's lines and counters go: the text screen, with the
// counters at their places, or plain lines when the output is not a
// terminal.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class SortDisplay {
 public:
  virtual ~SortDisplay() = default;
  virtual void clear() = 0;
  // Text of the PC character set at the cursor.
  virtual void write(std::string_view text) = 0;
  virtual void endLine() = 0;
  // The value right-aligned in 6 columns (more when it has more digits) at
  // column 5 of the row; the cursor stays after it.
  virtual void showCount(int row, int32_t value) = 0;
  virtual void warningTone() = 0;
  // Everything written so far is shown.
  virtual void finish() = 0;
};

// The text screen of the machine. A counter reaches the terminal at most
// every kCountIntervalMs; lines and the end at once. A count goes into the
// page only when the page is shown or something else is written, and the
// clock is read once every kCountsPerClockRead counts: the screen shows
// what writing every count would have left on it, at a small part of the
// cost (a counter is shown for every record sorted).
class ScreenDisplay : public SortDisplay {
 public:
  static constexpr int kCountIntervalMs = 40;
  static constexpr int kCountsPerClockRead = 64;
  void clear() override;
  void write(std::string_view text) override;
  void endLine() override;
  void showCount(int row, int32_t value) override;
  void warningTone() override;
  void finish() override;

 private:
  void writePendingCount();
  int64_t shownAtMs_ = -1;
  int countsSinceClockRead_ = 0;
  bool countPending_ = false;
  int pendingRow_ = 0;
  int32_t pendingValue_ = 0;
};

// Whole lines handed to writeLine (with their line end); no counters, no
// cursor movement, no sound.
class LineDisplay : public SortDisplay {
 public:
  explicit LineDisplay(std::function<void(std::string_view)> writeLine) : writeLine_(std::move(writeLine)) {}
  void clear() override {}
  void write(std::string_view text) override { line_ += text; }
  void endLine() override;
  void showCount(int, int32_t) override {}
  void warningTone() override {}
  void finish() override;

 private:
  std::function<void(std::string_view)> writeLine_;
  std::string line_;
};
