// The terminal's answers read from what it sends back: the device
// attributes with or without sixels, the cell size, keys typed meanwhile,
// and no answer at all.
#include "platform/pixels/terminal_answer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

struct Asked {
  platform::TerminalAnswer answer;
  std::string sent, typed;
};

// The terminal's side written into a pipe before it is read.
Asked ask(const std::string& terminalSends, int timeoutMs = 200) {
  int fds[2];
  EXPECT_EQ(0, pipe(fds));
  EXPECT_EQ(static_cast<ssize_t>(terminalSends.size()), write(fds[1], terminalSends.data(), terminalSends.size()));
  Asked a;
  a.answer = platform::askTerminal([&](const std::string& s) { a.sent += s; }, fds[0], timeoutMs, a.typed);
  close(fds[0]);
  close(fds[1]);
  return a;
}

TEST(TerminalAnswer, AnswersOfTerminalsWithAndWithoutSixels) {
  struct Case {
    const char* name;
    std::string sends;
    bool answered, sixel;
    int cellWidth, cellHeight;
    std::string typed;
  } cases[] = {
      {"vt340 with its cell size", "\x1b[6;20;10t\x1b[?63;1;2;4;6c", true, true, 10, 20, ""},
      {"xterm without sixels", "\x1b[?64;1;2;6;9;15;22c", true, false, 0, 0, ""},
      {"keys typed before the answer", "ab\x1b[A\x1b[?62;4c", true, true, 0, 0, "ab\x1b[A"},
      {"no answer", "", false, false, 0, 0, ""},
      {"an answer cut short", "\x1b[?62;", false, false, 0, 0, "\x1b[?62;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Asked a = ask(c.sends, 50);
    EXPECT_EQ("\x1b[16t\x1b[c", a.sent);
    EXPECT_EQ(c.answered, a.answer.answered);
    EXPECT_EQ(c.sixel, a.answer.sixel);
    EXPECT_EQ(c.cellWidth, a.answer.cellWidth);
    EXPECT_EQ(c.cellHeight, a.answer.cellHeight);
    EXPECT_EQ(c.typed, a.typed);
  }
}

}  // namespace
