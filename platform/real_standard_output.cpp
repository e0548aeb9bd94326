/*
 * Checks both standard streams for a terminal, and writes converted text through stdio.
 */
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/standard_output.h"

namespace platform {

bool standardStreamsAreTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void writeStandardOutput(std::string_view text) {
  static const bool utf8 = [] {
    // A program starts in the plain C locale, so nl_langinfo needs this first; it runs once, at
    // the first write.
    std::setlocale(LC_ALL, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }();
  const std::string shown = cp437::toTerminalText(text, utf8);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fflush(stdout);
}

}  // namespace platform
