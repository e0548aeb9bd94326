// parvella-data demo: a new data folder filled with invented courses and
// players, so that every screen of Parvella has something to show.
#include <CLI/CLI.hpp>
#include <iostream>

#include "datatool/command.h"
#include "datatool/data_files.h"
#include "datatool/demo_folder.h"

namespace datatool {
namespace {

void runDemo(const std::string& folder) {
  const DemoOutcome outcome = onFile(folder, [&] { return writeDemoFolder(folder); });
  if (outcome == DemoOutcome::NotEmpty)
    throw CommandFailure{kExitUsage, folder + ": not empty; the demo goes only into a new or empty folder"};
  std::cout << "Demo data written to " << folder << "\n";
}

}  // namespace

void addDemoCommand(CLI::App& app, Invocation&) {
  auto folder = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand("demo", "A new data folder with invented courses and two players");
  sub->add_option("folder", *folder, "The folder to make (or an empty one)")->type_name("DIR")->required();
  sub->callback([folder] { runDemo(*folder); });
}

}  // namespace datatool
