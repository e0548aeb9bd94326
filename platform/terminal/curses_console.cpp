#include "platform/terminal/curses_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/machine/standard_output.h"

// Curses last, without its macros (they clash with ordinary names).
#define NCURSES_NOMACROS
#include <curses.h>

namespace platform {
namespace {

// Silence after an Esc byte that makes it the Esc key rather than the start
// of a sequence.
constexpr int kEscapeMs = 50;
constexpr int kCells = VideoPage::kColumns * VideoPage::kRows;

// The PC palette's colour numbers 0..7 in curses' numbering.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool hasCapability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s != nullptr && s != reinterpret_cast<char*>(-1);
}

}  // namespace

CursesConsole::CursesConsole(bool utf8, ColorCapability capability, int wakeFd, Clock& clock)
    : utf8_(utf8), capability_(capability), wakeFd_(wakeFd), clock_(clock), decoder_(utf8) {
  cursorStyles_ = hasCapability("Ss");
  setUpColors();
  setBracketedPaste(true);
}

void CursesConsole::setUpColors() {
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    // One pair per attribute: 1 + background * 16 + foreground, all colours
    // explicit, so the terminal's own default colours never show.
    palette_ = Palette::Sixteen;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(kCursesColor[fg & 7] + (fg & 8)),
                  kCursesColor[bg]);
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    // Eight colours; the bright foregrounds through bold. Pair 0 cannot be
    // set, so pairs are numbered for light grey on black to be pair 0.
    palette_ = Palette::Eight;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg) {
        short pair = static_cast<short>((bg * 8 + fg) ^ 7);
        if (pair != 0) init_pair(pair, kCursesColor[fg], kCursesColor[bg]);
      }
  }
}

void CursesConsole::drawCell(int column, int row, uint8_t ch, uint8_t attr) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  attr_t attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
  short pair = 0;
  bool invisible = false;
  switch (palette_) {
    case Palette::Sixteen: pair = static_cast<short>(1 + bg * 16 + fg); break;
    case Palette::Eight:
      pair = static_cast<short>((bg * 8 + (fg & 7)) ^ 7);
      if (fg & 8) attrs |= A_BOLD;
      break;
    case Palette::Mono:
      // Three backgrounds a terminal without colours can tell apart: black
      // as plain text; blue, the windows' and input areas' own, underlined,
      // as the monochrome adapter showed blue; every lighter one (the
      // highlight bar, the function-key window) in reverse video and bold.
      if (bg == 1) attrs |= A_UNDERLINE;
      else if (bg != 0) attrs |= A_REVERSE | A_BOLD;
      if (fg & 8) attrs |= A_BOLD;
      invisible = (fg == bg);  // black on black, a frame of the background's colour
      break;
  }
  wchar_t glyph[2] = {invisible ? L' '
                      : utf8_   ? static_cast<wchar_t>(cp437::toUnicode(ch))
                                : static_cast<wchar_t>(cp437::toAscii(ch)),
                      L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, attrs, pair, nullptr);
  mvadd_wch(row, column, &cell);  // the bottom-right cell reports ERR but is drawn
}

void CursesConsole::present(const VideoPage& page) {
  if (&page != &last_) last_ = page;
  haveLast_ = true;
  if (tooSmall()) {
    drawNotice();
    return;
  }
  if (noticeShown_) {
    erase();
    noticeShown_ = false;
    shownValid_ = false;
  }
  for (int i = 0; i < kCells; ++i) {
    uint8_t ch = page.bytes[2 * i], attr = page.bytes[2 * i + 1];
    if (shownValid_ && shown_[2 * i] == ch && shown_[2 * i + 1] == attr) continue;
    drawCell(i % VideoPage::kColumns, i / VideoPage::kColumns, ch, attr);
    shown_[2 * i] = ch;
    shown_[2 * i + 1] = attr;
  }
  shownValid_ = true;
  placeCursor(page);
}

