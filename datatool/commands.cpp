#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <iostream>

#include "datatool/command.h"
#include "platform/core/run_time_error.h"
#include "platform/version.h"

namespace datatool {

void addExportCommand(CLI::App& app, Invocation& invocation);
void addImportCommand(CLI::App& app, Invocation& invocation);
void addCheckCommand(CLI::App& app, Invocation& invocation);
void addDemoCommand(CLI::App& app, Invocation& invocation);
void addHandicapCommand(CLI::App& app, Invocation& invocation);
void addTrendCommand(CLI::App& app, Invocation& invocation);
// The printed pages.
void addScorecardCommand(CLI::App& app, Invocation& invocation);
void addCardCommand(CLI::App& app, Invocation& invocation);
// The site of the folder.
void addSiteCommand(CLI::App& app, Invocation& invocation);

namespace {

// Every subcommand, in the order the help lists them.
constexpr AddCommand kCommands[] = {
    addExportCommand,
    addImportCommand,
    addCheckCommand,
    addDemoCommand,
    addHandicapCommand,
    addTrendCommand,
    // The printed pages.
    addScorecardCommand,
    addCardCommand,
    // The site of the folder.
    addSiteCommand,
};

// A text without a line end is returned whole, since find then gives npos.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

int fail(int code, const std::string& message) {
  std::cerr << "parvella-data: " << message << "\n";
  return code;
}

// The first word before the subcommand that names nothing the command
// knows, said in words; empty when there is none. CLI11 would say only that
// a subcommand is required.
std::string misnamed(CLI::App& app, int argc, char** argv) {
  std::string known;
  for (CLI::App* sub : app.get_subcommands({})) known += (known.empty() ? "" : ", ") + sub->get_name();
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--data") {
      ++i;
      continue;
    }
    if (word.starts_with("--data=") || word == "--help" || word == "-h" || word == "--version") continue;
    if (word.starts_with("-"))
      return word + " is no option of parvella-data; its options are --data, --help and --version";
    for (CLI::App* sub : app.get_subcommands({}))
      if (sub->get_name() == word) return "";
    return word + " is no subcommand of parvella-data; its subcommands are " + known;
  }
  return "";
}

// Whether the data folder was named on the command line, not taken from
// PARVELLA_DATA.
bool dataFolderNamed(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--data" || std::string_view(argv[i]).starts_with("--data=")) return true;
  return false;
}

// CLI11's message, naming the variable where the data folder came from it.
std::string parseMessage(const std::string& message, int argc, char** argv) {
  const std::string option = "--data: ";
  if (!message.starts_with(option) || dataFolderNamed(argc, argv)) return message;
  return "PARVELLA_DATA: " + message.substr(option.size());
}

}  // namespace

std::string dataPath(const Invocation& invocation, const std::string& name) {
  // The working directory gives the bare name; "data" and "data/" both give "data/COURSE.DAT".
  if (invocation.dataFolder.empty() || invocation.dataFolder == ".") return name;
  return invocation.dataFolder + (invocation.dataFolder.back() == '/' ? "" : "/") + name;
}

bool endsWithInAnyCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view end = name.substr(name.size() - ending.size());
  return std::equal(end.begin(), end.end(), ending.begin(), ending.end(),
                    [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

namespace {

int runParsed(int argc, char** argv) {
  Invocation invocation;
  CLI::App app{
      "Parvella's course databases and player files in and out of CSV and JSON, checked, a demo folder, "
      "a player's handicap history and trend, printed scorecards and handicap cards, and a static site of the "
      "folder.",
      "parvella-data"};
  app.set_version_flag("--version", std::string("parvella-data ") + platform::kVersion);
  app.add_option("--data", invocation.dataFolder,
                 "The data folder (default: the one PARVELLA_DATA names, else the working directory)")
      ->type_name("DIR")
      ->envname("PARVELLA_DATA")
      ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
  app.require_subcommand(1);
  for (AddCommand add : kCommands) add(app, invocation);
  for (CLI::App* sub : app.get_subcommands({})) sub->fallthrough();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    const std::string named = misnamed(app, argc, argv);
    return fail(kExitUsage, (named.empty() ? parseMessage(firstLine(e.what()), argc, argv) : named) +
                                " (see parvella-data --help)");
  } catch (const CommandFailure& f) {
    return fail(f.exitCode, f.message);
  } catch (const platform::RunTimeError& e) {
    return fail(kExitFileError, platform::errorMessage(e.code) + " (run-time error " + std::to_string(e.code) + ")");
  }
  return invocation.exitCode;
}

// What a command prints is its result: output that never reached standard
// output (a full disk, a closed pipe) is a failure, not a success. A
// command that failed already keeps its own message and code.
int withOutputWritten(int code) {
  std::cout.flush();
  const bool lost = !std::cout;
  std::cout.clear();
  if (!lost || (code != kExitClean && code != kExitProblems)) return code;
  return fail(kExitFileError, "standard output: cannot be written");
}

}  // namespace

int runDataCommand(int argc, char** argv) { return withOutputWritten(runParsed(argc, argv)); }

}  // namespace datatool
