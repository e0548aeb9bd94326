// Taking the terminal over for the program and giving it back at every end.
#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/cp437.h"
#include "platform/machine/machine.h"
#include "platform/machine/standard_output.h"
#include "platform/machine/system_clock.h"
#include "platform/terminal/curses_console.h"
#include "platform/terminal/terminal.h"

// Curses last, without its macros (they clash with ordinary names).
#define NCURSES_NOMACROS
#include <curses.h>

namespace platform {
namespace {

// Every signal whose default action ends the process gives the terminal back
// first, then ends it as that signal would. The ending signals sent from
// outside (the real-time ones as well):
constexpr int kEndSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                               SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
// The ones raised by a failing instruction or by the program itself:
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGSYS, SIGTRAP};
// A file grown to its size limit and a pipe with no reader end nothing: the
// write fails instead, and that is a run-time error like any other.
constexpr int kIgnoredSignals[] = {SIGXFSZ, SIGPIPE};

struct TerminalState {
  std::atomic<bool> active{false};  // the terminal is in the program's modes
  SCREEN* screen = nullptr;
  termios savedModes{};
  int wakePipe[2] = {-1, -1};
  // Written from a signal handler, so prepared beforehand: normal
  // attributes, cursor visible, leave the alternate screen.
  char resetSequence[256] = {};
  size_t resetLength = 0;
  std::unique_ptr<CursesConsole> console;
  std::unique_ptr<TerminalDisplay> graphics;
  SystemClock clock;
  std::string programName = "parvella";
  struct sigaction savedActions[NSIG] = {};
  bool atExitInstalled = false;
};

TerminalState& term() {
  static TerminalState s;
  return s;
}

// A terminfo string without its padding marks ($<...>).
void appendCapability(std::string& out, const char* s) {
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  for (; *s; ++s) {
    if (s[0] == '$' && s[1] == '<') {
      const char* close = std::strchr(s, '>');
      if (close) {
        s = close;
        continue;
      }
    }
    out.push_back(*s);
  }
}

const char* capability(const char* name) { return tigetstr(const_cast<char*>(name)); }

bool hasCursorAddressing() {
  const char* cup = capability("cup");
  return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}

void prepareResetSequence() {
  TerminalState& t = term();
  std::string seq;
  if (t.graphics) seq += t.graphics->resetBytes();
  const char* cup = capability("cup");
  if (cup && cup != reinterpret_cast<const char*>(-1)) appendCapability(seq, tiparm(cup, LINES - 1, 0));
  appendCapability(seq, capability("sgr0"));
  appendCapability(seq, capability("cnorm"));
  appendCapability(seq, capability("BD"));  // bracketed paste off
  appendCapability(seq, capability("rmcup"));
  if (capability("Ss") && capability("Ss") != reinterpret_cast<const char*>(-1)) seq += "\x1b[0 q";
  seq += "\r\n";
  t.resetLength = std::min(seq.size(), sizeof t.resetSequence);
  std::memcpy(t.resetSequence, seq.data(), t.resetLength);
}

// Safe inside a signal handler: only tcsetattr and write.
void restoreFromSignal() {
  TerminalState& t = term();
  if (!t.active.exchange(false)) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &t.savedModes);
  writeAll(t.resetSequence, t.resetLength);
}

void onEndingSignal(int sig) {
  restoreFromSignal();
  signal(sig, SIG_DFL);
  ::raise(sig);  // delivered with the default action once the handler returns
}

void onWindowSize(int) {
  int saved = errno;
  char b = 1;
  if (term().wakePipe[1] >= 0) (void)!::write(term().wakePipe[1], &b, 1);
  errno = saved;
}

// The signals that end the program, as a set.
sigset_t endSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// An ending signal that comes while the terminal is being put back waits
// until that is done: otherwise its handler would find the work taken and
// end the program halfway through it.
void setHandler(int sig, void (*handler)(int), int flags = 0) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_mask = endSignals();
  sa.sa_flags = flags;
  sigaction(sig, &sa, &term().savedActions[sig]);
}

// Installed before curses starts, so that it keeps its own handlers out.
void installHandlers() {
  // A crash from a stack that has run out still needs a stack for its handler.
  static char crashStack[64 * 1024];
  stack_t alt{};
  alt.ss_sp = crashStack;
  alt.ss_size = sizeof crashStack;
  bool haveAltStack = sigaltstack(&alt, nullptr) == 0;
  for (int sig : kEndSignals) setHandler(sig, onEndingSignal);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) setHandler(sig, onEndingSignal);
  for (int sig : kCrashSignals) setHandler(sig, onEndingSignal, haveAltStack ? SA_ONSTACK : 0);
  for (int sig : kIgnoredSignals) setHandler(sig, SIG_IGN);
  setHandler(SIGWINCH, onWindowSize, SA_RESTART);
}

