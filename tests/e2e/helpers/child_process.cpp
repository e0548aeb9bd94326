// A program on the real terminal that runs a child process: it shows
// "PARENT PAGE", runs a shell that prints "CHILD RUNNING", reads a line and
// ends with exit code 5, then shows what the run gave and ends at a key.
#include <string>

#include "platform/machine/machine.h"
#include "platform/screen/crt.h"
#include "platform/terminal/terminal.h"

namespace {

int program() {
  crt::write("PARENT PAGE");
  crt::present();
  int status = -1;
  int err = platform::childProcesses().run("/bin/sh", {"-c", "printf 'CHILD RUNNING'; read line; exit 5"}, status);
  crt::gotoXY(1, 2);
  crt::write("status " + std::to_string(status) + " error " + std::to_string(err));
  crt::readKey();
  return 0;
}

}  // namespace

int main() {
  return platform::runOnTerminal(platform::TerminalProgram{.name = "child_process_helper", .program = program});
}
