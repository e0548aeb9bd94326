#pragma once
// A player's history as text for the terminal and as one JSON object.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "datatool/history.h"

namespace datatool {

// Who the history belongs to: the name typed (none when a file was named)
// and the file.
struct HistoryOwner {
  std::optional<std::string> playerName;
  std::string fileName;
};

// The module's notice for a file without rounds, as one line.
std::string noRoundNotice();
std::string historyText(const HistoryOwner& owner, const PlayerHistory& history);
nlohmann::ordered_json historyJson(const HistoryOwner& owner, const PlayerHistory& history);
// The index in tenths as its number (9.4), rounded averages to two places.
std::string tenthsText(int tenths);

}  // namespace datatool
