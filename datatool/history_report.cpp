/*
 * Lays out a player's worked-out history as a text report or as one JSON object. Both forms take
 * their numbers from the same PlayerHistory and only round or format them. Stored dates are turned
 * from CP437 into UTF-8 on the way out, while the owner's names go out as they come.
 */
#include "datatool/history_report.h"

#include <cmath>
#include <cstdio>

#include "platform/core/cp437.h"

namespace datatool {

namespace {

std::string utf8(const std::string& cp437Text) { return platform::cp437::toTerminalText(cp437Text, true); }

// Keeps the value a number for JSON, where the text report formats it instead: 87.456 becomes 8746
// hundredths, then 87.46.
double twoPlaces(double value) { return std::round(value * 100.0) / 100.0; }

// format must take exactly one double. Text beyond 31 characters is cut off.
std::string formatted(const char* format, double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Text that is already too wide is returned whole, so a column may shift but no digit is lost.
std::string padLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Counts bytes, not characters, so a date with a character of several bytes in UTF-8 gets fewer
// blanks.
std::string padRight(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The widths 5, 2, 10, 5, 8 and 14 match the heading line in historyText, so change both together.
std::string roundLine(const HistoryRound& r) {
  return padLeft(std::to_string(r.slot), 5) + "  " + padRight(utf8(r.date), 10) + padLeft(std::to_string(r.score), 5) +
         padLeft(std::to_string(r.rating), 8) + padLeft(std::to_string(r.differential), 14) + "\n";
}

std::string statisticsText(const PlayerHistory& h) {
  const HistoryStatistics& s = h.statistics;
  return "Statistics:\n"
         "  Rounds:                                 " +
         std::to_string(h.rounds.size()) + "\n" +
         "  Average score:                          " + formatted("%.2f", s.averageScore) + "\n" +
         "  Average differential:                   " + formatted("%.2f", s.averageDifferential) + "\n" +
         "  Best differential:                      " + std::to_string(s.bestDifferential) + "\n" +
         "  Worst differential:                     " + std::to_string(s.worstDifferential) + "\n" +
         "  Average differential of the last 5:     " + formatted("%.2f", s.last5Average) + "\n";
}

std::string indexText(const PlayerHistory& h) {
  return std::string(
             "WHS-style index (not an official Handicap Index: slope 113, no playing-conditions\n"
             "adjustment, differentials are score minus rating): ") +
         (h.indexTenths ? tenthsText(*h.indexTenths) : "none below 3 rounds") + "\n";
}

}  // namespace

// The sign is written separately because whole-number division would lose it: -4 / 10 is 0, yet -4
// has to read "-0.4". 123 gives "12.3".
std::string tenthsText(int tenths) {
  return (tenths < 0 ? "-" : "") + std::to_string(std::abs(tenths) / 10) + "." + std::to_string(std::abs(tenths) % 10);
}

std::string noRoundNotice() {
  return "AN ERROR HAS OCCURRED A score must be entered before you can use this option. Please goto ADD A NEW SCORE "
         "TO LIST before attempting to CALCULATE YOUR HANDICAP.";
}

// Meant for a history with at least one round. With none it would print the zeros of an unfilled
// PlayerHistory as if they were results, so the handicap command prints noRoundNotice instead.
std::string historyText(const HistoryOwner& owner, const PlayerHistory& h) {
  std::string out = "Player: " + (owner.playerName ? *owner.playerName + " (" + owner.fileName + ")" : owner.fileName) +
                    "\n\nRounds, oldest first:\n Slot  Date      Score  Rating  Differential\n";
  for (const HistoryRound& r : h.rounds) out += roundLine(r);
  out += "\nThese Differentials were relevant in calculating your HANDICAP:\n";
  for (size_t i = 0; i < h.used.size(); ++i)
    out += padLeft(std::to_string(i + 1), 4) + ".)" + padLeft(std::to_string(h.used[i].differential), 6) + "    " +
           utf8(h.used[i].date) + "\n";
  out += "\nYour Handicap is : " + std::to_string(h.handicap) + "\n";
  if (h.fewerThanFive) out += "Your Handicap is based on less than the required minimun of 5 rounds.\n";
  return out + "\n" + statisticsText(h) + "\n" + indexText(h);
}

// Takes a history without rounds as well: the lists are then empty and the figures null, so a
// reader can tell a missing value from a real 0. ordered_json keeps the keys in the order they are
// set here.
nlohmann::ordered_json historyJson(const HistoryOwner& owner, const PlayerHistory& h) {
  nlohmann::ordered_json out;
  out["player"] = owner.playerName ? nlohmann::ordered_json(*owner.playerName) : nlohmann::ordered_json(nullptr);
  out["file"] = owner.fileName;
  // Set to an array before the loop, as a key that never gets an element would otherwise be left
  // null instead of [].
  out["rounds"] = nlohmann::ordered_json::array();
  for (const HistoryRound& r : h.rounds)
    out["rounds"].push_back({{"slot", r.slot},
                             {"date", utf8(r.date)},
                             {"score", r.score},
                             {"rating", r.rating},
                             {"differential", r.differential}});
  out["used"] = nlohmann::ordered_json::array();
  for (const HistoryRound& r : h.used) out["used"].push_back(r.differential);
  // Without a round there is no handicap and no statistic: each is null.
  const bool none = h.rounds.empty();
  // Takes int and double alike, and wraps both outcomes in the JSON type because the two branches
  // need a common one.
  auto orNull = [none](auto value) { return none ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value); };
  out["handicap"] = orNull(h.handicap);
  // True without rounds too, since none is also fewer than five.
  out["fewer_than_five"] = none || h.fewerThanFive;
  out["average_score"] = orNull(twoPlaces(h.statistics.averageScore));
  out["average_differential"] = orNull(twoPlaces(h.statistics.averageDifferential));
  out["best_differential"] = orNull(h.statistics.bestDifferential);
  out["worst_differential"] = orNull(h.statistics.worstDifferential);
  out["last5_average"] = orNull(twoPlaces(h.statistics.last5Average));
  // Stored in tenths, so 123 goes out as 12.3. This has its own test because one or two rounds
  // give a handicap but no index.
  out["whs_style_index"] =
      h.indexTenths ? nlohmann::ordered_json(*h.indexTenths / 10.0) : nlohmann::ordered_json(nullptr);
  return out;
}

}  // namespace datatool
