// CSV and JSON rows checked against a layout: every error named by its
// line (or JSON path) and field, all of them at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datatool/input_table.h"
#include "datatool/records_in.h"
#include "formats/directory_record.h"
#include "formats/overview_record.h"
#include "formats/player_file.h"

namespace {

using datatool::readCsvTable;
using datatool::readJsonTable;
using datatool::recordsFromTable;

// Seventeen columns, and overviewRow gives its values in this same order, so a column added or
// moved here has to be matched there.
const std::string kOverviewHeader =
    "course_name,pro_shop,club_house,week_day_rate_9,week_day_rate_18,weekend_rate_9,weekend_rate_18,"
    "power_cart_rate_9,power_cart_rate_18,pull_cart_rate_9,pull_cart_rate_18,par,yardage,"
    "comments_1,comments_2,comments_3,comments_4";

// The arguments go in unquoted, so a name holding a comma, quote or line break must arrive already
// quoted, as "\"Two\nlines\"" does below. The rate fills week_day_rate_9 alone; the other seven
// rates are 0.
std::string overviewRow(const std::string& name, const std::string& par = "72", const std::string& rate = "12.5") {
  return name + ",Shop,Club," + rate + ",0,0,0,0,0,0,0," + par + ",6800,\"a, b\",,,";
}

// Runs both stages, so what the reader finds wrong with the text and what the layout finds wrong
// with the values are both looked for in the one errors list.
datatool::RecordsIn overviewsFromCsv(const std::string& csv) {
  return recordsFromTable(formats::overviewLayout(), readCsvTable(csv));
}

TEST(CsvIn, RowsBecomeRecords) {
  // The byte order mark must not become part of the first column's name, or course_name would be
  // unknown. The line ends are mixed on purpose: CR LF twice, then a bare LF.
  const auto in = overviewsFromCsv("\xEF\xBB\xBF" + kOverviewHeader + "\r\n" + overviewRow("Alpha") + "\r\n" +
                                   overviewRow("\"Beta \"\"B\"\"\"") + "\n");
  ASSERT_EQ(std::vector<std::string>{}, in.errors);
  ASSERT_EQ(2 * sizeof(OverviewRecord), in.bytes.size());
  OverviewRecord r[2];
  // The size was asserted above, so the copy can't read past the end of the bytes.
  std::memcpy(r, in.bytes.data(), sizeof r);
  EXPECT_EQ("Alpha", r[0].courseName.str());
  EXPECT_EQ("Beta \"B\"", r[1].courseName.str());
  EXPECT_EQ("a, b", r[1].comments[0].str());
  EXPECT_EQ(72, r[0].par.get());
  EXPECT_EQ(12.5, r[0].weekDayRate9.toDouble());
  // Unused bytes after a text are zero.
  EXPECT_EQ(0, r[0].courseName.chars[5]);
}

TEST(CsvIn, EveryErrorByLineAndField) {
  const std::string csv = kOverviewHeader + "\n" + overviewRow("Good") + "\n" + overviewRow("\"Two\nlines\"", "99999") +
                          "\n" + overviewRow("Third", "7", "cheap") + "\n" + "short,row\n" +
                          overviewRow(std::string(51, 'x')) + "\n";
  const auto in = overviewsFromCsv(csv);
  const std::vector<std::string> expected = {
      "line 3, field course_name: the control character U+000A; a text's code 10 is written \xE2\x97\x99 (U+25D9)",
      "line 3, field par: 99999 is outside 16 bits (-32768 to 32767)",
      "line 5, field week_day_rate_9: \"cheap\" is no number",
      "line 6: 2 fields, where the header row has 17",
      "line 7, field course_name: a text of 51 characters, longer than the 50 the field holds",
  };
  EXPECT_EQ(expected, in.errors);
}

TEST(CsvIn, ColumnsUnknownMissingOrTwiceAreSaidOnceForTheHeader) {
  // This header has par where yardage should be and adds green_fee, yet only the repeated column
  // is reported. It names 18 columns and each row has 17 values and one more, so no error about
  // the number of fields joins in.
  const std::string header =
      "course_name,pro_shop,club_house,week_day_rate_9,week_day_rate_18,weekend_rate_9,"
      "weekend_rate_18,power_cart_rate_9,power_cart_rate_18,pull_cart_rate_9,pull_cart_rate_18,"
      "par,par,comments_1,comments_2,comments_3,comments_4,green_fee";
  const auto in = overviewsFromCsv(header + "\n" + overviewRow("A") + ",x\n" + overviewRow("B") + ",y\n");
  const std::vector<std::string> expected = {
      "line 1: the column par is named twice",
  };
  EXPECT_EQ(expected, in.errors);
  const auto unknown = overviewsFromCsv("\n" + kOverviewHeader + ",green_fee\n" + overviewRow("A") + ",1\n");
  EXPECT_EQ(std::vector<std::string>{"line 2: the column green_fee is no field of an overview record"}, unknown.errors);
  // Cutting at the last comma drops comments_4. With no rows after the header, the error has to
  // come from the header alone.
  std::string missing = kOverviewHeader.substr(0, kOverviewHeader.rfind(','));
  EXPECT_EQ(std::vector<std::string>{"line 1: the column comments_4 is missing"},
            overviewsFromCsv(missing + "\n").errors);
}

TEST(CsvIn, BrokenQuotingIsOneError) {
  const auto in = overviewsFromCsv(kOverviewHeader + "\n\"open quote,Shop\n");
  ASSERT_EQ(1u, in.errors.size());
  EXPECT_EQ(0u, in.errors[0].find("line 2: ")) << in.errors[0];
  EXPECT_TRUE(in.bytes.empty());
}

TEST(CsvIn, DerivedColumnsMustAgree) {
  // The columns in_yards and total_par are left out of this header, while out_yards and
  // total_yards are given and have to agree with the holes: 9 x 400 = 3600 and 3600 + 9 x 300 =
  // 6300.
  std::string header = "course_name,address,city,postal_code,pro_shop_number,club_house_number,nineteenth_hole";
  std::string row = "C,A,B,P,1,2,yes";
  for (int h = 1; h <= 18; ++h) header += ",yards_" + std::to_string(h);
  for (int h = 1; h <= 18; ++h) header += ",par_" + std::to_string(h);
  for (int h = 1; h <= 18; ++h) row += h <= 9 ? ",400" : ",300";
  for (int h = 1; h <= 18; ++h) row += ",4";
  header += ",tees_played,out_yards,total_yards,deleted";
  const auto good =
      recordsFromTable(formats::directoryLayout(), readCsvTable(header + "\n" + row + ",Blue,3600,6300,false\n"));
  ASSERT_EQ(std::vector<std::string>{}, good.errors);
  DirectoryRecord d;
  std::memcpy(&d, good.bytes.data(), sizeof d);
  // Worked out from the holes, as the table has no such columns: 9 x 300 = 2700, and 18 x 4 = 72
  // for the par.
  EXPECT_EQ(2700, d.inYards.get());
  EXPECT_EQ(72, d.totalPar.get());
  const auto bad =
      recordsFromTable(formats::directoryLayout(), readCsvTable(header + "\n" + row + ",Blue,3500,6300,true\n"));
  const std::vector<std::string> expected = {
      "line 2, field out_yards: 3500, where the record's other fields give 3600",
      "line 2, field deleted: true, but only a record whose texts are each one blank is deleted",
  };
  EXPECT_EQ(expected, bad.errors);
}

TEST(JsonIn, ObjectsBecomeRecordsAndErrorsHaveTheirPath) {
  // The closing brace is left off, so that further members can be appended to the same object
  // below.
  std::string object =
      "{\"course_name\": \"A\", \"pro_shop\": \"\", \"club_house\": \"\", \"par\": 72, \"yardage\": 6500";
  for (const char* rate : {"week_day_rate_9", "week_day_rate_18", "weekend_rate_9", "weekend_rate_18",
                           "power_cart_rate_9", "power_cart_rate_18", "pull_cart_rate_9", "pull_cart_rate_18"})
    object += std::string(", \"") + rate + "\": 0.1";
  for (int line = 1; line <= 4; ++line) object += ", \"comments_" + std::to_string(line) + "\": \"\"";
  const auto good = recordsFromTable(formats::overviewLayout(), readJsonTable("[" + object + "}]"));
  ASSERT_EQ(std::vector<std::string>{}, good.errors);
  OverviewRecord r;
  std::memcpy(&r, good.bytes.data(), sizeof r);
  const uint8_t tenth[6] = {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
  // Comparing the stored bytes catches a change in how 0.1 is rounded, which a comparison of
  // printed values could miss.
  EXPECT_EQ(0, std::memcmp(tenth, r.pullCartRate18.bytes, 6));
  // The first object is good, so the errors start at $[1], paths counting from 0. The second par
  // is both a repeat and a string, and gives two errors.
  const std::string bad = "[" + object + "}, " + object + ", \"par\": \"72\", \"extra\": 1, \"deleted\": 0}, {}]";
  const auto in = recordsFromTable(formats::overviewLayout(), readJsonTable(bad));
  EXPECT_EQ("$[1].par: given twice", in.errors.at(0));
  EXPECT_EQ("$[1].par: a number belongs here", in.errors.at(1));
  EXPECT_EQ("$[1].extra: no such field in an overview record", in.errors.at(2));
  EXPECT_EQ("$[1].deleted: true or false belongs here", in.errors.at(3));
  EXPECT_EQ("$[2]: the field course_name is missing", in.errors.at(4));
}

TEST(JsonIn, SyntaxAndShapeErrors) {
  // Column 18 is the closing brace standing where the value should be, with columns counted from
  // 1.
  EXPECT_EQ(0u, readJsonTable("[{\"course_name\": }]").errors.at(0).find("line 1, column 18: syntax error"));
  EXPECT_EQ("$[0].course_name: an array where a field's value belongs",
            readJsonTable("[{\"course_name\": [1]}]").errors.at(0));
  EXPECT_EQ("$: a value where an array of records or a player's file belongs", readJsonTable("42").errors.at(0));
  EXPECT_EQ("$.name: a string where only \"header\" and \"rounds\" belong",
            readJsonTable("{\"name\": \"x\"}").errors.at(0));
  // The reader checks only the shape: a header with one field and a round with only its slot pass
  // here, as fields are checked against a layout later.
  const auto player = readJsonTable("{\"header\": {\"next_slot\": 1}, \"rounds\": [{\"slot\": 1}]}");
  EXPECT_TRUE(player.errors.empty());
  EXPECT_TRUE(player.object);
  EXPECT_TRUE(player.hasHeader);
  EXPECT_EQ("$.rounds[0]", player.rows.at(0).place);
}

}  // namespace
