/*
 * Works out a player's handicap, index, statistics and trend from the decoded file. playerHistory
 * is the entry point: it puts the rounds in time order, runs moduleHandicap and
 * whsStyleIndexTenths on all of them, then runs both again on each longer prefix for the trend.
 * The handicap uses the stored differentials, while the index works from score minus rating.
 * Nothing is kept between calls.
 */
#include "datatool/history.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>

#include "formats/handicap_calculation.h"

namespace datatool {

namespace {

// 54.0, the highest index given.
constexpr int kIndexCapTenths = 540;

HistoryRound historyRound(const ScoreRecord& r, int slot) {
  return {slot, r.roundDate.str(), r.score.get(), r.courseRating.get(), r.differential.get()};
}

// Rebuilds the stored form for the module's functions, which work on ScoreRecord. The slot has no
// place in it and is lost, so moduleHandicap has to find the round again.
ScoreRecord scoreRecord(const HistoryRound& h) {
  ScoreRecord r{};
  r.roundDate.set(h.date);
  r.score.set(h.score);
  r.courseRating.set(h.rating);
  r.differential.set(h.differential);
  return r;
}

// How many of the lowest differentials count for the index, and the
// adjustment in tenths, for 3..20 rounds.
struct IndexRule {
  int lowest;
  int adjustmentTenths;
};
// Needs n of at least 3; whsStyleIndexTenths returns before calling it with less. `lowest` never
// exceeds n, so that many differentials are there to add.
IndexRule indexRule(int n) {
  if (n == 3) return {1, -20};
  if (n == 4) return {1, -10};
  if (n == 5) return {1, 0};
  if (n == 6) return {2, -10};
  if (n <= 8) return {2, 0};
  if (n <= 11) return {3, 0};
  if (n <= 14) return {4, 0};
  if (n <= 16) return {5, 0};
  if (n <= 18) return {6, 0};
  if (n == 19) return {7, 0};
  return {8, 0};
}

// sum / count in tenths, the nearest tenth, halves away from zero.
int nearestTenth(int sum, int count) {
  // Doubling lets half the divisor be added in whole numbers. Sum 2 over count 8 is 2.5 tenths:
  // (40 + 8) / 16 = 3. Negative sums are rounded as positive and negated, so -2 over 8 gives -3.
  const int twice = 20 * sum;
  return twice >= 0 ? (twice + count) / (2 * count) : -((-twice + count) / (2 * count));
}

// Needs at least one value, as it divides by the count.
double average(const std::vector<int>& values) {
  return static_cast<double>(std::accumulate(values.begin(), values.end(), 0)) / static_cast<double>(values.size());
}

HistoryStatistics statisticsOf(const std::vector<HistoryRound>& rounds) {
  std::vector<int> scores, differentials;
  for (const HistoryRound& r : rounds) {
    scores.push_back(r.score);
    differentials.push_back(r.differential);
  }
  HistoryStatistics s;
  s.averageScore = average(scores);
  s.averageDifferential = average(differentials);
  s.bestDifferential = *std::min_element(differentials.begin(), differentials.end());
  s.worstDifferential = *std::max_element(differentials.begin(), differentials.end());
  // Rounds come oldest first, so the newest five are at the end; with three rounds all three are
  // averaged.
  const size_t last = std::min<size_t>(5, differentials.size());
  s.last5Average = average(std::vector<int>(differentials.end() - static_cast<long>(last), differentials.end()));
  return s;
}

}  // namespace

std::vector<HistoryRound> roundsOldestFirst(const PlayerFileContents& file) {
  std::vector<HistoryRound> rounds;
  for (int slot : slotsOldestFirst(file.header)) rounds.push_back(historyRound(file.slots[slot], slot));
  return rounds;
}

HandicapResult moduleHandicap(const std::vector<HistoryRound>& rounds) {
  std::vector<ScoreRecord> table;
  for (const HistoryRound& r : rounds) table.push_back(scoreRecord(r));
  sortByDifferential(table);
  const int b = differentialsUsed(static_cast<int>(table.size()));
  HandicapResult result;
  int16_t sum = 0;
  std::vector<bool> taken(rounds.size(), false);
  for (int i = 0; i < b; ++i) {
    // The sum is cut to 16 bits after every addition.
    sum = static_cast<int16_t>(sum + table[i].differential.get());
    // The round this record came from, for its slot: records alike in
    // every byte are told apart by taking the first not taken yet.
    for (size_t k = 0; k < rounds.size(); ++k) {
      // Rebuilt by the same function as the table's records, from a zeroed start, so that equal
      // rounds match in every byte under memcmp.
      const ScoreRecord original = scoreRecord(rounds[k]);
      if (taken[k] || std::memcmp(&original, &table[i], sizeof original) != 0) continue;
      taken[k] = true;
      result.used.push_back(rounds[k]);
      break;
    }
  }
  result.handicap = handicapFor(averageTimes100(sum, b));
  return result;
}

std::optional<int> whsStyleIndexTenths(const std::vector<HistoryRound>& rounds) {
  const int n = static_cast<int>(rounds.size());
  if (n < 3) return std::nullopt;
  std::vector<int> differentials;
  for (const HistoryRound& r : rounds) differentials.push_back(r.score - r.rating);
  std::sort(differentials.begin(), differentials.end());
  // More rounds than the ring holds would use the rule for a full ring.
  const IndexRule rule = indexRule(std::min(n, kRingSlots));
  const int sum = std::accumulate(differentials.begin(), differentials.begin() + rule.lowest, 0);
  // The adjustment comes after rounding and the cap last. Three rounds with a lowest differential
  // of 10 give 100 - 20 = 80, an index of 8.0.
  return std::min(nearestTenth(sum, rule.lowest) + rule.adjustmentTenths, kIndexCapTenths);
}

PlayerHistory playerHistory(const PlayerFileContents& file) {
  PlayerHistory h;
  h.rounds = roundsOldestFirst(file);
  // Returns early because the handicap and the averages need at least one round.
  if (h.rounds.empty()) return h;
  // The module counts slots 1..n in slot order; the order decides which of
  // equal differentials is listed.
  std::vector<HistoryRound> bySlot = h.rounds;
  std::sort(bySlot.begin(), bySlot.end(), [](const HistoryRound& a, const HistoryRound& b) { return a.slot < b.slot; });
  HandicapResult now = moduleHandicap(bySlot);
  h.used = now.used;
  h.handicap = now.handicap;
  h.fewerThanFive = h.rounds.size() < 5;
  h.statistics = statisticsOf(h.rounds);
  h.indexTenths = whsStyleIndexTenths(h.rounds);
  // Prefixes are in time order, not slot order. That can change which of two equal differentials
  // is used but not their sum, so the handicaps are unaffected. The first two index entries are
  // empty.
  for (size_t i = 1; i <= h.rounds.size(); ++i) {
    const std::vector<HistoryRound> upTo(h.rounds.begin(), h.rounds.begin() + static_cast<long>(i));
    h.handicapAfter.push_back(moduleHandicap(upTo).handicap);
    h.indexAfter.push_back(whsStyleIndexTenths(upTo));
  }
  return h;
}

}  // namespace datatool
