/*
 * Builds the four field tables that tie names to places in the packed record structs. Each
 * accessor makes its table on the first call and hands out the same object from then on. The
 * offsets come from offsetof and sizeof and so follow the structs, while the text capacities are
 * repeated by hand and must be changed together with them. The derive and deleted functions take
 * raw bytes, copy them into a struct to work on, and derive copies the result back.
 */
#include "formats/layout.h"

#include <cstring>

#include "formats/directory_record.h"
#include "formats/overview_record.h"
#include "formats/player_file.h"

namespace formats {
namespace {

template <class Record>
Record recordOf(std::span<const uint8_t> bytes) {
  // Copied rather than cast, so the bytes need no struct behind them; the span must hold at least
  // sizeof(Record) bytes.
  Record r;
  std::memcpy(&r, bytes.data(), sizeof r);
  return r;
}

// Gives the typed isDeleted of each record the signature that Layout::isDeleted points to.
template <class Record>
bool isDeletedRecord(std::span<const uint8_t> bytes) {
  return isDeleted(recordOf<Record>(bytes));
}

Field text(std::string name, size_t offset, int capacity) { return {std::move(name), offset, Kind::Text, capacity}; }
Field integer(std::string name, size_t offset, bool derived = false) {
  return {std::move(name), offset, Kind::Integer, 0, derived};
}
Field real(std::string name, size_t offset) { return {std::move(name), offset, Kind::Real}; }

std::vector<Field> overviewFields() {
  using R = OverviewRecord;
  std::vector<Field> f = {
      text("course_name", offsetof(R, courseName), 50),
      text("pro_shop", offsetof(R, proShop), 12),
      text("club_house", offsetof(R, clubHouse), 12),
      real("week_day_rate_9", offsetof(R, weekDayRate9)),
      real("week_day_rate_18", offsetof(R, weekDayRate18)),
      real("weekend_rate_9", offsetof(R, weekendRate9)),
      real("weekend_rate_18", offsetof(R, weekendRate18)),
      real("power_cart_rate_9", offsetof(R, powerCartRate9)),
      real("power_cart_rate_18", offsetof(R, powerCartRate18)),
      real("pull_cart_rate_9", offsetof(R, pullCartRate9)),
      real("pull_cart_rate_18", offsetof(R, pullCartRate18)),
      integer("par", offsetof(R, par)),
      integer("yardage", offsetof(R, yardage)),
  };
  // A line takes 66 bytes, the length byte and 65 characters, so the four start at 129, 195, 261
  // and 327 and end with the record at 393.
  for (int line = 0; line < 4; ++line)
    f.push_back(
        text("comments_" + std::to_string(line + 1), offsetof(R, comments) + sizeof(R::comments[0]) * line, 65));
  return f;
}

std::vector<Field> directoryFields() {
  using R = DirectoryRecord;
  std::vector<Field> f = {
      text("course_name", offsetof(R, courseName), 50),
      text("address", offsetof(R, address), 30),
      text("city", offsetof(R, city), 25),
      text("postal_code", offsetof(R, postalCode), 10),
      text("pro_shop_number", offsetof(R, proShopNumber), 12),
      text("club_house_number", offsetof(R, clubHouseNumber), 12),
      text("nineteenth_hole", offsetof(R, nineteenthHole), 3),
  };
  // Yards and par alternate in the record but are listed as 18 yards, then 18 pars: yards_18 lies
  // at 149 + 4 * 17 = 217 and par_18 two bytes on.
  for (int hole = 0; hole < 18; ++hole)
    f.push_back(integer("yards_" + std::to_string(hole + 1), offsetof(R, holes) + sizeof(HoleCard) * hole));
  for (int hole = 0; hole < 18; ++hole)
    f.push_back(integer("par_" + std::to_string(hole + 1), offsetof(R, holes) + sizeof(HoleCard) * hole + 2));
  for (auto [name, offset] : {std::pair{"in_yards", offsetof(R, inYards)},
                              {"in_par", offsetof(R, inPar)},
                              {"out_yards", offsetof(R, outYards)},
                              {"out_par", offsetof(R, outPar)},
                              {"total_yards", offsetof(R, totalYards)},
                              {"total_par", offsetof(R, totalPar)}})
    f.push_back(integer(name, offset, true));
  f.push_back(text("tees_played", offsetof(R, teesPlayed), 15));
  return f;
}

void deriveDirectory(std::span<uint8_t> bytes) {
  DirectoryRecord r = recordOf<DirectoryRecord>(bytes);
  computeTotals(r);
  std::memcpy(bytes.data(), &r, sizeof r);
}

void deriveScore(std::span<uint8_t> bytes) {
  ScoreRecord r = recordOf<ScoreRecord>(bytes);
  // A score of 85 on a rating of 71 gives 14. The difference is stored in 16 bits and wraps beyond
  // them.
  r.differential.set(r.score.get() - r.courseRating.get());
  std::memcpy(bytes.data(), &r, sizeof r);
}

}  // namespace

// Takes the first field whose name matches exactly, case included. The pointer leads into the
// layout's own vector; for the tables below, which are static, it stays valid until the program
// ends.
const Field* Layout::find(std::string_view fieldName) const {
  for (const Field& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const Layout& overviewLayout() {
  // No field of the overview is derived, hence the null derive, which a caller must test for
  // before calling.
  static const Layout layout{"overview", sizeof(OverviewRecord), overviewFields(), nullptr,
                             isDeletedRecord<OverviewRecord>};
  return layout;
}

const Layout& directoryLayout() {
  static const Layout layout{"directory", sizeof(DirectoryRecord), directoryFields(), deriveDirectory,
                             isDeletedRecord<DirectoryRecord>};
  return layout;
}

const Layout& scoreLayout() {
  // isDeleted stays null: a slot without a round is known by its date of one blank.
  static const Layout layout{"round",
                             sizeof(ScoreRecord),
                             {{"round_date", offsetof(ScoreRecord, roundDate), Kind::RoundDate, 8},
                              integer("score", offsetof(ScoreRecord, score)),
                              integer("course_rating", offsetof(ScoreRecord, courseRating)),
                              integer("differential", offsetof(ScoreRecord, differential), true)},
                             deriveScore};
  return layout;
}

const Layout& playerHeaderLayout() {
  // Sets neither derive nor isDeleted, and lists the three numbers only: the bytes before them in
  // the slot get no field.
  static const Layout layout{"header",
                             sizeof(PlayerHeader),
                             {integer("next_slot", offsetof(PlayerHeader, nextSlot)),
                              integer("next_round_20", offsetof(PlayerHeader, nextRound20)),
                              integer("next_round_21", offsetof(PlayerHeader, nextRound21))}};
  return layout;
}

}  // namespace formats
