/*
 * Answers --help or --version when it is the sole argument, and otherwise matches the arguments
 * against the options listed in a CommandLineHelp. An empty result tells the caller to go on with
 * the values in given; a number is an exit status: 0 after an answer, 1 when it could not be
 * written, 2 after a usage error.
 */
#include "platform/machine/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/version.h"

namespace platform {
namespace {

bool writeWhole(std::FILE* stream, const std::string& text) {
  bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // The flush brings out errors that buffering would hide, and it runs even after a short write.
  return std::fflush(stream) == 0 && written;
}

std::string shownName(const CommandLineOption& o) { return o.argument.empty() ? o.name : o.name + " " + o.argument; }

std::string usageLine(const CommandLineHelp& help) {
  std::string usage = "Usage: " + help.name;
  for (const CommandLineOption& o : help.options) usage += " [" + shownName(o) + "]";
  return usage + " [--help | --version]\n";
}

std::string helpText(const CommandLineHelp& help) {
  size_t width = std::string_view("--version").size();
  for (const CommandLineOption& o : help.options) width = std::max(width, shownName(o).size());
  auto line = [width](const std::string& shown, const std::string& text) {
    // width is at least as long as any name shown, so the subtraction cannot wrap: with width 9,
    // --help gets 5 spaces.
    return "  " + shown + std::string(width + 2 - shown.size(), ' ') + text + "\n";
  };
  std::string options;
  for (const CommandLineOption& o : help.options) options += line(shownName(o), o.help);
  return usageLine(help) + help.description + "\n" + options + line("--help", "show this help and exit") +
         line("--version", "show the version and exit") + "\nSee " + help.manualPage + ".\n";
}

const CommandLineOption* optionNamed(const CommandLineHelp& help, std::string_view name) {
  for (const CommandLineOption& o : help.options)
    if (o.name == name) return &o;
  return nullptr;
}

// The options given, or false for anything the program does not take.
bool readOptions(int argc, const char* const argv[], const CommandLineHelp& help, CommandLineValues& given) {
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    const size_t equals = word.find('=');
    // Without an equals sign the count is npos, which takes the whole word.
    const CommandLineOption* o = optionNamed(help, word.substr(0, equals));
    // An option given twice is refused, not overridden.
    if (o == nullptr || given.contains(o->name)) return false;
    std::string value;
    if (o->argument.empty()) {
      if (equals != std::string_view::npos) return false;
    } else if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < argc) {
      // The next word is taken as the value even if it looks like an option.
      value = argv[++i];
    }
    // This catches both an option at the end with no value and one written with nothing after its
    // equals sign.
    if (!o->argument.empty() && value.empty()) return false;
    given[o->name] = value;
  }
  return true;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const argv[], const CommandLineHelp& help,
                                     CommandLineValues& given) {
  given.clear();
  if (argc <= 1) return std::nullopt;
  const std::string_view option = argc == 2 ? argv[1] : "";
  if (option == "--help") return writeWhole(stdout, helpText(help)) ? 0 : 1;
  if (option == "--version") return writeWhole(stdout, help.name + " " + kVersion + "\n") ? 0 : 1;
  if (readOptions(argc, argv, help, given)) return std::nullopt;
  // Options read before the bad one must not reach the caller.
  given.clear();
  writeWhole(stderr, usageLine(help));
  return 2;
}

std::optional<int> answerCommandLine(int argc, const char* const argv[], const CommandLineHelp& help) {
  CommandLineValues given;
  return answerCommandLine(argc, argv, help, given);
}

}  // namespace platform
