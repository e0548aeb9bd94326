#pragma once
// The size of the terminal on standard output, for a program that writes a
// picture there without running a text screen.
#include <optional>

namespace platform {

struct TerminalSize {
  int columns = 0, rows = 0;
  int xPixels = 0, yPixels = 0;  // 0 where the terminal does not tell
};

// None when standard output is no terminal.
std::optional<TerminalSize> standardOutputTerminalSize();

}  // namespace platform
