/*
 * Drives one program through the master side of a pseudo-terminal and lets libvterm turn its
 * output into a screen that can be queried. Output flows through readOnce, which feeds the
 * emulator, and the emulator calls back into the object with property changes, bells and answers
 * to queries. No thread reads in the background, so the screen and counters move only while a
 * sending or waiting method runs. start comes first; the calls that type and wait then share
 * master_, which turns to -1 once the terminal closes, and status_, which is set once the program
 * has been reaped.
 */
#include "e2e/terminal_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

int msSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// The harness reads the screen as a user would and links none of the
// program's code, so that a fault in the program's own encoder cannot hide
// itself: it encodes the cells' characters with its own copy.
void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    // U+2500 takes this branch: 0xE0 | 2, 0x80 | 0x14 and 0x80 | 0 give the bytes E2 94 80.
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// xterm's colour numbers 0..7 as PC palette numbers.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int pcColor(VTerm* vt, VTermScreen* screen, VTermColor c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c)) return 7;
  if (VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0;
  // The table swaps the red and blue bits, and bit 3, the bright one, is carried over unchanged:
  // index 12 becomes kAnsiToPc[4] + 8 = 9.
  if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return kAnsiToPc[c.indexed.idx & 7] + (c.indexed.idx & 8);
  // Any other colour: the nearest of the sixteen.
  vterm_screen_convert_color_to_rgb(screen, &c);
  VTermState* state = vterm_obtain_state(vt);
  int best = 0;
  long bestDistance = LONG_MAX;
  for (int i = 0; i < 16; ++i) {
    VTermColor p;
    vterm_state_get_palette_color(state, i, &p);
    vterm_screen_convert_color_to_rgb(screen, &p);
    long dr = p.rgb.red - c.rgb.red, dg = p.rgb.green - c.rgb.green, db = p.rgb.blue - c.rgb.blue;
    long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index when two palette entries are equally near.
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return kAnsiToPc[best & 7] + (best & 8);
}

}  // namespace

void Terminal::onAnswer(const char* s, size_t len, void* user) {
  Terminal& t = *static_cast<Terminal*>(user);
  // This runs inside vterm_input_write, so an answer goes out while readOnce is still draining
  // output. The descriptor does not block and the result is dropped: an answer that finds no room
  // is lost.
  if (t.master_ >= 0 && t.answering_) (void)!::write(t.master_, s, len);
}

std::string testedProgram(const std::string& name) {
  const char* prefix = std::getenv("PARVELLA_PREFIX");
  // A variable that is set but empty counts as unset.
  if (prefix && *prefix) return std::string(prefix) + "/bin/" + name;
  return std::string(PARVELLA_PROGRAM_DIR) + "/" + name;
}

// The value comes as void pointers so that the header can do without libvterm's types; the lambda
// in callbacks() fixes what they point to.
int Terminal::onTermProp(int prop, void* value, void* user) {
  Terminal& t = *static_cast<Terminal*>(user);
  const VTermValue& v = *static_cast<VTermValue*>(value);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: t.cursorVisible_ = v.boolean; break;
    case VTERM_PROP_ALTSCREEN: t.altScreen_ = v.boolean; break;
    case VTERM_PROP_REVERSE:
      // Only turning it on is counted, so on followed by off adds one.
      if (v.boolean) ++t.reverseVideo_;
      break;
    case VTERM_PROP_CURSORSHAPE:
      t.cursorShape_ = v.number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::Underline
                       : v.number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::Bar
                                                                     : CursorShape::Block;
      break;
    default: break;
  }
  return 1;
}

int Terminal::onBell(void* user) {
  ++static_cast<Terminal*>(user)->bells_;
  return 1;
}

namespace {
VTermScreenCallbacks callbacks() {
  VTermScreenCallbacks cb{};
  cb.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
    return Terminal::onTermProp(static_cast<int>(prop), val, user);
  };
  cb.bell = [](void* user) { return Terminal::onBell(user); };
  return cb;
}
}  // namespace

Terminal::Terminal(int columns, int rows) : columns_(columns), rows_(rows) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer and does not copy the table, so the table has to outlive every
  // Terminal.
  static const VTermScreenCallbacks cb = callbacks();
  vterm_screen_set_callbacks(screen_, &cb, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // The reset comes after the callbacks are set, so the properties it initialises are reported to
  // this object too.
  vterm_screen_reset(screen_, 1);
  vterm_output_set_callback(vt_, onAnswer, this);
  lastOutput_ = Clock::now();
}

