#include "platform/machine/command_line.h"
#include "platform/pixels/terminal_pixel_display.h"
#include "platform/terminal/terminal.h"
#include "shell/main_state.h"
#include "shell/modules.h"
#include "toolkit/viewer.h"

namespace {

const platform::CommandLineHelp kHelp{"parvella",
                                      "Course overviews and costs, a golf course directory and a personal handicap\n"
                                      "calculator on an 80 x 25 text screen, driven from the keyboard. Run it with\n"
                                      "no argument, in the folder that holds (or is to hold) its data files.\n",
                                      "parvella(1)"};

}  // namespace

int main(int argc, char* argv[]) {
  if (std::optional<int> answered = platform::answerCommandLine(argc, argv, kHelp)) return *answered;
  registerModules();
  useInstalledDataFolders();
  return platform::runOnTerminal({.program = parvellaMain, .graphics = platform::makeTerminalPixelDisplay});
}
