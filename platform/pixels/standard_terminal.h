#pragma once
// The terminal on standard input and output, for a program that writes a
// picture there without running a text screen: its size, and what it says
// of itself when asked.
#include <optional>

#include "platform/pixels/terminal_answer.h"

namespace platform {

struct TerminalSize {
  int columns = 0, rows = 0;
  int xPixels = 0, yPixels = 0;  // 0 where the terminal does not tell
};

// None when standard output is no terminal or tells no size.
std::optional<TerminalSize> standardOutputTerminalSize();

// Asks the terminal (askTerminal) with its input switched to raw for the
// wait and back again after it; keys typed meanwhile are dropped. No
// answer, and nothing sent, when standard input or output is no terminal.
TerminalAnswer askStandardTerminal(int timeoutMs);

}  // namespace platform
