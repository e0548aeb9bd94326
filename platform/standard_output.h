#pragma once
// Standard output as plain lines, for a program whose output goes to a file
// or a pipe rather than to its terminal screen.
#include <string_view>

namespace platform {

// Whether standard input and output are both a terminal, so the program can
// have the screen.
bool standardStreamsAreTerminal();
// Text of the PC character set, as the locale shows it (UTF-8 or ASCII),
// written out at once.
void writeStandardOutput(std::string_view text);

}  // namespace platform
