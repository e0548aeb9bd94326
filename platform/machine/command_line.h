#pragma once
// The command line of a program that runs with no argument: it answers
// "--help" and "--version" and refuses anything else.
#include <optional>
#include <string>

namespace platform {

struct CommandLineHelp {
  std::string name;         // the program's name, as installed
  std::string description;  // lines printed by --help after the usage line
  std::string manualPage;   // named at the end of --help, as "parvella(1)"
};

// With no argument, nothing: the program runs as usual. "--help" alone
// prints the usage line, the description, the two options and the manual
// page, "--version" alone the name and the version, both on standard output, and gives exit code 0 (1 when
// standard output cannot be written). Anything else prints the usage line
// on standard error and gives exit code 2.
std::optional<int> answerCommandLine(int argc, const char* const argv[], const CommandLineHelp& help);

}  // namespace platform
