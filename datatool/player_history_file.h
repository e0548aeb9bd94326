#pragma once
// A player's history read from the player's file as the handicap module
// reads it, for the handicap and trend subcommands.
#include <string>

#include "datatool/command.h"
#include "datatool/history.h"
#include "datatool/history_report.h"

namespace CLI {
class App;
}

namespace datatool {

struct PlayerHistoryFile {
  HistoryOwner owner;
  PlayerHistory history;
};

// The player's file by its name or the player's, held while it is read. A
// file the module would report as damaged ends the command with the
// module's message and its error code as the exit code: shorter than its
// 22 slots, a read error (100); a header that cannot describe the ring, 6.
PlayerHistoryFile readPlayerHistory(const Invocation& invocation, const std::string& nameOrFile);

// The player as a printed page names them (UTF-8): the name typed, or the
// file's name without its folder and ".dat".
std::string shownName(const HistoryOwner& owner);

// A subcommand's required argument naming the player, as readPlayerHistory
// takes it.
void addPlayerArgument(CLI::App& subcommand, std::string& nameOrFile);

}  // namespace datatool
