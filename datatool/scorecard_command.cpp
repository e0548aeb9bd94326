// parvella-data scorecard: a course of COURSE.DAT as a scorecard to print,
// with rows for up to four players and their handicaps.
#include <CLI/CLI.hpp>

#include "datatool/command.h"
#include "datatool/course_lookup.h"
#include "datatool/player_history_file.h"
#include "datatool/printed_output.h"
#include "datatool/scorecard_drawing.h"
#include "platform/core/cp437.h"

namespace datatool {
namespace {

struct ScorecardOptions {
  std::string course;
  std::vector<std::string> players;
  PrintedOutput printed;
};

// Checks the options first, then reads the course and players, and builds the whole PDF before
// writePrinted is called, so a failed read leaves the output untouched.
void runScorecard(const Invocation& invocation, const ScorecardOptions& options) {
  // The drawing has a fixed number of rows and would silently leave out a fifth player.
  if (options.players.size() > kScorecardPlayerRows)
    throw CommandFailure{kExitUsage, "--player: a scorecard has rows for " + std::to_string(kScorecardPlayerRows) +
                                         " players, not " + std::to_string(options.players.size())};
  checkPrintedOutput(invocation, options.printed);
  const DirectoryRecord course = lookUpCourse(invocation, options.course);
  std::vector<ScorecardPlayer> players;
  for (const std::string& named : options.players) {
    const PlayerHistoryFile file = readPlayerHistory(invocation, named);
    // A handicap without any round behind it is passed on as none, which the card shows as "none
    // yet".
    players.push_back({shownName(file.owner),
                       file.history.rounds.empty() ? std::nullopt : std::optional<int>(file.history.handicap)});
  }
  // Taken once, so the document and the line at the foot of the page carry the same date.
  const PrintDate printed = today();
  const std::string title = "Scorecard: " + platform::cp437::toTerminalText(course.courseName.str(), true);
  writePrinted(options.printed, onePagePdf(options.printed.paper, printed, title, [&](cairo_t* cr, PaperSize page) {
                 drawScorecard(cr, page, course, players, printed);
               }));
}

}  // namespace

// The parser fills the options and runs the callback after this function has returned. The
// callback's copy of the shared pointer keeps them alive; the invocation is held by reference and
// must outlive the app.
void addScorecardCommand(CLI::App& app, Invocation& invocation) {
  auto options = std::make_shared<ScorecardOptions>();
  CLI::App* sub = app.add_subcommand("scorecard", "A course's scorecard as a one-page PDF, with rows for players");
  sub->add_option("course", options->course, "The course's name, found as the record browser's find finds it")
      ->type_name("COURSE")
      ->required();
  // Each --player takes one value, so a word after it is still free to be the course.
  sub->add_option("--player", options->players, "A player's file or name, for a row with the handicap (up to 4)")
      ->type_name("NAME|FILE")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  addPrintedOutputOptions(*sub, options->printed);
  sub->callback([&invocation, options] { runScorecard(invocation, *options); });
}

}  // namespace datatool
