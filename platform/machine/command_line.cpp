#include "platform/machine/command_line.h"

#include <cstdio>
#include <string_view>

#include "platform/version.h"

namespace platform {
namespace {

bool writeWhole(std::FILE* stream, const std::string& text) {
  bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

std::string helpText(const std::string& usage, const CommandLineHelp& help) {
  return usage + help.description +
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "See " +
         help.manualPage + ".\n";
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const argv[], const CommandLineHelp& help) {
  if (argc <= 1) return std::nullopt;
  const std::string usage = "Usage: " + help.name + " [--help | --version]\n";
  const std::string_view option = argc == 2 ? argv[1] : "";
  if (option == "--help") return writeWhole(stdout, helpText(usage, help)) ? 0 : 1;
  if (option == "--version") return writeWhole(stdout, help.name + " " + kVersion + "\n") ? 0 : 1;
  writeWhole(stderr, usage);
  return 2;
}

}  // namespace platform
