// The history as JSON and as text: the keys in their order, the values of a
// small file, null where the index has too few rounds.
#include "datatool/history_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datatool;

// Builds a player's file from (score, rating) pairs, added oldest first to a new file's bytes. The
// date has one digit for the day after a fixed 0, so at most nine rounds give well-formed dates.
PlayerFileContents fileOf(const std::vector<std::pair<int, int>>& scoresAndRatings) {
  PlayerFileContents file = *decodePlayerFile(newPlayerFileBytes());
  int day = 1;
  for (auto [score, rating] : scoresAndRatings)
    addRound(file, scoreRecordOf("24/06/0" + std::to_string(day++), score, rating));
  return file;
}

// The differentials are 90 - 72 = 18, 84 - 72 = 12 and 97 - 72 = 25; the values below follow from
// these. ordered_json keeps keys as inserted, where plain json would sort them and hide their
// order.
TEST(HistoryReport, JsonHasTheKeysInOrder) {
  const nlohmann::ordered_json j =
      historyJson({"JOHN SMITH", "JOHNSMIT.dat"}, playerHistory(fileOf({{90, 72}, {84, 72}, {97, 72}})));
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ((std::vector<std::string>{"player", "file", "rounds", "used", "handicap", "fewer_than_five",
                                      "average_score", "average_differential", "best_differential",
                                      "worst_differential", "last5_average", "whs_style_index"}),
            keys);
  // Fatal, because indexing a const array past its end is not checked.
  ASSERT_EQ(3u, j["rounds"].size());
  std::vector<std::string> roundKeys;
  for (auto it = j["rounds"][0].begin(); it != j["rounds"][0].end(); ++it) roundKeys.push_back(it.key());
  EXPECT_EQ((std::vector<std::string>{"slot", "date", "score", "rating", "differential"}), roundKeys);
  EXPECT_EQ("JOHN SMITH", j["player"]);
  EXPECT_EQ("JOHNSMIT.dat", j["file"]);
  EXPECT_EQ(nlohmann::ordered_json::parse(R"({"slot":3,"date":"24/06/03","score":97,"rating":72,"differential":25})"),
            j["rounds"][2]);
  // With three rounds only the lowest differential is used, the 12 of the second round.
  EXPECT_EQ(nlohmann::ordered_json::parse("[12]"), j["used"]);
  EXPECT_EQ(12, j["handicap"]);  // 11.52
  EXPECT_EQ(true, j["fewer_than_five"]);
  EXPECT_DOUBLE_EQ(90.33, j["average_score"].get<double>());  // 271 / 3
  // 55 / 3 = 18.333, given to two decimals like the average score.
  EXPECT_DOUBLE_EQ(18.33, j["average_differential"].get<double>());
  EXPECT_EQ(12, j["best_differential"]);
  EXPECT_EQ(25, j["worst_differential"]);
  // With fewer than five rounds the average is over those there are, so it equals the one over all
  // three.
  EXPECT_DOUBLE_EQ(18.33, j["last5_average"].get<double>());
  // Compared as dumped text, to show a number with its one decimal: an integer would read 10, and
  // a string would carry quotes.
  EXPECT_EQ("10.0", j["whs_style_index"].dump());  // 12 - 2.0
}

// The differentials are 80 - 71 = 9 and 75 - 72 = 3. Two rounds still give a handicap, 3 * 0.96,
// though no index.
TEST(HistoryReport, JsonIndexIsNullBelowThreeRoundsAndThePlayerWhenAFileWasNamed) {
  const nlohmann::ordered_json j =
      historyJson({std::nullopt, "ANNAANNA.dat"}, playerHistory(fileOf({{80, 71}, {75, 72}})));
  EXPECT_TRUE(j["whs_style_index"].is_null());
  EXPECT_TRUE(j["player"].is_null());
  EXPECT_EQ(9, j["rounds"][0]["differential"]);
  EXPECT_EQ(3, j["rounds"][1]["differential"]);
  EXPECT_EQ(3, j["handicap"]);  // 2.88
}

// No round, no handicap and no statistic: null, not a 0 that reads as one.
TEST(HistoryReport, JsonOfAFileWithoutRoundsHasEveryKeyAndNullValues) {
  const nlohmann::ordered_json j = historyJson({"NEW PLAYER", "NEWPPLAY.dat"}, playerHistory(fileOf({})));
  // The whole object is compared, so a missing or an added key fails as well. The flag for fewer
  // than five rounds stays a plain true, as it holds for no rounds too.
  EXPECT_EQ(nlohmann::ordered_json::parse(R"({"player": "NEW PLAYER", "file": "NEWPPLAY.dat", "rounds": [],
      "used": [], "handicap": null, "fewer_than_five": true, "average_score": null, "average_differential": null,
      "best_differential": null, "worst_differential": null, "last5_average": null, "whs_style_index": null})"),
            j);
}

TEST(HistoryReport, TextListsTheRoundsTheUsedAndTheLabelledIndex) {
  const std::string text = historyText({"JOHN SMITH", "JOHNSMIT.dat"}, playerHistory(fileOf({{90, 72}, {84, 72}})));
  EXPECT_NE(std::string::npos, text.find("Player: JOHN SMITH (JOHNSMIT.dat)\n"));
  // One string over three lines: the rounds must follow the heading directly, oldest first, with
  // their columns aligned.
  EXPECT_NE(std::string::npos, text.find(" Slot  Date      Score  Rating  Differential\n"
                                         "    1  24/06/01     90      72            18\n"
                                         "    2  24/06/02     84      72            12\n"));
  // The lowest differential, 12, listed with the date of the round it came from.
  EXPECT_NE(std::string::npos, text.find("   1.)    12    24/06/02\n"));
  EXPECT_NE(std::string::npos, text.find("Your Handicap is : 12\n"));
  EXPECT_NE(std::string::npos, text.find("Your Handicap is based on less than the required minimun of 5 rounds.\n"));
  // The note and the reason for the absent index appear even though two rounds give no index
  // value.
  EXPECT_NE(std::string::npos, text.find("not an official Handicap Index"));
  EXPECT_NE(std::string::npos, text.find("none below 3 rounds"));
}

// Values are whole tenths, as the history holds its index.
TEST(HistoryReport, TenthsAsNumbers) {
  EXPECT_EQ("9.4", tenthsText(94));
  EXPECT_EQ("-1.3", tenthsText(-13));
  // Integer division of -5 by 10 gives 0 and loses the sign, so this case checks that the minus
  // survives.
  EXPECT_EQ("-0.5", tenthsText(-5));
  EXPECT_EQ("54.0", tenthsText(540));
}

}  // namespace