void restoreHandlers() {
  TerminalState& t = term();
  for (int sig : kEndSignals) sigaction(sig, &t.savedActions[sig], nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaction(sig, &t.savedActions[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &t.savedActions[sig], nullptr);
  for (int sig : kIgnoredSignals) sigaction(sig, &t.savedActions[sig], nullptr);
  sigaction(SIGWINCH, &t.savedActions[SIGWINCH], nullptr);
}

// Raw 8-bit input with no translation: CR stays 13, Ctrl-C, Ctrl-S and
// Ctrl-Q reach the program as keys.
void setInputModes() {
  termios m{};
  if (tcgetattr(STDIN_FILENO, &m) != 0) return;
  m.c_iflag &= ~(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | BRKINT | PARMRK);
  m.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  m.c_cflag |= CS8;
  m.c_cc[VMIN] = 1;
  m.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &m);
  def_prog_mode();
}

// A display for graphics where the program asks for one.
void installGraphics(MakeTerminalDisplay make) {
  TerminalState& t = term();
  if (!make) return;
  CursesConsole* console = t.console.get();
  t.graphics = make(
      [console](const char* bytes, size_t n) {
        if (console) console->typed(bytes, n);
      },
      [console] {
        if (console) console->screenOverwritten();
      });
  if (console) console->onResize([graphics = t.graphics.get()] { return graphics->redraw(); });
  machine().graphics = t.graphics.get();
  prepareResetSequence();
}

bool start() {
  TerminalState& t = term();
  std::setlocale(LC_ALL, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s needs a terminal.\n", t.programName.c_str());
    return false;
  }
  tcgetattr(STDIN_FILENO, &t.savedModes);
  if (pipe2(t.wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) t.wakePipe[0] = t.wakePipe[1] = -1;
  installHandlers();

  ColorCapability capability = ColorCapability::Color;
  t.screen = newterm(nullptr, stdout, stdin);
  if (t.screen == nullptr) {
    // No description of this terminal: a plain one, colours unknown.
    capability = ColorCapability::Unknown;
    t.screen = newterm(const_cast<char*>("vt100"), stdout, stdin);
  }
  if (t.screen == nullptr) {
    restoreHandlers();
    std::fprintf(stderr, "%s cannot use this terminal (set TERM).\n", t.programName.c_str());
    return false;
  }
  if (!hasCursorAddressing()) {
    // A terminal that cannot place the cursor (TERM=dumb) would show a
    // blank screen while the keys act blind.
    endwin();
    delscreen(t.screen);
    t.screen = nullptr;
    restoreHandlers();
    const char* name = std::getenv("TERM");
    std::fprintf(stderr, "%s needs a terminal that can place the cursor (TERM=%s cannot; set TERM).\n",
                 t.programName.c_str(), name ? name : "");
    return false;
  }
  t.active = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  typeahead(-1);  // curses must never read the keyboard itself
  setInputModes();
  if (capability == ColorCapability::Color && !has_colors()) capability = ColorCapability::Monochrome;
  prepareResetSequence();
  t.console = std::make_unique<CursesConsole>(utf8, capability, t.wakePipe[0], t.clock);
  installMachine(Services{.console = t.console.get(), .clock = &t.clock}, 3);
  return true;
}

// Puts the terminal back; curses is left for good.
void leaveCurses() {
  TerminalState& t = term();
  // An ending signal now would find the terminal's restore taken and end the
  // program before it is done: it waits, and comes after the restore.
  sigset_t block = endSignals(), old;
  sigprocmask(SIG_BLOCK, &block, &old);
  if (t.active.exchange(false)) {
    endwin();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &t.savedModes);
    if (t.console) t.console->leaveModes();
    restoreHandlers();
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void putCapability(const char* s) {
  if (s && s != reinterpret_cast<const char*>(-1)) putp(s);
}

// ESC sequences for a page attribute's colours from the terminal's
// description: the PC colour numbers in curses' numbering, the bright ones
// as the colours above 7 or, with eight colours, in bold.
std::string colorCapabilities(uint8_t attr) {
  constexpr int kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  std::string out;
  appendCapability(out, capability("sgr0"));
  const bool sixteen = tigetnum(const_cast<char*>("colors")) >= 16;
  if (fg & 8 && !sixteen) appendCapability(out, capability("bold"));
  if (const char* setaf = capability("setaf"); setaf && setaf != reinterpret_cast<const char*>(-1))
    appendCapability(out, tiparm(setaf, kCursesColor[fg & 7] + (sixteen ? (fg & 8) : 0)));
  if (const char* setab = capability("setab"); setab && setab != reinterpret_cast<const char*>(-1))
    appendCapability(out, tiparm(setab, kCursesColor[bg]));
  return out;
}

// Cells first..last of a page row in their page colours where the terminal
// shows colours, then its own colours again.
void putPageText(const VideoPage& page, int row, int first, int last, bool utf8, bool colored) {
  std::string out;
  int attr = -1;
  for (int col = first; col <= last; ++col) {
    const uint8_t c = page.charAt(col, row);
    if (colored && page.attrAt(col, row) != attr) {
      attr = page.attrAt(col, row);
      out += colorCapabilities(static_cast<uint8_t>(attr));
    }
    out += cp437::toTerminalText(std::string(1, c == 0 ? ' ' : static_cast<char>(c)), utf8);
  }
  if (colored) appendCapability(out, capability("sgr0"));
  std::fputs(out.c_str(), stdout);
}

// The final page on the normal screen, the cursor where the page has it, so
// the shell's prompt comes where the program left it.
void leavePage(const VideoPage& page, bool colored) {
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* cup = capability("cup");
  bool addressable = cup && cup != reinterpret_cast<const char*>(-1);
  std::fflush(stdout);
  if (addressable) putCapability(capability("clear"));
  for (int row = 0; row < VideoPage::kRows; ++row) {
    int first = -1, last = -1;
    for (int col = 0; col < VideoPage::kColumns; ++col) {
      uint8_t c = page.charAt(col, row);
      if (c != ' ' && c != 0 && c != 255) {
        if (first < 0) first = col;
        last = col;
      }
    }
    if (first < 0) continue;
    std::string text;
    for (int col = first; col <= last; ++col) {
      uint8_t c = page.charAt(col, row);
      text.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    if (addressable) {
      putp(tiparm(cup, row, first));
      putPageText(page, row, first, last, utf8, colored);
    } else {
      std::fputs((std::string(static_cast<size_t>(first), ' ') + cp437::toTerminalText(text, utf8) + "\n").c_str(),
                 stdout);
    }
  }
  if (addressable) {
    putp(tiparm(cup, page.cursorRow, page.cursorColumn));
    // A cursor right after text on its row (a message on the bottom row)
    // would put the shell's prompt on the end of it: start a new line.
    bool textBefore = false;
    for (int col = 0; col < page.cursorColumn && col < VideoPage::kColumns; ++col) {
      uint8_t c = page.charAt(col, page.cursorRow);
      if (c != ' ' && c != 0 && c != 255) textBefore = true;
    }
    if (textBefore) std::fputs("\r\n", stdout);
  }
  std::fflush(stdout);
}

void finishNormally() {
  if (!term().active) return;
  const bool colored = term().console && term().console->colors() == ColorCapability::Color;
  leaveCurses();
  leavePage(machine().page, colored);
}

void atExit() { finishNormally(); }

// The console of a run with no terminal: nothing is shown while it runs and
// no key ever comes.
class NoTerminalConsole final : public Console {
 public:
  void present(const VideoPage&) override {}
  bool waitInput(int timeoutMs) override {
    if (timeoutMs < 0) throw std::runtime_error("no keyboard: standard input or output is not a terminal");
    return false;
  }
  int takeKey() override { return -1; }
  void sleep(int) override {}
  void bell() override {}
  void tone(int) override {}
  ColorCapability colors() override { return ColorCapability::Unknown; }
};

// Runs the program with no terminal, then prints what it wrote on the text
// screen, line by line, up to the cursor's line.
int runWithoutTerminal(const TerminalProgram& program) {
  std::setlocale(LC_ALL, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  NoTerminalConsole console;
  SystemClock clock;
  installMachine(Services{.console = &console, .clock = &clock}, 3);
  installGraphics(program.graphics);
  int code = 0;
  try {
    code = program.program();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", term().programName.c_str(), e.what());
    return 255;
  }
  const VideoPage& page = machine().page;
  int lastRow = page.cursorRow - 1;
  for (int row = 0; row < VideoPage::kRows; ++row)
    for (int col = 0; col < VideoPage::kColumns; ++col)
      if (page.charAt(col, row) != ' ' && page.charAt(col, row) != 0) lastRow = std::max(lastRow, row);
  for (int row = 0; row <= lastRow; ++row) {
    std::string text;
    for (int col = 0; col < VideoPage::kColumns; ++col) {
      uint8_t c = page.charAt(col, row);
      text.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    std::fputs((cp437::toTerminalText(text, utf8) + "\n").c_str(), stdout);
  }
  std::fflush(stdout);
  return code;
}

}  // namespace

int runOnTerminal(const TerminalProgram& program) {
  TerminalState& t = term();
  t.programName = program.name;
  if (program.graphics && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) return runWithoutTerminal(program);
  if (!start()) return 1;
  installGraphics(program.graphics);
  if (!t.atExitInstalled) {
    std::atexit(atExit);  // a program that calls exit() still gives the terminal back
    t.atExitInstalled = true;
  }
  int code = 0;
  try {
    code = program.program();
  } catch (const std::exception& e) {
    leaveCurses();
    std::fprintf(stderr, "%s: %s\n", t.programName.c_str(), e.what());
    return 255;
  } catch (...) {
    leaveCurses();
    std::fprintf(stderr, "%s: unexpected failure\n", t.programName.c_str());
    return 255;
  }
  finishNormally();
  return code;
}

int runOnTerminal(int (*program)()) { return runOnTerminal(TerminalProgram{.program = program}); }

}  // namespace platform
