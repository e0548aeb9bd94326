/*
 * Builds an invented set of golf records in memory from fixed tables and one generator with a
 * constant seed. For each course demoFolder makes the directory record first and hands it to
 * overviewRecord, so both carry the same name, par and yardage. Deleted records are put in
 * afterwards and draw no numbers. Players' files are made by adding rounds to a new, empty file.
 * The functions that draw share one Dice, so a draw added, dropped or moved changes the values
 * after it.
 */
#include "datatool/demo_data.h"

#include <random>

#include "formats/deletion.h"

namespace datatool {

namespace {

struct Course {
  const char* name;
  const char* city;
  // Text, not a number, so that codes such as "06278" keep their leading zero.
  const char* postalCode;
};

// clang-format off
const Course kCourses[] = {
    {"Alder Creek Golf Club", "Millbrook", "12545"},        {"Birchwood Links", "Harlan Falls", "43107"},
    {"Blue Heron Country Club", "Port Ellery", "29577"},    {"Cedar Hollow Golf Course", "Ashford", "06278"},
    {"Copper Ridge Golf Club", "Silver Bend", "80424"},     {"Deer Run Municipal", "Oak Grove", "72732"},
    {"Eagle's Rest Golf Club", "Lakeview", "49858"},         {"Fox Meadow Country Club", "Brewster", "10509"},
    {"Glen Abbey Public Links", "Kingsford", "61350"},      {"Granite Falls Golf Course", "Stonington", "04681"},
    {"Harbor Point Golf Club", "Bay Harbor", "49770"},      {"Hickory Hills Golf Course", "Mount Vernon", "43050"},
    {"Indian Springs Golf Club", "Clearwater", "67026"},    {"Juniper Dunes Golf Links", "Pasco Flats", "99301"},
    {"Kettle Moraine Golf Club", "Dousman", "53118"},       {"Lakeside Pines Golf Course", "Pine Lake", "30072"},
    {"Maple Leaf Country Club", "Granby", "01033"},         {"Meadowbrook Golf Course", "Fairhaven", "02719"},
    {"Mill Race Golf Club", "Benton", "17814"},             {"North Shore Links", "Winthrop", "02152"},
    {"Oak Knoll Golf Club", "Cedar Rapids", "52402"},       {"Old Orchard Golf Course", "Appleton", "54911"},
    {"Palmetto Dunes Golf Club", "Hilton Shores", "29928"}, {"Pebble Creek Golf Course", "Taylors", "29687"},
    {"Pine Barrens Golf Club", "Jackson", "08527"},         {"Quail Hollow Golf Course", "Mentor", "44060"},
    {"Red Tail Golf Club", "Devens", "01434"},              {"River Bend Golf Course", "Riverton", "82501"},
    {"Sandy Lane Golf Club", "Dunmore", "18512"},           {"Shadow Valley Golf Club", "Rogers", "72756"},
    {"Silver Lake Country Club", "Orland Park", "60462"},   {"Stone Bridge Golf Course", "Ann Arbor", "48108"},
    {"Sugar Hill Golf Club", "Franconia", "03580"},         {"Sunset Ridge Golf Course", "Northbrook", "60062"},
    {"Timber Trails Golf Club", "Countryside", "60525"},    {"Twin Oaks Golf Course", "Sayville", "11782"},
    {"Valley View Golf Club", "Bozeman", "59715"},          {"Whispering Pines Golf Course", "Trinity", "75862"},
    {"Willow Brook Golf Club", "Catlett", "20119"},         {"Woodland Hills Golf Course", "Nashua", "03062"},
};
// clang-format on

const char* const kStreets[] = {"Country Club Rd", "County Road 12", "Fairway Dr",     "Old Mill Rd", "Lakeshore Blvd",
                                "Route 9",         "Ridge Rd",       "Golf Course Ln", "Orchard St",  "Valley Pkwy"};
const char* const kTees[] = {"White", "Blue", "Gold", "Red", "Championship", "Blue/White"};
// "Yes" stands here twice, which gives it two of the four equal chances in pick.
const char* const kNineteenth[] = {"Yes", "No", "Yes", "Bar"};
const char* const kShops[] = {"Full", "Rentals", "Basic", "Full+Fitter", "None"};
const char* const kHouses[] = {"Restaurant", "Snack bar", "Grill", "Lounge", "None"};
const char* const kComments[] = {
    "Tee times a week ahead; call after 7 a.m.",
    "Twilight rate after 4 p.m. weekdays, carts included.",
    "Hilly back nine - take a cart in summer.",
    "Greens aerated in April and September.",
    "Soft spikes only. Collared shirts required.",
    "Driving range and practice green open at dawn.",
    "Senior discount Tuesdays, 10 % off green fees.",
    "Water on 7 holes; bring extra balls.",
    "League play Wednesday evenings from 5 p.m.",
    "Walking allowed any time; pull carts for rent.",
    "Reserve the 18th-hole patio for groups of 8 or more.",
    "Closed Mondays November through March.",
    "Fast, sloping greens; the 14th is a long par 3.",
    "Winter rules in effect until the fairways dry out.",
};

// Nine holes' pars (35 or 36) and what a hole of each par measures.
const int kNines[][9] = {
    {4, 4, 3, 5, 4, 4, 3, 4, 5}, {4, 5, 4, 3, 4, 4, 3, 5, 4}, {4, 3, 4, 4, 5, 4, 3, 4, 4}, {5, 4, 3, 4, 4, 3, 4, 4, 4}};

// The generator behind the varied fields. std::mt19937 gives the same sequence for a seed in every
// standard library, while the standard distributions may differ from one library to another, so
// the range is cut with a plain remainder.
class Dice {
 public:
  // Gives 0 to n - 1. n must be above 0, as the remainder by 0 is undefined.
  int below(int n) { return static_cast<int>(engine_() % static_cast<unsigned>(n)); }
  // Both ends can come up: between(135, 235) calls below(101), which gives 0 to 100, and so 135 to
  // 235. low must not be above high.
  int between(int low, int high) { return low + below(high - low + 1); }
  // The length comes from the array's type, so a table can grow or shrink without a change here,
  // though its new length shifts what is picked from it.
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::mt19937 engine_{19870401u};
};

// The last part runs from 0100 to 0199, the 555 numbers set aside for fiction, so no real
// subscriber is listed. An example is 201-555-0100.
std::string phone(Dice& dice) {
  return std::to_string(dice.between(201, 989)) + "-555-0" + std::to_string(dice.between(100, 199));
}

// A price with cents: whole dollars and a quarter or 95 cents.
double price(Dice& dice, int low, int high) {
  // The cents are added after the dollars are drawn, so a price can pass high by up to 95 cents:
  // price(dice, 11, 26) reaches 26.95.
  static const double kCents[] = {0.0, 0.25, 0.5, 0.75, 0.95};
  return dice.between(low, high) + dice.pick(kCents);
}

// Fills a complete card for one course. The two nines are drawn separately, so one pattern may
// serve for both, and the course's par comes to 70, 71 or 72.
DirectoryRecord directoryRecord(const Course& c, Dice& dice) {
  DirectoryRecord r{};
  r.courseName.set(c.name);
  r.address.set(std::to_string(dice.between(12, 9800)) + " " + dice.pick(kStreets));
  r.city.set(c.city);
  r.postalCode.set(c.postalCode);
  r.proShopNumber.set(phone(dice));
  r.clubHouseNumber.set(phone(dice));
  r.nineteenthHole.set(dice.pick(kNineteenth));
  for (int nine = 0; nine < 2; ++nine) {
    // The 4 is the number of rows in kNines and has to follow it: a row added there is not picked
    // until this number grows.
    const int* pars = kNines[dice.below(4)];
    for (int i = 0; i < 9; ++i) {
      const int par = pars[i];
      // The ranges leave gaps between them (235 to 330, 465 to 480), so a hole's length always
      // fits its par.
      const int yards = par == 3 ? dice.between(135, 235) : par == 4 ? dice.between(330, 465) : dice.between(480, 590);
      // The second nine starts at index 9: its first hole is 1 * 9 + 0 = 9 and its last 1 * 9 + 8
      // = 17.
      r.holes[nine * 9 + i].par.set(par);
      r.holes[nine * 9 + i].yards.set(yards);
    }
  }
  // Has to wait until all 18 holes are set. overviewRecord later copies totalPar and totalYards
  // from this record.
  computeTotals(r);
  r.teesPlayed.set(dice.pick(kTees));
  return r;
}

// Needs a finished directory record, since name, par and yardage are taken from it and not drawn
// again.
OverviewRecord overviewRecord(const DirectoryRecord& card, Dice& dice) {
  OverviewRecord r{};
  r.courseName.set(card.courseName.str());
  r.proShop.set(dice.pick(kShops));
  r.clubHouse.set(dice.pick(kHouses));
  // The base for the other green fees, each of which adds a further price to it, so none falls
  // below the weekday nine. With 20.25 here and 3.50 drawn for the weekend, nine holes then cost
  // 23.75.
  const double week9 = price(dice, 11, 26);
  r.weekDayRate9 = Real6::fromDouble(week9);
  r.weekDayRate18 = Real6::fromDouble(week9 + price(dice, 8, 22));
  r.weekendRate9 = Real6::fromDouble(week9 + price(dice, 2, 6));
  r.weekendRate18 = Real6::fromDouble(week9 + price(dice, 14, 30));
  // The power cart's ranges do not overlap (at most 14.95 for nine holes, at least 15 for 18), so
  // the longer hire always costs more.
  r.powerCartRate9 = Real6::fromDouble(price(dice, 8, 14));
  r.powerCartRate18 = Real6::fromDouble(price(dice, 15, 24));
  r.pullCartRate9 = Real6::fromDouble(price(dice, 2, 4));
  r.pullCartRate18 = Real6::fromDouble(price(dice, 3, 6));
  r.par = card.totalPar;
  r.yardage = card.totalYards;
  // Up to four lines are filled, so comments needs at least four entries. The rest stay as the
  // record's initialisation left them, and the same remark may be drawn twice.
  const int lines = dice.between(1, 4);
  for (int i = 0; i < lines; ++i) r.comments[i].set(dice.pick(kComments));
  return r;
}

// A record as a deletion in the program leaves it, its numbers 0.
OverviewRecord deletedOverview() {
  OverviewRecord r{};
  // markDeleted gets the record as plain bytes with a table of texts, so nothing in the types ties
  // the two together: the table has to be the one for this record.
  markDeleted({reinterpret_cast<uint8_t*>(&r), sizeof r}, kOverviewDeletionTexts);
  return r;
}

// Works as deletedOverview does, with the directory's own texts. Neither takes the dice, so the
// number of deleted records can change without altering the courses.
DirectoryRecord deletedDirectoryRecord() {
  DirectoryRecord r{};
  markDeleted({reinterpret_cast<uint8_t*>(&r), sizeof r}, kDirectoryDeletionTexts);
  return r;
}

// One played round, its date as year/month/day text. The tables list rounds oldest first because
// demoPlayer adds them in table order.
struct DemoRound {
  const char* date;
  int score;
  int rating;
};

// Twenty-four rounds over a season, improving a little: the ring has turned
// and keeps the newest twenty.
const DemoRound kMargaret[] = {
    {"24/04/06", 94, 72}, {"24/04/13", 90, 71}, {"24/04/20", 97, 72}, {"24/04/27", 88, 70}, {"24/05/04", 91, 72},
    {"24/05/11", 86, 71}, {"24/05/18", 93, 72}, {"24/05/25", 84, 70}, {"24/06/01", 89, 72}, {"24/06/08", 87, 71},
    {"24/06/15", 95, 73}, {"24/06/22", 83, 70}, {"24/06/29", 85, 72}, {"24/07/06", 90, 72}, {"24/07/13", 82, 71},
    {"24/07/20", 88, 72}, {"24/07/27", 84, 70}, {"24/08/03", 81, 72}, {"24/08/10", 86, 71}, {"24/08/17", 92, 72},
    {"24/08/24", 80, 70}, {"24/08/31", 85, 72}, {"24/09/07", 83, 71}, {"24/09/14", 79, 72},
};
// A newer golfer: seven rounds, so far.
const DemoRound kDavid[] = {
    {"24/07/14", 108, 72}, {"24/07/28", 103, 71}, {"24/08/11", 110, 72}, {"24/08/25", 99, 70},
    {"24/09/01", 104, 72}, {"24/09/08", 97, 71},  {"24/09/15", 101, 72},
};

// Builds a player's file in the order the program would: a new file's bytes are decoded, the
// rounds are added one at a time, and the result is encoded back over the same bytes.
template <size_t N>
DemoPlayer demoPlayer(const std::string& name, const DemoRound (&rounds)[N]) {
  DemoPlayer p;
  p.name = name;
  p.fileName = makePlayerFileName(name).fileName;
  p.bytes = newPlayerFileBytes();
  // Read without a test for an empty result, so this relies on the bytes of a new file always
  // decoding.
  PlayerFileContents file = *decodePlayerFile(p.bytes);
  // Of the 24 rounds in kMargaret the first four are pushed out again, which leaves 24/05/04 as
  // the oldest one kept.
  for (const DemoRound& r : rounds) addRound(file, scoreRecordOf(r.date, r.score, r.rating));
  encodePlayerFile(file, p.bytes);
  return p;
}

}  // namespace

// Ends with 43 overviews and 42 directory entries: 40 courses in each, plus three and two deleted
// records.
DemoFolder demoFolder() {
  DemoFolder folder;
  Dice dice;
  for (const Course& c : kCourses) {
    folder.directory.push_back(directoryRecord(c, dice));
    // back() is the entry just added for this course, so the directory record has to be pushed
    // first.
    folder.overviews.push_back(overviewRecord(folder.directory.back(), dice));
  }
  // Deleted records where Delete left them, among the others.
  for (int at : {7, 22, 35}) folder.overviews.insert(folder.overviews.begin() + at, deletedOverview());
  // The positions rise, so a later insertion does not move an earlier one and each deleted record
  // ends at exactly the index given. As the two lists use different positions, a course's index
  // may differ between them: the one at 8 in kCourses is at 9 in overviews but at 8 here.
  for (int at : {12, 30}) folder.directory.insert(folder.directory.begin() + at, deletedDirectoryRecord());
  folder.players.push_back(demoPlayer(kDemoTrendPlayer, kMargaret));
  folder.players.push_back(demoPlayer("DAVID OKAFOR", kDavid));
  return folder;
}

}  // namespace datatool
