#pragma once
// Which player file a command works on, and its contents read as the
// handicap module reads them.
#include <optional>
#include <string>

#include "formats/player_file.h"

namespace datatool {

struct PlayerSource {
  std::optional<std::string> playerName;  // none when the argument named the file
  std::string fileName;
};

// An existing file of that name (or path), else a player's name through the
// module's name rule (upper case, first four and four after the first
// blank); a name whose file name no DOS file may have is error 3.
PlayerSource playerSource(const std::string& nameOrFile);

// The 22 slots read in order: a file too short is the read error 100, a
// header that cannot describe the ring error 6, as in the module.
PlayerFileContents readPlayerContents(const std::string& fileName);

}  // namespace datatool