Terminal::~Terminal() {
  // Once status_ is set the process has been reaped and its number may belong to another one, so
  // it must not be signalled. The wait after the kill leaves no zombie.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

bool Terminal::start(const std::string& program, const std::string& dir, const std::string& term,
                     const std::vector<std::string>& extraEnv) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(columns_);
  ws.ws_xpixel = static_cast<unsigned short>(columns_ * cellWidth);
  ws.ws_ypixel = static_cast<unsigned short>(rows_ * cellHeight);
  int master = -1;
  // The child gets the other side as its controlling terminal and as its standard input, output
  // and error, with the window size already in place.
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return false;
  if (pid == 0) {
    // The child leaves by _exit, so the parent's exit handlers and buffered output do not run a
    // second time. start has returned true by then: a failure here shows only as status 126, or
    // 127 when the program cannot be executed.
    if (chdir(dir.c_str()) != 0) _exit(126);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // a crash test leaves no core file
    if (fileSizeLimit >= 0) {
      rlimit fileSize{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &fileSize);
    }
    setenv("TERM", term.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Curses would believe these two variables rather than the window size, and resize would have
    // no effect.
    unsetenv("COLUMNS");
    unsetenv("LINES");
    // These come last so that they can override the settings above, as "LC_ALL=C" does. putenv
    // keeps the pointer itself, which is fine because the strings live until execv.
    for (const std::string& e : extraEnv) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  master_ = master;
  pid_ = pid;
  if (const char* name = ptsname(master)) slaveName_ = name;
  // readOnce reads until EAGAIN and sendAtOnce relies on it to notice a full queue; a blocking
  // descriptor would hang both.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  lastOutput_ = Clock::now();
  return true;
}

void Terminal::send(const std::string& bytes) {
  sendAtOnce(bytes);
  waitUntilRead();
}

void Terminal::type(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    size_t end = at + 1;  // a UTF-8 character is one key
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    send(text.substr(at, end - at));
    at = end;
  }
}

int Terminal::unreadInput() const {
  if (slaveName_.empty() || master_ < 0) return 0;
  // Opened afresh for each count and closed again: held open, it would count as a user of the
  // terminal, and the master would never report that the program has gone. O_NOCTTY keeps it from
  // becoming the harness's own terminal. Every failure returns 0, which ends the wait in
  // waitUntilRead.
  const int fd = ::open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  int n = 0;
  if (ioctl(fd, FIONREAD, &n) != 0) n = 0;
  close(fd);
  return n;
}

// What the program writes meanwhile is read, so it never waits on a full
// pseudo-terminal; a program that reads nothing (it has ended, or runs
// without reading) is given two seconds.
void Terminal::waitUntilRead() {
  auto started = Clock::now();
  do {
    readOnce(1);
  } while (master_ >= 0 && unreadInput() > 0 && msSince(started) < 2000);
}

void Terminal::sendAtOnce(const std::string& bytes) {
  size_t done = 0;
  auto started = Clock::now();
  // A write may take only part of the bytes, so done marks where to go on. After two seconds, or
  // on another error, the rest is dropped without a report.
  while (done < bytes.size() && master_ >= 0 && msSince(started) < 2000) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      readOnce(10);  // let the program read before writing more
    } else {
      return;
    }
  }
}

void Terminal::functionKey(int n) {
  static const char* keys[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~", "\x1b[17~",
                               "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
  // A number outside 1 to 12 sends nothing.
  if (n >= 1 && n <= 12) send(keys[n - 1]);
}

void Terminal::resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // The emulator is resized before the program is told, so what it redraws on SIGWINCH lands on a
  // screen of the new size.
  vterm_set_size(vt_, rows, columns);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_xpixel = static_cast<unsigned short>(columns * cellWidth);
  ws.ws_ypixel = static_cast<unsigned short>(rows * cellHeight);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);
}

std::string Terminal::cursorKey(char final) const {
  // The program never asks for application cursor mode (curses keypad is
  // off), so the normal form is what xterm sends.
  return std::string("\x1b[") + final;
}

// True when at least one byte came. False means a timeout, an interrupted poll or a closed
// terminal; callers tell the last apart by master_ < 0.
bool Terminal::readOnce(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  bool got = false;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      received_ += static_cast<uint64_t>(n);
      if (keepOutput_) output_.append(buf, static_cast<size_t>(n));
      lastOutput_ = Clock::now();
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    // EIO: every writer of the terminal has gone.
    close(master_);
    master_ = -1;
    break;
  }
  return got;
}