void CursesConsole::placeCursor(const VideoPage& page) {
  bool visible = page.cursorVisible();
  bool tall = page.cursorStart <= 2;
  int visibility = !visible ? 0 : (tall && !cursorStyles_) ? 2 : 1;
  if (visibility != cursorVisibility_) {
    // Not every terminal can hide or change its cursor; ERR is no harm.
    curs_set(visibility);
    cursorVisibility_ = visibility;
    cursorStyle_ = -1;  // cnorm and cvvis may have reset the style
  }
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) move(page.cursorRow, page.cursorColumn);
  refresh();
  if (visible && cursorStyles_) {
    int style = tall ? 2 : 4;  // steady block, steady underline
    if (style != cursorStyle_) {
      char seq[8] = {'\x1b', '[', static_cast<char>('0' + style), ' ', 'q'};
      writeAll(seq, 5);
      cursorStyle_ = style;
    }
  }
}

namespace {

// The words of the text in lines of at most width columns; a word longer
// than a line is cut.
std::vector<std::string> wrapped(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    for (; word.size() > width; word.erase(0, width)) lines.push_back(word.substr(0, width));
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool CursesConsole::tooSmall() const { return LINES < VideoPage::kRows || COLS < VideoPage::kColumns; }

void CursesConsole::drawNotice() {
  if (!noticeShown_ || shownValid_) {
    erase();
    // Wrapped to the terminal's width and centred, however small it is.
    const std::vector<std::string> lines =
        wrapped("Please enlarge the terminal to 80 x 25", static_cast<size_t>(std::max(COLS, 1)));
    const int count = static_cast<int>(lines.size());
    const int top = std::max(0, (LINES - count) / 2);
    for (int i = 0; i < count && top + i < LINES; ++i) {
      const int len = static_cast<int>(lines[static_cast<size_t>(i)].size());
      const int col = std::max(0, (COLS - len) / 2);
      mvaddnstr(top + i, col, lines[static_cast<size_t>(i)].c_str(), COLS - col);
    }
    noticeShown_ = true;
    shownValid_ = false;
  }
  curs_set(0);
  cursorVisibility_ = 0;
  refresh();
}

void CursesConsole::resized() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
  clearok(curscr, TRUE);
  shownValid_ = false;
  noticeShown_ = false;
  if (redrawOther_ && redrawOther_()) return;
  if (haveLast_) present(last_);
}

// Keys wait in the decoder, at most as many as the keyboard's buffer holds,
// counted as they are decoded from what the terminal sent: of bytes that
// arrive together (a burst of typing, a paste the terminal does not mark)
// the keys beyond that are dropped, with the keyboard's bell once for the
// run. Keys typed one after another are each read before the next comes.
void CursesConsole::feedUnread() {
  for (char byte : unread_) decoder_.feed(static_cast<uint8_t>(byte));
  unread_.clear();
  while (decoder_.takeOverflowBell()) beep();
}

void CursesConsole::readInput(int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  int n = poll(fds, wakeFd_ >= 0 ? 2 : 1, timeoutMs);
  if (n > 0 && (fds[1].revents & POLLIN)) {
    char buf[64];
    bool resize = false;
    while (::read(wakeFd_, buf, sizeof buf) > 0) resize = true;
    if (resize) resized();
  }
  if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[512];
    ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got > 0) {
      unread_.append(buf, static_cast<size_t>(got));
      lastByteMs_ = clock_.monotonicMs();
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has gone: end as on a hang-up.
      endwin();
      _exit(128 + SIGHUP);
    }
  }
  feedUnread();
  if (unread_.empty() && decoder_.pending() && clock_.monotonicMs() - lastByteMs_ >= kEscapeMs) decoder_.timeout();
  // Keys typed while only the notice shows would act on a screen the user
  // cannot see: they are dropped.
  if (noticeShown_)
    while (decoder_.hasKey())
      if (!decoder_.takePaste()) decoder_.take();
}

