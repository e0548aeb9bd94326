// A sort program: PARVOSRT or PARVDSRT, chosen by SORT_PROGRAM when built.
// On a terminal it has the screen; otherwise it writes plain lines.
#include "platform/standard_output.h"
#include "platform/terminal.h"
#include "sortprog/sort_program.h"

int main() {
  const SortProgram& program = SORT_PROGRAM;
  if (!platform::standardStreamsAreTerminal()) {
    LineDisplay display(platform::writeStandardOutput);
    return sortProgramMain(program, display);
  }
  return platform::runOnTerminal({program.name, [&] {
                                    ScreenDisplay display;
                                    return sortProgramMain(program, display);
                                  }});
}
