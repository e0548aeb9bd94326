#pragma once
// A player's history worked out from the player file: the rounds oldest
// first, the handicap the module's calculation gives (the same functions),
// statistics, a WHS-style index, and both values after each round for the
// trend. Pure: the file's contents in, numbers out.
#include <optional>
#include <string>
#include <vector>

#include "formats/player_file.h"

namespace datatool {

struct HistoryRound {
  int slot = 0;      // 1..20
  std::string date;  // the round date as stored (CP437)
  int score = 0;
  int rating = 0;
  int differential = 0;  // as stored
};

struct HistoryStatistics {
  double averageScore = 0;
  double averageDifferential = 0;
  int bestDifferential = 0;   // the lowest
  int worstDifferential = 0;  // the highest
  double last5Average = 0;    // the differentials of the newest five (all when fewer)
};

struct PlayerHistory {
  std::vector<HistoryRound> rounds;  // oldest first
  std::vector<HistoryRound> used;    // the differentials that count, lowest first, as the module lists them
  int handicap = 0;
  bool fewerThanFive = false;
  HistoryStatistics statistics;
  std::optional<int> indexTenths;  // the WHS-style index in tenths; none below 3 rounds
  // After each round, oldest first: what the calculation would have given
  // with the rounds up to that one, and the index likewise.
  std::vector<int> handicapAfter;
  std::vector<std::optional<int>> indexAfter;
};

// The stored rounds oldest first, each with its slot (slotsOldestFirst).
std::vector<HistoryRound> roundsOldestFirst(const PlayerFileContents& file);

// The handicap of these rounds by the module's calculation: b of them
// counted, lowest first by its exchange sort. Rounds must not be empty.
struct HandicapResult {
  std::vector<HistoryRound> used;
  int handicap = 0;
};
HandicapResult moduleHandicap(const std::vector<HistoryRound>& rounds);

// A WHS-style index in tenths from score minus rating of these rounds (slope
// 113, no playing-conditions adjustment); none below 3 rounds.
std::optional<int> whsStyleIndexTenths(const std::vector<HistoryRound>& rounds);

// Everything above; a file without rounds gives no rounds and nothing else.
PlayerHistory playerHistory(const PlayerFileContents& file);

}  // namespace datatool
