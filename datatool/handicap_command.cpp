// parvella-data handicap: a player's rounds oldest first, the handicap as
// the module works it out, statistics and a WHS-style index, as text or as
// one JSON object.
#include <CLI/CLI.hpp>
#include <iostream>

#include "datatool/command.h"
#include "datatool/history_report.h"
#include "datatool/player_history_file.h"

namespace datatool {
namespace {

struct HandicapOptions {
  std::string player;
  bool json = false;
};

void runHandicap(const Invocation& invocation, const HandicapOptions& options) {
  const PlayerHistoryFile file = readPlayerHistory(invocation, options.player);
  if (file.history.rounds.empty() && !options.json) {
    std::cout << noRoundNotice() << "\n";
    return;
  }
  // A name or file name from the command line that is no UTF-8 is shown
  // with replacement characters rather than refused.
  if (options.json)
    std::cout << historyJson(file.owner, file.history).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
  else std::cout << historyText(file.owner, file.history);
}

}  // namespace

void addHandicapCommand(CLI::App& app, Invocation& invocation) {
  auto options = std::make_shared<HandicapOptions>();
  CLI::App* sub = app.add_subcommand(
      "handicap", "A player's rounds, the handicap as Parvella works it out, statistics and a WHS-style index");
  addPlayerArgument(*sub, options->player);
  sub->add_flag("--json", options->json, "One JSON object instead of text");
  sub->callback([&invocation, options] { runHandicap(invocation, *options); });
}

}  // namespace datatool
