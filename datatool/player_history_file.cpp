/*
 * Takes the player argument through to a decoded history: the name is resolved to a path, the
 * whole file is read, decoded, and handed to playerHistory. A file that is too short or cannot be
 * decoded leaves by a thrown CommandFailure, so no partial result reaches the caller.
 */
#include "datatool/player_history_file.h"

#include <CLI/CLI.hpp>

#include "datatool/data_files.h"
#include "datatool/targets.h"
#include "platform/core/cp437.h"
#include "platform/core/run_time_error.h"

namespace datatool {
namespace {

[[noreturn]] void failAsTheModule(const std::string& path, uint16_t code) {
  throw CommandFailure{code, path + ": " + platform::errorMessage(code) + "."};
}

}  // namespace

PlayerHistoryFile readPlayerHistory(const Invocation& invocation, const std::string& nameOrFile) {
  const Target target = resolveTarget(invocation, FileKind::Player, nameOrFile);
  HeldFile file(target.path, kSlotSize, false);
  const std::vector<uint8_t> bytes = file.readAll();
  // Tested before decoding, so that a short file gets the read error and not the damaged-file one.
  if (bytes.size() < static_cast<size_t>(kPlayerFileBytes))
    failAsTheModule(target.path, platform::errors::kDiskReadError);
  const std::optional<PlayerFileContents> contents = decodePlayerFile(bytes);
  if (!contents) failAsTheModule(target.path, platform::errors::kDamagedFile);
  return {{target.playerName, target.path}, playerHistory(*contents)};
}

std::string shownName(const HistoryOwner& owner) {
  if (owner.playerName) return platform::cp437::toTerminalText(*owner.playerName, true);
  // Without a slash npos + 1 wraps to 0 and the whole name is kept.
  std::string name = owner.fileName.substr(owner.fileName.find_last_of('/') + 1);
  if (endsWithInAnyCase(name, ".dat")) name.resize(name.size() - 4);
  return name;
}

void addPlayerArgument(CLI::App& subcommand, std::string& nameOrFile) {
  subcommand.add_option("player", nameOrFile, "The player's file (NAME.dat, or a path to it) or the player's name")
      ->type_name("NAME|FILE")
      ->required();
}

}  // namespace datatool
