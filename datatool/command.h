#pragma once
// What the subcommands of parvella-data share: the data folder, the exit
// codes, and the one way a command ends early.
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace datatool {

// The exit codes of the command.
constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;   // check found a problem
constexpr int kExitUsage = 2;      // wrong arguments, or input the command refuses; nothing written
constexpr int kExitFileError = 3;  // a file could not be read or written
constexpr int kExitLocked = 5;     // Parvella or a sort program has the file open

// One run of the command.
struct Invocation {
  std::string dataFolder = ".";  // --data
  int exitCode = kExitClean;
};

// Ends the command: the message goes to standard error as one line
// ("parvella-data: " before it; several lines for several errors).
struct CommandFailure {
  int exitCode;
  std::string message;
};

// A subcommand adds itself to the application with its options, and a
// callback that runs it and sets invocation.exitCode or throws a
// CommandFailure. The list of them is in commands.cpp.
using AddCommand = void (*)(CLI::App& app, Invocation& invocation);

// A file of the data folder by its name.
std::string dataPath(const Invocation& invocation, const std::string& name);
// Whether a file name ends in `ending` in any letter case (".dat", ".DAT").
bool endsWithInAnyCase(std::string_view name, std::string_view ending);

int runDataCommand(int argc, char** argv);

}  // namespace datatool
