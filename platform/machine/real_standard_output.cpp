/*
 * Tells whether the standard streams are terminals and writes to standard output, either as
 * converted text through stdio or as raw bytes past its buffer.
 */
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/core/cp437.h"
#include "platform/machine/standard_output.h"

namespace platform {

bool standardStreamsAreTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

void writeStandardOutput(std::string_view text) {
  // The locale is set and its character set asked once, at the first call.
  static const bool utf8 = [] {
    std::setlocale(LC_ALL, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }();
  const std::string shown = cp437::toTerminalText(text, utf8);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fflush(stdout);
}

void writeAll(const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(STDOUT_FILENO, s, n);
    if (w < 0 && errno == EINTR) continue;
    // Gives up silently on an error; a short write goes round again with the rest.
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace platform