void Terminal::pump(int ms) {
  auto started = Clock::now();
  // The time left is worked out anew after each read: with 50 ms asked and 30 gone, the next read
  // waits at most 20.
  for (int left = ms; left > 0; left = ms - msSince(started)) {
    if (!readOnce(left) && master_ < 0) return;
  }
}

bool Terminal::waitFor(const std::function<bool()>& pred, int timeoutMs) {
  auto started = Clock::now();
  for (;;) {
    if (pred()) return true;
    int left = timeoutMs - msSince(started);
    if (left <= 0) return false;
    // The wait is cut into slices of 50 ms because pred may depend on time or send keys itself,
    // not only on new output. Once the terminal has closed nothing more can change the screen, so
    // pred gets one last try.
    if (!readOnce(std::min(left, 50)) && master_ < 0) return pred();
  }
}

bool Terminal::waitForText(int column, int row, const std::string& text, int timeoutMs) {
  return waitFor([&] { return hasText(column, row, text); }, timeoutMs);
}

bool Terminal::waitQuiet(int quietMs, int timeoutMs) {
  auto started = Clock::now();
  for (;;) {
    // Silence is measured from the last output, or from start, not from this call: a program
    // already quiet for long enough returns at once.
    if (msSince(lastOutput_) >= quietMs) return true;
    int left = timeoutMs - msSince(started);
    if (left <= 0) return false;
    if (!readOnce(std::min(left, quietMs - msSince(lastOutput_))) && master_ < 0) return true;
  }
}

Cell Terminal::cell(int column, int row) const {
  VTermScreenCell c{};
  VTermPos pos{row - 1, column - 1};
  Cell out;
  // A position outside the screen gives the default cell, a blank in colour 7 on 0, rather than an
  // error.
  if (column < 1 || row < 1 || column > columns_ || row > rows_ || !vterm_screen_get_cell(screen_, pos, &c)) return out;
  out.ch = c.chars[0] ? c.chars[0] : U' ';
  out.bold = c.attrs.bold;
  out.blink = c.attrs.blink;
  out.reverse = c.attrs.reverse;
  out.underline = c.attrs.underline != 0;
  out.fg = pcColor(vt_, screen_, c.fg);
  out.bg = pcColor(vt_, screen_, c.bg);
  // Bold blue, 1, is reported as 9; the background is left alone.
  if (out.bold && out.fg < 8) out.fg += 8;
  return out;
}

std::string Terminal::text(int column, int row, int length) const {
  std::string s;
  // The text stops at the right edge and does not wrap, so hasText fails for a text that would run
  // past it.
  for (int i = 0; i < length && column + i <= columns_; ++i) appendUtf8(s, cell(column + i, row).ch);
  return s;
}

std::string Terminal::row(int r) const { return text(1, r, columns_); }

std::pair<int, int> Terminal::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col + 1, pos.row + 1};
}

std::string Terminal::dump() const {
  std::string s;
  for (int r = 1; r <= rows_; ++r) {
    std::string line = row(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    s += (r < 10 ? " " : "") + std::to_string(r) + "|" + line + "\n";
  }
  return s;
}

void Terminal::reap(bool wait) {
  if (pid_ <= 0 || status_) return;
  int st = 0;
  rusage ru{};
  // wait4 also yields the CPU times of this one child. With WNOHANG it returns 0 while the program
  // runs, and status_ stays empty.
  pid_t r = wait4(pid_, &st, wait ? 0 : WNOHANG, &ru);
  if (r != pid_) return;
  // A program ended by SIGSEGV, signal 11, gives 139.
  status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  cpuSeconds_ = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

bool Terminal::running() {
  reap(false);
  return pid_ > 0 && !status_;
}

std::optional<int> Terminal::waitExit(int timeoutMs) {
  auto started = Clock::now();
  // Output is read while waiting, since a program blocked on a full terminal would never end. Each
  // pass also reaps, through running().
  while (running()) {
    int left = timeoutMs - msSince(started);
    if (left <= 0) return std::nullopt;
    if (!readOnce(std::min(left, 20)) && master_ < 0) {
      // The terminal closed: the program ends or has ended.
      usleep(1000);
    }
  }
  // Whatever it wrote last.
  while (readOnce(20)) {
  }
  return status_;
}

size_t Terminal::utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace e2e
