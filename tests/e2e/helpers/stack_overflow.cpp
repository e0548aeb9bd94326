// A program on the real terminal that shows a line and then runs out of
// stack: the end-to-end tests check that the terminal is given back even so.
#include "platform/screen/crt.h"
#include "platform/terminal/terminal.h"

namespace {
volatile bool stop = false;

int deeper(int n) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(n);
  if (stop) return 0;
  return deeper(n + 1) + frame[0];  // not a tail call: every level keeps its frame
}

int program() {
  crt::write("Running out of stack");
  crt::present();
  return deeper(0);
}
}  // namespace

int main() { return platform::runOnTerminal(program); }
