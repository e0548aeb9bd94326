// parvella-data card: a player's handicap card as a one-page PDF.
#include <CLI/CLI.hpp>

#include "datatool/card_drawing.h"
#include "datatool/command.h"
#include "datatool/player_history_file.h"
#include "datatool/printed_output.h"

namespace datatool {
namespace {

struct CardOptions {
  std::string player;
  PrintedOutput printed;
};

void runCard(const Invocation& invocation, const CardOptions& options) {
  checkPrintedOutput(invocation, options.printed);
  const PlayerHistoryFile file = readPlayerHistory(invocation, options.player);
  // drawHandicapCard needs at least one round. Failing here, ahead of writePrinted, keeps the
  // message true that nothing was written.
  if (file.history.rounds.empty())
    throw CommandFailure{kExitUsage, file.owner.fileName + ": no rounds stored, so no card; nothing was written"};
  const std::string name = shownName(file.owner);
  // Taken once, so the page and the head of the card carry the same date even when midnight passes
  // in between.
  const PrintDate printed = today();
  writePrinted(options.printed,
               onePagePdf(options.printed.paper, printed, "Handicap card: " + name, [&](cairo_t* cr, PaperSize page) {
                 drawHandicapCard(cr, page, name, file.history, printed);
               }));
}

}  // namespace

void addCardCommand(CLI::App& app, Invocation& invocation) {
  // The callback runs after this function has returned, and the parser fills the same object until
  // then; the copy of the shared pointer in the lambda keeps it alive.
  auto options = std::make_shared<CardOptions>();
  CLI::App* sub = app.add_subcommand(
      "card", "A player's handicap card as a one-page PDF: rounds, handicap, WHS-style index, statistics, trend");
  addPlayerArgument(*sub, options->player);
  addPrintedOutputOptions(*sub, options->printed);
  // Held by reference: the invocation must outlive the parsing.
  sub->callback([&invocation, options] { runCard(invocation, *options); });
}

}  // namespace datatool
