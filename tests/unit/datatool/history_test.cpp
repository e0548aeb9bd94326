// The handicap, the statistics and the WHS-style index of player files with
// 0 to 20 rounds and more, against values worked out by hand.
#include "datatool/history.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace datatool;

struct Round {
  std::string date;
  int score;
  int rating;
};

// A file into which these rounds were added oldest first, the ring turning
// past 20 as the score form turns it.
PlayerFileContents fileWith(const std::vector<Round>& rounds) {
  PlayerFileContents file = *decodePlayerFile(newPlayerFileBytes());
  for (const Round& r : rounds) addRound(file, scoreRecordOf(r.date, r.score, r.rating));
  return file;
}

// Rounds of these differentials on alternating ratings of 72 and 70, dated
// 24/01/01 on, one day apart (the date tells the round's place).
std::vector<Round> roundsOf(const std::vector<int>& differentials) {
  std::vector<Round> rounds;
  for (size_t i = 0; i < differentials.size(); ++i) {
    const int rating = i % 2 == 0 ? 72 : 70;
    const std::string date = "24/" + std::string(i / 28 < 9 ? "0" : "") + std::to_string(i / 28 + 1) + "/" +
                             (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1);
    rounds.push_back({date, rating + differentials[i], rating});
  }
  return rounds;
}

// The sequence whose first 1..7 and 19 rounds are rows of the table below.
const std::vector<int> kTwenty = {18, 12, 25, 12, 30, 7, 11, 14, 9, 17, 20, 8, 16, 10, 22, 15, 19, 6, 21, 13};

std::vector<int> firstOf(size_t n) { return {kTwenty.begin(), kTwenty.begin() + static_cast<long>(n)}; }

struct Case {
  const char* name;
  std::vector<int> differentials;  // oldest first
  int handicap;
  std::vector<int> used;  // lowest first
  std::optional<int> indexTenths;
};

const std::vector<Case> kCases = {
    // 18 * 0.96 = 17.28.
    {"one round", firstOf(1), 17, {18}, std::nullopt},
    {"two rounds", firstOf(2), 12, {12}, std::nullopt},
    // The index: the lowest with -2.0, then -1.0, then as it is.
    {"three rounds", firstOf(3), 12, {12}, 100},
    {"four rounds", firstOf(4), 12, {12}, 110},
    // 12 * 0.96 = 11.52.
    {"five rounds", firstOf(5), 12, {12}, 120},
    // (7 + 12) / 2 = 9.5: 9.12; the index 9.5 - 1.0.
    {"six rounds", firstOf(6), 9, {7, 12}, 85},
    {"seven rounds", firstOf(7), 9, {7, 11}, 90},
    // 89 / 9 = 9.88 truncated to 988, the last average of handicap 9; the
    // index the lowest 7: 63 / 7.
    {"nineteen rounds", firstOf(19), 9, {6, 7, 8, 9, 10, 11, 12, 12, 14}, 90},
    // 102 / 10: 9.79; the index 75 / 8 = 9.375.
    {"twenty rounds", kTwenty, 10, {6, 7, 8, 9, 10, 11, 12, 12, 13, 14}, 94},
    // The ring turned three slots: rounds 4..23 count. 90 / 10; 65 / 8 = 8.125.
    {"wrapped ring",
     [] {
       auto d = kTwenty;
       d.insert(d.end(), {5, 40, 9});
       return d;
     }(),
     9,
     {5, 6, 7, 8, 9, 9, 10, 11, 12, 13},
     81},
    // -2 * 0.96 is below -0.53; the index -2.0 - 2.0.
    {"negative lowest", {-2, -1, 5}, -1, {-2}, -40},
    // b = 5: -1 / 5 gives 0; the index -5 / 4 = -1.25, halves away from zero.
    {"negative average", {-3, -1, 0, -1, 4, 5, 6, 7, 8, 9, 10, 11}, 0, {-3, -1, -1, 0, 4}, -13},
    // b = 5: 61 / 5 gives 11.71; the index 41 / 4 = 10.25 goes up to 10.3.
    {"index on a half", {10, 10, 10, 11, 20, 20, 20, 20, 20, 20, 20, 20}, 12, {10, 10, 10, 11, 20}, 103},
    // The index stops at 54.0, the handicap at 40.
    {"capped", {60, 60, 60, 60, 60}, 40, {60}, 540},
};

TEST(PlayerHistory, HandicapAndIndexOnATableOfFiles) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const PlayerHistory h = playerHistory(fileWith(roundsOf(c.differentials)));
    EXPECT_EQ(c.handicap, h.handicap);
    std::vector<int> used;
    for (const HistoryRound& r : h.used) used.push_back(r.differential);
    EXPECT_EQ(c.used, used);
    EXPECT_EQ(c.indexTenths, h.indexTenths);
    EXPECT_EQ(h.rounds.size() < 5, h.fewerThanFive);
    ASSERT_EQ(h.rounds.size(), h.handicapAfter.size());
    EXPECT_EQ(h.handicap, h.handicapAfter.back());
    EXPECT_EQ(h.indexTenths, h.indexAfter.back());
  }
}

