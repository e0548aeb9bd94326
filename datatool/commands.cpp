/*
 * Builds the command line of parvella-data and turns its outcome into an exit code. Each entry of
 * kCommands registers a subcommand whose callback runs inside the parse and reports through the
 * shared Invocation or by throwing. runDataCommand catches what is thrown and prints it as one
 * line on standard error.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "datatool/command.h"
#include "platform/run_time_error.h"
#include "platform/version.h"

namespace datatool {

// A new subcommand needs a declaration here and an entry in kCommands, whose order is the order of
// the help.
void addExportCommand(CLI::App& app, Invocation& invocation);
void addImportCommand(CLI::App& app, Invocation& invocation);
void addCheckCommand(CLI::App& app, Invocation& invocation);
void addDemoCommand(CLI::App& app, Invocation& invocation);
void addHandicapCommand(CLI::App& app, Invocation& invocation);
void addTrendCommand(CLI::App& app, Invocation& invocation);

namespace {

// Every subcommand, in the order the help lists them.
constexpr AddCommand kCommands[] = {
    addExportCommand,
    addImportCommand,
    addCheckCommand,
    addDemoCommand,
    addHandicapCommand,
    addTrendCommand,
};

// A text without a line end is returned whole, since find then gives npos.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

int fail(int code, const std::string& message) {
  std::cerr << "parvella-data: " << message << "\n";
  return code;
}

}  // namespace

std::string dataPath(const Invocation& invocation, const std::string& name) {
  // The working directory gives the bare name; "data" and "data/" both give "data/COURSE.DAT".
  if (invocation.dataFolder.empty() || invocation.dataFolder == ".") return name;
  return invocation.dataFolder + (invocation.dataFolder.back() == '/' ? "" : "/") + name;
}

int runDataCommand(int argc, char** argv) {
  Invocation invocation;
  CLI::App app{"Parvella's course databases and player files in and out of CSV and JSON, checked, a demo folder, "
               "and a player's handicap history and trend.",
               "parvella-data"};
  app.set_version_flag("--version", std::string("parvella-data ") + platform::kVersion);
  app.add_option("--data", invocation.dataFolder, "The data folder (default: the working directory)")
      ->type_name("DIR")
      ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
  app.require_subcommand(1);
  for (AddCommand add : kCommands) add(app, invocation);
  // Lets an option the subcommand does not know go up to the application, so --data may also stand
  // after the subcommand's name.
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
    return fail(kExitUsage, firstLine(e.what()) + " (see parvella-data --help)");
  } catch (const CommandFailure& f) {
    return fail(f.exitCode, f.message);
  } catch (const platform::RunTimeError& e) {
    return fail(kExitFileError, platform::errorMessage(e.code) + " (run-time error " + std::to_string(e.code) + ")");
  }
  return invocation.exitCode;
}

}  // namespace datatool
