#pragma once
// The command line of an interactive program: "--help" and "--version",
// the options the program takes, and nothing else.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// An option the program takes besides --help and --version, as
// "--NAME VALUE" or "--NAME=VALUE" when it has an argument, "--NAME" alone
// when it has none.
struct CommandLineOption {
  std::string name;      // "--data"
  std::string argument;  // the value's name in the help, "DIR"; empty for an option without one
  std::string help;      // its line in --help
};

struct CommandLineHelp {
  std::string name;         // the program's name, as installed
  std::string description;  // lines printed by --help after the usage line
  std::string manualPage;   // named at the end of --help, as "parvella(1)"
  std::vector<CommandLineOption> options;
};

// The options given, by name: the value, or "" for an option without one.
using CommandLineValues = std::map<std::string, std::string>;

// With no argument, or only options the program takes (each once, a value
// not empty), nothing: the program runs, with `given` filled in. "--help"
// alone prints the usage line, the description, the options and the manual
// page, "--version" alone the name and the version, both on standard
// output, and gives exit code 0 (1 when standard output cannot be written).
// Anything else prints the usage line on standard error and gives exit
// code 2.
std::optional<int> answerCommandLine(int argc, const char* const argv[], const CommandLineHelp& help,
                                     CommandLineValues& given);
// The same for a program that takes no option.
std::optional<int> answerCommandLine(int argc, const char* const argv[], const CommandLineHelp& help);

}  // namespace platform
