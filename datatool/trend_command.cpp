// parvella-data trend: a chart of a player's rounds, the handicap after each
// and the WHS-style index, on the terminal or into a PNG or SVG file.
#include <CLI/CLI.hpp>
#include <iostream>

#include "datatool/command.h"
#include "datatool/data_files.h"
#include "datatool/output_file.h"
#include "datatool/player_history_file.h"
#include "datatool/trend_chart.h"
#include "datatool/trend_terminal.h"

namespace datatool {
namespace {

// The size of a chart written to a file, in pixels (points in the SVG).
constexpr int kFileWidth = 900, kFileHeight = 500;

// Filled in by the command line's parser before runTrend sees it; an empty output means the chart
// goes to the terminal.
struct TrendOptions {
  std::string player;
  std::string output;
};

// Only the tail of the text is put in lower case, and only A to Z, so `end` must itself be lower
// case: "Chart.PNG" matches ".png". A text shorter than `end` returns early, since the subtraction
// below would wrap around.
bool endsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  std::string tail = text.substr(text.size() - end.size());
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == end;
}

std::string chartTitle(const HistoryOwner& owner) {
  return "Handicap trend: " + (owner.playerName ? *owner.playerName : owner.fileName);
}

// The file's ending is checked before the history is read, so a wrong name fails without any
// reading or drawing.
void runTrend(const Invocation& invocation, const TrendOptions& options) {
  const bool png = endsWith(options.output, ".png"), svg = endsWith(options.output, ".svg");
  if (!options.output.empty() && !png && !svg)
    throw CommandFailure{kExitUsage, "--output: the file's name must end in .png or .svg"};
  refuseDataFileAsOutput(invocation, options.output, "");
  const PlayerHistoryFile file = readPlayerHistory(invocation, options.player);
  // The chart needs at least one round. With an output named, an empty history is a failure; on
  // the terminal it is a notice and a normal return.
  if (file.history.rounds.empty() && !options.output.empty())
    throw CommandFailure{kExitUsage, file.owner.fileName + ": no rounds stored, so no chart; nothing was written"};
  if (file.history.rounds.empty()) {
    std::cout << noRoundNotice() << "\n";
    return;
  }
  const std::string title = chartTitle(file.owner);
  // With neither ending matched, the output is empty here, because any other name was thrown out
  // above; so the last branch is the terminal.
  if (png) writeOutputFile(options.output, trendPng(title, file.history, kFileWidth, kFileHeight));
  else if (svg) writeOutputFile(options.output, trendSvg(title, file.history, kFileWidth, kFileHeight));
  else showTrendOnTerminal(title, file.history);
}

}  // namespace

void addTrendCommand(CLI::App& app, Invocation& invocation) {
  // The parser writes into these options and runs the callback after this function has returned.
  // The callback's copy of the pointer keeps them alive until then; the invocation is held by
  // reference and must outlive the parsing.
  auto options = std::make_shared<TrendOptions>();
  CLI::App* sub = app.add_subcommand(
      "trend", "A chart of a player's differentials, the handicap after each round and a WHS-style index");
  addPlayerArgument(*sub, options->player);
  sub->add_option("--output,-o", options->output, "A PNG or SVG file instead of the terminal")->type_name("FILE");
  sub->callback([&invocation, options] { runTrend(invocation, *options); });
}

}  // namespace datatool