TEST(PlayerHistory, NoRoundGivesNothing) {
  const PlayerHistory h = playerHistory(fileWith({}));
  EXPECT_TRUE(h.rounds.empty());
  EXPECT_TRUE(h.used.empty());
  EXPECT_TRUE(h.handicapAfter.empty());
  EXPECT_EQ(std::nullopt, h.indexTenths);
}

// The rows of the table above for 1..7 and 19 rounds are the handicaps and
// indexes the twenty-round file had after each of them.
TEST(PlayerHistory, TheTrendIsTheValueAfterEachRound) {
  const PlayerHistory h = playerHistory(fileWith(roundsOf(kTwenty)));
  const std::vector<int> handicaps = {17, 12, 12, 12, 12, 9, 9};
  const std::vector<std::optional<int>> indexes = {std::nullopt, std::nullopt, 100, 110, 120, 85, 90};
  for (size_t i = 0; i < handicaps.size(); ++i) {
    EXPECT_EQ(handicaps[i], h.handicapAfter[i]) << i + 1;
    EXPECT_EQ(indexes[i], h.indexAfter[i]) << i + 1;
  }
  EXPECT_EQ(9, h.handicapAfter[18]);
  EXPECT_EQ(90, h.indexAfter[18]);
}

TEST(PlayerHistory, RoundsOldestFirstWithTheirSlots) {
  auto d = kTwenty;
  d.insert(d.end(), {5, 40, 9});
  const PlayerHistory h = playerHistory(fileWith(roundsOf(d)));
  ASSERT_EQ(20u, h.rounds.size());
  // The fourth round added is the oldest kept, in slot 4; the newest in slot 3.
  EXPECT_EQ(4, h.rounds.front().slot);
  EXPECT_EQ("24/01/04", h.rounds.front().date);
  EXPECT_EQ(12, h.rounds.front().differential);
  EXPECT_EQ(3, h.rounds.back().slot);
  EXPECT_EQ("24/01/23", h.rounds.back().date);
  EXPECT_EQ(9, h.rounds.back().differential);
}

TEST(PlayerHistory, StatisticsOfTwentyAndOfTwoRounds) {
  const HistoryStatistics s = playerHistory(fileWith(roundsOf(kTwenty))).statistics;
  // The differentials add up to 305; the ratings average 71.
  EXPECT_DOUBLE_EQ(15.25, s.averageDifferential);
  EXPECT_DOUBLE_EQ(86.25, s.averageScore);
  EXPECT_EQ(6, s.bestDifferential);
  EXPECT_EQ(30, s.worstDifferential);
  EXPECT_DOUBLE_EQ(14.8, s.last5Average);  // 15, 19, 6, 21, 13
  const HistoryStatistics two = playerHistory(fileWith(roundsOf({18, 12}))).statistics;
  EXPECT_DOUBLE_EQ(15.0, two.last5Average);
  EXPECT_DOUBLE_EQ(86.0, two.averageScore);  // 90 and 82
}

// Equal differentials: the module's exchange sort over slots 1..n decides
// which is listed, with its date; the later 5 goes first when the 3 is
// swapped to the front.
TEST(PlayerHistory, EqualDifferentialsAreListedInTheModulesOrder) {
  const PlayerHistory h = playerHistory(
      fileWith({{"A", 77, 72}, {"B", 75, 70}, {"C", 75, 72}, {"D", 81, 72}, {"E", 81, 72}, {"F", 81, 72}}));
  ASSERT_EQ(2u, h.used.size());
  EXPECT_EQ("C", h.used[0].date);
  EXPECT_EQ("B", h.used[1].date);
  EXPECT_EQ(2, h.used[1].slot);
  EXPECT_EQ(4, h.handicap);      // (3 + 5) / 2 = 4: 3.84
  EXPECT_EQ(30, h.indexTenths);  // 4.0 - 1.0
}

// The index is worked from score minus rating, whatever differential the
// file stores; the handicap from the stored one, as the module works it.
TEST(PlayerHistory, IndexFromScoreMinusRatingHandicapFromTheStoredDifferential) {
  PlayerFileContents file = fileWith(roundsOf({10, 10, 10, 10, 10}));
  for (int slot = 1; slot <= 5; ++slot) file.slots[slot].differential.set(20);
  const PlayerHistory h = playerHistory(file);
  EXPECT_EQ(19, h.handicap);  // 20 * 0.96 = 19.2
  EXPECT_EQ(100, h.indexTenths);
}

}  // namespace