bool CursesConsole::waitInput(int timeoutMs) {
  feedUnread();
  if (decoder_.hasKey()) return true;
  int64_t deadline = clock_.monotonicMs() + std::max(timeoutMs, 0);
  for (;;) {
    int64_t now = clock_.monotonicMs();
    int64_t wait = timeoutMs < 0 ? -1 : std::max<int64_t>(0, deadline - now);
    if (decoder_.pending()) {
      int64_t escapeLeft = std::max<int64_t>(0, lastByteMs_ + kEscapeMs - now);
      wait = wait < 0 ? escapeLeft : std::min(wait, escapeLeft);
    }
    readInput(static_cast<int>(wait));
    if (decoder_.hasKey()) return true;
    if (timeoutMs >= 0 && clock_.monotonicMs() >= deadline) return false;
  }
}

void CursesConsole::sleep(int ms) {
  feedUnread();
  int64_t deadline = clock_.monotonicMs() + ms;
  for (int64_t now = clock_.monotonicMs(); now < deadline; now = clock_.monotonicMs()) {
    int64_t wait = deadline - now;
    if (decoder_.pending()) wait = std::min(wait, std::max<int64_t>(0, lastByteMs_ + kEscapeMs - now));
    readInput(static_cast<int>(wait));
  }
}

void CursesConsole::bell() { beep(); }

// The speaker has no counterpart on a terminal: a tone shows as the visible
// flash, so it stays distinct from the bell.
void CursesConsole::tone(int hz) {
  if (hz > 0) flash();
}

void CursesConsole::resetCursorShape() {
  if (cursorStyles_ && cursorStyle_ >= 0) writeAll("\x1b[0 q", 5);
  cursorStyle_ = -1;
}

// A paste comes marked, as one text, where the terminal can do that.
void CursesConsole::setBracketedPaste(bool on) {
  const char* s = tigetstr(const_cast<char*>(on ? "BE" : "BD"));
  if (s != nullptr && s != reinterpret_cast<char*>(-1)) writeAll(s, std::strlen(s));
}

void CursesConsole::leaveModes() {
  resetCursorShape();
  setBracketedPaste(false);
}

void CursesConsole::suspend() {
  def_prog_mode();
  endwin();
  leaveModes();
}

namespace {

// Waits for bytes from the keyboard and takes them, with those that follow
// within the time of one key's sequence; returns at once when the terminal
// has gone (the next read of the console ends the program then).
void takeOneKeyFromTerminal() {
  for (int timeoutMs = -1;; timeoutMs = kEscapeMs) {
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    const int n = poll(&fd, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    char buf[256];
    const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
  }
}

}  // namespace

// The terminal is as the child left it, in the shell's modes: the key is
// read raw and unechoed, and the modes put back after it.
void CursesConsole::holdAfterChild(const std::string& line) {
  termios shellModes{};
  const bool haveModes = tcgetattr(STDIN_FILENO, &shellModes) == 0;
  if (haveModes) {
    termios keyModes = shellModes;
    keyModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    keyModes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    keyModes.c_cc[VMIN] = 1;
    keyModes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &keyModes);
  }
  tcflush(STDIN_FILENO, TCIFLUSH);  // typed before the line showed
  const std::string text = "\r" + line;
  writeAll(text.data(), text.size());
  takeOneKeyFromTerminal();
  if (haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
}

void CursesConsole::screenOverwritten() {
  clearok(curscr, TRUE);
  shownValid_ = false;
  cursorVisibility_ = -1;
  cursorStyle_ = -1;
}

void CursesConsole::resume() {
  setBracketedPaste(true);
  reset_prog_mode();
  clearok(curscr, TRUE);
  shownValid_ = false;
  cursorVisibility_ = -1;
  if (haveLast_) present(last_);
}

}  // namespace platform
