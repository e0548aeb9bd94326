/*
 * Reads the size of the terminal on standard output, and puts its input in raw mode just long
 * enough to question it.
 */
#include "platform/pixels/standard_terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform {

std::optional<TerminalSize> standardOutputTerminalSize() {
  winsize ws{};
  if (!::isatty(STDOUT_FILENO) || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return std::nullopt;
  return TerminalSize{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

TerminalAnswer askStandardTerminal(int timeoutMs) {
  termios saved{};
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO) || ::tcgetattr(STDIN_FILENO, &saved) != 0) return {};
  termios raw = saved;
  // The answer ends without a newline, so line mode would hold it back, and echo would print it.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With both at 0 a read returns at once; the waiting is left to askTerminal's poll.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return {};
  // The query bypasses stdio, so buffered text has to go out first.
  std::fflush(stdout);
  const auto toTerminal = [](const std::string& s) {
    for (size_t done = 0; done < s.size();) {
      const ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  };
  std::string typed;
  const TerminalAnswer a = askTerminal(toTerminal, STDIN_FILENO, timeoutMs, typed);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return a;
}

}  // namespace platform
