#pragma once
// Standard output: plain lines for a program whose output goes to a file or
// a pipe rather than to its terminal screen, and bytes written whole.
#include <cstddef>
#include <string_view>

namespace platform {

// Whether standard input and output are both a terminal, so the program can
// have the screen.
bool standardStreamsAreTerminal();
// Whether standard output alone is a terminal (bytes written there would
// land on the screen).
bool standardOutputIsTerminal();
// Text of the PC character set, as the locale shows it (UTF-8 or ASCII),
// written out at once.
void writeStandardOutput(std::string_view text);
// Writes all of s to standard output, unbuffered (safe in a signal handler).
void writeAll(const char* s, size_t n);

}  // namespace platform
