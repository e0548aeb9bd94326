#pragma once
// A player's history from differentials alone: one round a day from
// 24/05/01, each scored that many strokes over a rating of 72.
#include <string>
#include <vector>

#include "datatool/history.h"

namespace datatool {

inline PlayerHistory historyOf(const std::vector<int>& differentials) {
  PlayerFileContents file = *decodePlayerFile(newPlayerFileBytes());
  int day = 1;
  for (int d : differentials) {
    addRound(file, scoreRecordOf("24/05/" + std::string(day < 10 ? "0" : "") + std::to_string(day), 72 + d, 72));
    ++day;
  }
  return playerHistory(file);
}

}  // namespace datatool
