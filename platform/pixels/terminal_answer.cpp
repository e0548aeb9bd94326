#include "platform/pixels/terminal_answer.h"

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/machine/system_clock.h"

namespace platform {
namespace {

// One control sequence ESC [ params final at the start of s, or 0 when s
// holds none (yet). Sets complete when the sequence is whole.
size_t csiLength(const std::string& s, size_t at, bool& complete) {
  complete = false;
  if (at + 1 >= s.size() || s[at] != '\x1b' || s[at + 1] != '[') return 0;
  for (size_t i = at + 2; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x40 && c <= 0x7E) {
      complete = true;
      return i - at + 1;
    }
    if (c < 0x20 || c > 0x3F) return 0;  // not a sequence's parameter: keys
  }
  return s.size() - at;  // cut short: wait for the rest
}

std::vector<int> numbers(const std::string& params) {
  std::vector<int> out;
  int n = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      out.push_back(any ? n : 0);
      n = 0;
      any = false;
    }
  }
  if (any) out.push_back(n);
  return out;
}

// Takes the answers out of `in` from its start, up to a sequence not yet
// whole; what is no answer goes to typed.
void takeAnswers(std::string& in, TerminalAnswer& a, std::string& typed) {
  size_t i = 0;
  while (i < in.size()) {
    bool complete = false;
    size_t n = csiLength(in, i, complete);
    if (n == 0) {
      typed.push_back(in[i++]);
      continue;
    }
    if (!complete) break;
    std::string params = in.substr(i + 2, n - 3);
    char final = in[i + n - 1];
    if (final == 'c' && !params.empty() && params[0] == '?') {
      a.answered = true;
      for (int p : numbers(params.substr(1)))
        if (p == 4) a.sixel = true;
    } else if (final == 't' && numbers(params).size() == 3 && numbers(params)[0] == 6) {
      a.cellHeight = numbers(params)[1];
      a.cellWidth = numbers(params)[2];
    } else {
      typed.append(in, i, n);
    }
    i += n;
  }
  in.erase(0, i);
}

}  // namespace

TerminalAnswer askTerminal(const std::function<void(const std::string&)>& toTerminal, int inFd, int timeoutMs,
                           std::string& typed) {
  TerminalAnswer a;
  toTerminal("\x1b[16t\x1b[c");
  std::string in;
  SystemClock clock;
  const int64_t deadline = clock.monotonicMs() + timeoutMs;
  while (!a.answered) {
    const int64_t left = deadline - clock.monotonicMs();
    if (left <= 0) break;
    pollfd fd{inFd, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buf[256];
    const ssize_t got = ::read(inFd, buf, sizeof buf);
    if (got <= 0) break;
    in.append(buf, static_cast<size_t>(got));
    takeAnswers(in, a, typed);
  }
  typed += in;
  return a;
}

}  // namespace platform
