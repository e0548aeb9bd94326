// A sort program: PARVOSRT or PARVDSRT, chosen by SORT_PROGRAM when built,
// and installed as INSTALLED_NAME. On a terminal it has the screen;
// otherwise it writes plain lines.
#include <string>

#include "platform/machine/command_line.h"
#include "platform/machine/standard_output.h"
#include "platform/terminal/terminal.h"
#include "sortprog/sort_program.h"

namespace {

platform::CommandLineHelp commandLineHelp(const SortProgram& program) {
  return {INSTALLED_NAME,
          std::string("Sorts ") + program.databaseFile + " in the working directory by course name.\n",
          "parvosrt(1)",
          {}};
}

}  // namespace

int main(int argc, char* argv[]) {
  const SortProgram& program = SORT_PROGRAM;
  if (std::optional<int> answered = platform::answerCommandLine(argc, argv, commandLineHelp(program))) return *answered;
  if (!platform::standardStreamsAreTerminal()) {
    LineDisplay display(platform::writeStandardOutput);
    return sortProgramMain(program, display);
  }
  return platform::runOnTerminal({program.name, [&] {
                                    ScreenDisplay display;
                                    return sortProgramMain(program, display);
                                  }});
}
