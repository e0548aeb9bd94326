/*
 * Takes the program from its command line to a running parvellaMain, in a window or on the
 * terminal. The command line and data folder steps can end the process early: each hands back an
 * optional<int>, where a value is the exit code and an empty one means carry on. The folder is
 * settled before anything is drawn, so a refusal is still plain text on stderr.
 */
#include <iostream>
#include <optional>
#include <string>

#include "platform/core/run_time_error.h"
#include "platform/files/data_folder.h"
#include "platform/machine/command_line.h"
#include "platform/pixels/terminal_pixel_display.h"
#include "platform/terminal/terminal.h"
#include "platform/window/window.h"
#include "shell/main_state.h"
#include "shell/modules.h"
#include "toolkit/viewer.h"

namespace {

const platform::CommandLineHelp kHelp{"parvella",
                                      "Course overviews and costs, a golf course directory and a personal handicap\n"
                                      "calculator on an 80 x 25 text screen, driven from the keyboard. Its files are\n"
                                      "kept in the data folder: the one --data names, else $PARVELLA_DATA, else the\n"
                                      "working directory.\n"
                                      "PARVELLA_GRAPHICS=vga draws the title screen as kitty images or sixels,\n"
                                      "PARVELLA_GRAPHICS=cga in character cells; unset, the terminal's answer\n"
                                      "chooses.\n",
                                      "parvella(1)",
                                      {{"--data", "DIR", "keep the data files in DIR"},
                                       {"--window", "", "run in a window of its own instead of the terminal"}}};

// Exit code of a start refused before the title screen: the data folder
// cannot be used.
constexpr int kExitDataFolder = 1;

int refuseDataFolder(const std::string& folder, const std::string& why) {
  std::cerr << "parvella cannot keep its files in " << folder << " (" << why
            << "); name a folder it may write with --data DIR or PARVELLA_DATA.\n";
  return kExitDataFolder;
}

// Enters the data folder and makes sure files can be made there, before
// anything is shown: the colour dialog of a first start could not save.
std::optional<int> enterDataFolder(const platform::CommandLineValues& given) {
  auto named = given.find("--data");
  // With --data DIR the choice receives DIR; without it, nullopt, which leaves the environment
  // variable and then the working directory to decide.
  const std::string folder =
      platform::chooseDataFolder(named == given.end() ? std::nullopt : std::optional<std::string>(named->second));
  if (int code = platform::enterDataFolder(folder))
    return refuseDataFolder(folder, platform::errorMessage(static_cast<uint16_t>(code)));
  // Asked for after the move, so the refusal below can name the folder really reached; an empty
  // answer falls back to the name as chosen.
  const std::string entered = platform::workingFolder();
  if (int code = platform::checkDataFolderWritable())
    return refuseDataFolder(entered.empty() ? folder : entered, platform::errorMessage(static_cast<uint16_t>(code)));
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  platform::CommandLineValues given;
  if (std::optional<int> answered = platform::answerCommandLine(argc, argv, kHelp, given)) return *answered;
  // The menu skips a module whose entry is still null, so the entries are filled before either run
  // below starts parvellaMain.
  registerModules();
  useInstalledDataFolders();
  if (std::optional<int> refused = enterDataFolder(given)) return *refused;
  // Only the terminal run names a display for graphics; the window run leaves that field at its
  // default.
  if (given.contains("--window")) return platform::runInWindow({.program = parvellaMain});
  return platform::runOnTerminal({.program = parvellaMain, .graphics = platform::makeTerminalPixelDisplay});
}
