#include "maintenance/sort_program.h"

#include <algorithm>
#include <string>
#include <vector>

#include "coursedb/database_file.h"
#include "platform/files/program_files.h"
#include "platform/machine/machine.h"
#include "platform/screen/crt.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/windows.h"

namespace {

// The program files that may be the sort program, in the order they are
// tried.
std::vector<std::string> sortProgramFiles(const std::string& name) {
  const std::string names[] = {name + ".EXE", name + ".exe", name, lowerCaseLetters(name)};
  std::vector<std::string> folders = sortProgramPlaces().folders;
  if (folders.empty()) folders = platform::installedProgramFolders();
  std::vector<std::string> found;
  for (const std::string& folder : folders)
    for (const std::string& file : names) {
      const std::string path = folder + "/" + file;
      if (platform::isExecutableFile(path)) found.push_back(path);
    }
  return found;
}

std::string exitCodeText(int exitCode) { return "Exit code = " + std::to_string(exitCode); }

void reportMissingProgram(const std::string& name) {
  ringBell();
  crt::writeln("Sort program " + name + ".EXE not found...");
  crt::delay(1000);
}

}  // namespace

SortProgramPlaces& sortProgramPlaces() {
  static SortProgramPlaces places;
  return places;
}

// A program that failed leaves its last screen, with the exit code after it,
// for the user to read: the terminal is taken back once a key is pressed.
bool runCommandLine(const std::string& programPath) {
  const auto holdFailure = [](int exitCode) {
    platform::Console* console = platform::machine().console;
    if (exitCode != 0 && console) console->holdAfterChild(exitCodeText(exitCode));
  };
  int exitCode = 0;
  if (platform::childProcesses().run(programPath, {}, exitCode, holdFailure) != 0) return false;
  if (exitCode != 0) crt::writeln(exitCodeText(exitCode));
  return true;
}

void runSortProgram() {
  const std::string& name = activeProfile().sortProgram;
  const ColorScheme& c = screenColors();
  openWindow(1, 1, 79, 8, c.messageFrame, c.messageBackground);
  const std::vector<std::string> programs = sortProgramFiles(name);
  if (programs.empty()) {
    reportMissingProgram(name);
  } else {
    crt::write(" Sort in progress...");
    crt::present();  // on the screen before the program takes the terminal
    closeDatabaseFile();
    // A file that is no program for this machine (a copy of another
    // system's) gives way to the next one.
    const bool ran = std::ranges::any_of(programs, [](const std::string& program) { return runCommandLine(program); });
    if (!ran) {
      crt::writeln();
      reportMissingProgram(name);
    }
    reopenDatabaseFile();
  }
  closeWindow();
}
