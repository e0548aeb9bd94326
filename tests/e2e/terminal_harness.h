#pragma once
// A program run in a pseudo-terminal of 80 x 25 and read back through
// libvterm, typing what xterm sends for each key: the end-to-end tests and
// the benchmarks drive the programs with it.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

struct VTerm;
struct VTermScreen;

namespace e2e {

// The program of that name under test: the one in $PARVELLA_PREFIX/bin when
// that is set (an installation, such as the package's under /usr), else the
// one this build made.
std::string testedProgram(const std::string& name);

// A fresh directory, removed with everything in it at the end.
using testsupport::TempFolder;

// One cell as the terminal shows it, colours as PC palette numbers 0..15
// (bold over a dark colour counts as its bright colour).
struct Cell {
  char32_t ch = U' ';
  int fg = 7;
  int bg = 0;
  bool bold = false, blink = false, reverse = false, underline = false;
};

class Terminal {
 public:
  static constexpr int kColumns = 80, kRows = 25;

  Terminal(int columns = kColumns, int rows = kRows);
  ~Terminal();  // a program still running is killed
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The largest file the program may write, in bytes (none when negative);
  // set before start.
  long fileSizeLimit = -1;
  // The pixels of a cell, told with the window's size (none when 0).
  int cellWidth = 0, cellHeight = 0;

  // Starts the program in dir with TERM=term and a UTF-8 locale.
  bool start(const std::string& program, const std::string& dir, const std::string& term = "xterm-256color",
             const std::vector<std::string>& extraEnv = {});

  // Keys as xterm sends them, each sent once the program has read what came
  // before, as a user types: bytes sent together are one key (or a paste).
  void send(const std::string& bytes);
  // Text typed key by key.
  void type(const std::string& text);
  // Bytes arriving all at once, whatever keys they make (a paste where the
  // terminal marks none, xdotool type, a held key over a slow link).
  void sendAtOnce(const std::string& bytes);
  void enter() { send("\r"); }
  void esc() { send("\x1b"); }
  void up() { send(cursorKey('A')); }
  void down() { send(cursorKey('B')); }
  void right() { send(cursorKey('C')); }
  void left() { send(cursorKey('D')); }
  void home() { send(cursorKey('H')); }
  void end() { send(cursorKey('F')); }
  void pageUp() { send("\x1b[5~"); }
  void pageDown() { send("\x1b[6~"); }
  void insert() { send("\x1b[2~"); }
  void del() { send("\x1b[3~"); }
  void functionKey(int n);  // F1..F12
  // The window changes size, as when the user drags its edge.
  void resize(int columns, int rows);

  // Reads what the program writes for ms milliseconds.
  void pump(int ms);
  // Reads until pred holds or timeoutMs passed; true when it holds.
  bool waitFor(const std::function<bool()>& pred, int timeoutMs = 5000);
  // Until the text (UTF-8) shows from (column, row), 1-based.
  bool waitForText(int column, int row, const std::string& text, int timeoutMs = 5000);
  // Until the program has written nothing for quietMs.
  bool waitQuiet(int quietMs = 150, int timeoutMs = 5000);

  Cell cell(int column, int row) const;                     // 1-based
  std::string text(int column, int row, int length) const;  // UTF-8
  std::string row(int row) const;
  bool hasText(int column, int row, const std::string& text) const {
    return this->text(column, row, static_cast<int>(utf8Length(text))) == text;
  }
  std::pair<int, int> cursor() const;  // 1-based column, row
  bool cursorVisible() const { return cursorVisible_; }
  enum class CursorShape { Block, Underline, Bar };
  CursorShape cursorShape() const { return cursorShape_; }
  bool alternateScreen() const { return altScreen_; }
  int bells() const { return bells_; }
  int reverseVideoSwitches() const { return reverseVideo_; }  // the visible flash turns it on
  std::string dump() const;                                   // the whole screen, for failure messages

  uint64_t bytesReceived() const { return received_; }
  // The terminal answers the program's queries (device attributes, cursor
  // position) unless told not to, as some terminals never do.
  void setAnswering(bool on) { answering_ = on; }
  // Keeps every byte the program writes from now on, to be read by output().
  void keepOutput() { keepOutput_ = true; }
  const std::string& output() const { return output_; }
  // The arguments the program is started with (after its name); set before start.
  std::vector<std::string> arguments;
  pid_t pid() const { return pid_; }
  bool running();
  // The exit status (the code, or 128 + the signal), or none at the timeout.
  std::optional<int> waitExit(int timeoutMs = 5000);
  // CPU seconds (user + system) used by the program that ended.
  double childCpuSeconds() const { return cpuSeconds_; }

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  static size_t utf8Length(const std::string& s);

  // libvterm's callbacks.
  static int onTermProp(int prop, void* value, void* user);
  static int onBell(void* user);
  static void onAnswer(const char* s, size_t len, void* user);

 private:
  std::string cursorKey(char final) const;
  bool readOnce(int timeoutMs);
  // Bytes sent that the program has not read yet.
  int unreadInput() const;
  void waitUntilRead();
  void reap(bool wait);

  int columns_, rows_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  std::string slaveName_;  // the program's side of the pseudo-terminal
  pid_t pid_ = -1;
  std::optional<int> status_;
  uint64_t received_ = 0;
  double cpuSeconds_ = 0;
  std::chrono::steady_clock::time_point lastOutput_;
  bool cursorVisible_ = true;
  CursorShape cursorShape_ = CursorShape::Block;
  bool altScreen_ = false;
  int bells_ = 0;
  int reverseVideo_ = 0;
  bool answering_ = true;
  bool keepOutput_ = false;
  std::string output_;
};

}  // namespace e2e
