/*
 * Asks the kernel for the window size of standard output; a failed query or a zero side gives 80 x
 * 24 with the pixels unknown.
 */
#include "platform/terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

std::optional<TerminalSize> standardOutputTerminalSize() {
  if (!::isatty(STDOUT_FILENO)) return std::nullopt;
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return TerminalSize{80, 24, 0, 0};
  return TerminalSize{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

}  // namespace platform
