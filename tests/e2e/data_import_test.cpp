// parvella-data import and check as installed: each class of refused input
// with its message, exit code 2 and the file as it was; the round trip of
// export and import on files with every field at its limits.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/terminal_harness.h"
#include "gtest/gtest.h"

namespace e2e {
namespace {

// Runs the data tool for one test. The tests pass bare file names such as in.csv or out and then
// look for them through the same TempFolder, so the path given here ties a command to its files.
Outcome data(const TempFolder& dir, const std::vector<std::string>& args) {
  return run("parvella-data", args, dir.path());
}

// Builds a Pascal short string as it lies in a record: a length byte, the characters, then filler
// up to the capacity, so the result takes capacity + 1 bytes. text("Old", 50) is 51 bytes
// beginning with 3. The text must not be longer than the capacity, because the unsigned
// subtraction would wrap round and the string constructor would throw.
std::string text(const std::string& s, size_t capacity, char fill = '\0') {
  return std::string(1, static_cast<char>(s.size())) + s + std::string(capacity - s.size(), fill);
}
// Low byte first, whatever the byte order of the machine. The masks keep just 16 bits: 6500
// (0x1964) gives 64 19, -32768 gives 00 80, and a value beyond 16 bits wraps, which round() relies
// on for its extreme score.
std::string int16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// Takes the length from the vector, so zero bytes inside a real survive; building the string from
// a C literal would stop at the first one.
std::string bytes(std::vector<uint8_t> b) { return std::string(b.begin(), b.end()); }

// Reals as Free Pascal's runtime writes them: 0.1, 19.99, the largest, the
// smallest, -2.25 and 0.
// clang-format off
const std::vector<std::string> kReals = {
    bytes({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}), bytes({0x85, 0xB8, 0x1E, 0x85, 0xEB, 0x1F}),
    bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), bytes({0x01, 0, 0, 0, 0, 0}),
    bytes({0x82, 0, 0, 0, 0, 0x90}),             bytes({0, 0, 0, 0, 0, 0}),
    bytes({0x84, 0, 0, 0, 0, 0x48}),             bytes({0x89, 0x00, 0x00, 0x00, 0x80, 0x7A})};

// Texts full to their capacity with characters from all over code page 437
// but the control codes, integers at both ends of 16 bits.
std::string fullText(size_t capacity, int seed) {
  std::string s;
  for (size_t i = 0; i < capacity; ++i) {
    // The codes stay within 32 to 255. The step of 13 shares no factor with 224, so a field meets
    // no repeated remainder before 224 characters, and the seed shifts the start so that
    // neighbouring fields differ. With seed 1 the first two codes are 39 and 52.
    const size_t c = 32 + (static_cast<size_t>(seed) * 7 + i * 13) % 224;
    // Code 127 is a control character too, so 128 takes its place and the text stays free of
    // control codes.
    s += static_cast<char>(c == 127 ? 128 : c);
  }
  return text(s, capacity);
}

// With showable rates only (with cents, as the form shows them), or with
// every real of kReals.
std::string overviewAtLimits(bool everyReal = true) {
  // One overview record of 393 bytes: texts of 51 + 13 + 13 = 77, eight reals of 6 up to offset
  // 125, par and yardage up to 129, then four comments of 66. The tests that patch or read single
  // bytes count on these offsets.
  std::string r = fullText(50, 1) + fullText(12, 2) + text("", 12);
  // The condition groups as (everyReal || i % 2). Without everyReal the reals at odd places stay
  // and those at even places become kReals[1], so the largest and the negative one drop out.
  for (size_t i = 0; i < kReals.size(); ++i) r += everyReal || i % 2 ? kReals[i] : kReals[1];
  r += int16(-32768) + int16(32767);
  // The comments cover what is hard for CSV: a full text, quotes together with a comma, an empty
  // text, and a single blank that must not be trimmed to empty.
  r += fullText(65, 3) + text("\"quoted\", with a comma", 65) + text("", 65) + text(" ", 65);
  return r;
}

std::string directoryAtLimits() {
  // One directory record of 249 bytes: 149 of texts, 18 holes of 4 bytes up to offset 221, six
  // totals up to 233, and a last text of 16.
  std::string r = fullText(50, 4) + fullText(30, 5) + fullText(25, 6) + fullText(10, 7) + fullText(12, 8) +
                  fullText(12, 9) + text("Yes", 3);
  int out = 0, in = 0, outPar = 0, inPar = 0;
  for (int hole = 1; hole <= 18; ++hole) {
    // The two extreme yardages stand next to each other on the first nine holes so that they
    // cancel to -1. The sums therefore fit 16 bits: out is -1 + 4200 = 4199, in is 12600 and the
    // total 16799.
    const int yards = hole == 1 ? 32767 : hole == 2 ? -32768 : 100 * hole, par = hole % 5;
    r += int16(yards) + int16(par);
    (hole <= 9 ? out : in) += yards;
    (hole <= 9 ? outPar : inPar) += par;
  }
  // The totals of holes 10 to 18 come before those of holes 1 to 9, so the in yards lie at offset
  // 221 and the out yards at 225. They must agree with the holes, since check compares them.
  r += int16(in) + int16(inPar) + int16(out) + int16(outPar) + int16(out + in) + int16(outPar + inPar);
  return r + fullText(15, 10);
}

// One slot of a player file, 15 bytes: the date in 9, then score at offset 9, rating at 11 and
// differential at 13. The differential is derived here, so a caller cannot give one that
// disagrees; 32767 and -32768 give 65535, which is stored as -1.
std::string round(const std::string& date, int score, int rating) {
  return text(date, 8) + int16(score) + int16(rating) + int16(score - rating);
}

// A full ring whose oldest round is in slot 6: 25 rounds were added.
std::string wrappedPlayerFile() {
  // Slot 0 comes before the 20 slots of the ring and holds a date of one blank, the mark of an
  // empty slot. It shifts the others, so slot n begins at byte 15 * n.
  std::string f = round(" ", 0, 0);
  for (int slot = 1; slot <= 20; ++slot) {
    // Slot 6 gives 0, slot 20 gives 14, slot 1 gives 15 and slot 5, the newest, gives 19.
    const int n = slot >= 6 ? slot - 6 : slot + 14;  // 0 the oldest
    // Two rounds carry edge cases: the fourth oldest (slot 9) has an empty date, which differs
    // from the blank of an empty slot, and the eighth oldest (slot 13) has a score and rating at
    // the ends of 16 bits.
    f += round(n == 3 ? "" : "24/05/" + std::to_string(10 + n), n == 7 ? 32767 : 70 + n, n == 7 ? -32768 : 72);
  }
  // After 21 * 15 = 315 bytes of slots come 9 zero bytes and, at offset 324, next_slot,
  // next_round_20 and next_round_21, which makes 330 bytes. Once the ring is full the last two
  // stand at 20 and 21, and next_slot points to the oldest round, the next to be overwritten.
  return f + std::string(9, '\0') + int16(6) + int16(20) + int16(21);
}

// Exports each kind of file in both formats, empties the original and imports the export over it.
// Comparing raw bytes rather than values also catches changes in filler, in the rounding of reals
// and in the order of the ring.
TEST(DataRoundTrip, ExportThenImportGivesTheSameBytes) {
  struct File {
    const char* kind;
    const char* name;
    std::string bytes;
  } const files[] = {{"overview", "OVERVIEW.DAT", overviewAtLimits() + overviewAtLimits()},
                     {"directory", "COURSE.DAT", directoryAtLimits()},
                     {"player", "JOHNSMIT.dat", wrappedPlayerFile()}};
  for (const File& f : files) {
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(std::string(f.kind) + " " + format);
      TempFolder dir;
      dir.write(f.name, f.bytes);
      // The output name has no extension that could tell the format, so both commands state it
      // with --format.
      std::vector<std::string> exportArgs = {"export", f.kind, "--format", format, "-o", "out"};
      std::vector<std::string> importArgs = {"import", f.kind, "out", "--format", format, "--replace"};
      if (std::string(f.kind) == "player") {
        // A player export needs the player's name straight after the kind, hence the insertion at
        // index 2. The import names its target with --to instead, here by the file name itself.
        exportArgs.insert(exportArgs.begin() + 2, "john smith");
        importArgs.insert(importArgs.end(), {"--to", f.name});
      }
      Outcome out = data(dir, exportArgs);
      ASSERT_EQ(0, out.status) << out.err;
      // The data file is emptied first, so the bytes compared below can come from nothing but the
      // import.
      dir.write(f.name, "");
      Outcome in = data(dir, importArgs);
      ASSERT_EQ(0, in.status) << in.err;
      EXPECT_EQ(f.bytes, dir.read(f.name));
      // None of the three work names may remain after a successful import, whichever kind was
      // imported.
      EXPECT_FALSE(dir.exists("OVERVIEW.$$$") || dir.exists("COURSE.$$$") || dir.exists("JOHNSMIT.$$$"));
    }
  }
}

// Other programs write control codes into texts: every byte 0..255, spread
// over the texts of a record, goes out with no control character (no NUL
// above all) and comes back as the byte it was.
TEST(DataRoundTrip, EveryByteOfATextComesBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // The 256 codes are shared out by capacity: 0 to 49, 50 to 61 and 62 to 73 here, then 74 to 138,
  // 139 to 203 and the last 52 in the comments. A new split must leave no gap, or some byte would
  // go untested.
  std::string record = text(all.substr(0, 50), 50) + text(all.substr(50, 12), 12) + text(all.substr(62, 12), 12);
  for (int i = 0; i < 8; ++i) record += kReals[5];
  record += int16(72) + int16(6500);
  record += text(all.substr(74, 65), 65) + text(all.substr(139, 65), 65) + text(all.substr(204), 65) + text("", 65);
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    TempFolder dir;
    dir.write("OVERVIEW.DAT", record);
    Outcome out = data(dir, {"export", "overview", "--format", format, "-o", "out"});
    ASSERT_EQ(0, out.status) << out.err;
    const std::string written = dir.read("out");
    // Looks at the export file itself, because a round trip alone would also succeed if raw
    // control codes were written and read back. Line ends are the one exception, as both formats
    // use them between rows or values.
    for (size_t i = 0; i < written.size(); ++i) {
      const auto c = static_cast<unsigned char>(written[i]);
      EXPECT_FALSE((c < 32 && c != '\r' && c != '\n') || c == 127) << "byte " << int(c) << " at " << i;
    }
    dir.write("OVERVIEW.DAT", "");
    Outcome in = data(dir, {"import", "overview", "out", "--format", format, "--replace"});
    ASSERT_EQ(0, in.status) << in.err;
    EXPECT_EQ(record, dir.read("OVERVIEW.DAT"));
  }
}

// All 17 columns of an overview, with no line end, so that a case can append a column or cut off
// the last one before adding it.
const std::string kHeader =
    "course_name,pro_shop,club_house,week_day_rate_9,week_day_rate_18,weekend_rate_9,weekend_rate_18,"
    "power_cart_rate_9,power_cart_rate_18,pull_cart_rate_9,pull_cart_rate_18,par,yardage,"
    "comments_1,comments_2,comments_3,comments_4";
// One data row of 17 values with its line end. The arguments go in unquoted, so a caller can pass
// a malformed number or a value already in quotes; a comma or quote in an argument must be quoted
// by the caller.
std::string row(const std::string& name, const std::string& rate = "10", const std::string& par = "72",
                const std::string& comment = "") {
  return name + ",Shop,Club," + rate + ",0,0,0,0,0,0,0," + par + ",6500," + comment + ",,,\n";
}

struct Refusal {
  const char* what;
  std::string input;
  std::vector<std::string> messages;  // each on a line of its own, in this order
};
// clang-format on

TEST(DataImport, RefusedInputIsReportedAndNothingIsWritten) {
  const std::vector<Refusal> refusals = {
      {"a text longer than its field",
       kHeader + "\n" + row("ok") + row(std::string(51, 'x')),
       {"in.csv, line 3, field course_name: a text of 51 characters, longer than the 50 the field holds"}},
      {"a character code page 437 has not",
       kHeader + "\n" + row("Fee in \xE2\x82\xAC"),
       {"in.csv, line 2, field course_name: the character U+20AC is not in code page 437"}},
      {"a number outside 16 bits",
       kHeader + "\n" + row("A", "10", "40000"),
       {"in.csv, line 2, field par: 40000 is outside 16 bits (-32768 to 32767)"}},
      {"a rate that is no number",
       kHeader + "\n" + row("A", "ten"),
       {"in.csv, line 2, field week_day_rate_9: \"ten\" is no number"}},
      {"a rate beyond the 6-byte real",
       kHeader + "\n" + row("A", "2e38"),
       {"in.csv, line 2, field week_day_rate_9: 2e38 is outside the range of a 6-byte real (about 1.7e38)"}},
      {"an unknown column",
       kHeader + ",green_fee\n" + row("A").substr(0, row("A").size() - 1) + ",5\n",
       {"in.csv, line 1: the column green_fee is no field of an overview record"}},
      {"a missing column",
       kHeader.substr(0, kHeader.rfind(',')) + "\n",
       {"in.csv, line 1: the column comments_4 is missing"}},
      {"a repeated column", kHeader + ",par\n", {"in.csv, line 1: the column par is named twice"}},
      {"several errors at once",
       kHeader + "\n" + row("A", "x", "1e9") + row("B", "1", "2", "\"a\x01\""),
       {"in.csv, line 2, field week_day_rate_9: \"x\" is no number",
        "in.csv, line 2, field par: \"1e9\" is no whole number",
        "in.csv, line 3, field comments_1: the control character U+0001; a text's code 1 is written \xE2\x98\xBA "
        "(U+263A)"}},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    TempFolder dir;
    // A full record of 51 + 342 = 393 bytes, so the existing database is well formed and the
    // refusal can only be about the input.
    const std::string before = text("Old", 50) + std::string(342, '\0');
    dir.write("OVERVIEW.DAT", before);
    dir.write("in.csv", r.input);
    Outcome o = data(dir, {"import", "overview", "in.csv", "--replace"});
    EXPECT_EQ(2, o.status);
    // Standard error is compared as a whole: each message with the program's prefix, then a count
    // in singular or plural. An extra, missing or reordered message therefore fails the test.
    std::string expected;
    for (const std::string& m : r.messages) expected += "parvella-data: " + m + "\n";
    expected += "parvella-data: " + std::to_string(r.messages.size()) +
                (r.messages.size() == 1 ? " error" : " errors") + "; nothing was written\n";
    EXPECT_EQ(expected, o.err);
    EXPECT_EQ(before, dir.read("OVERVIEW.DAT"));
    EXPECT_FALSE(dir.exists("OVERVIEW.$$$"));
  }
}

// What is wrong said in the terms of what was typed: the fault, its line
// (and column in JSON), the format the input looks like.
TEST(DataImport, SyntaxAndUsageErrorsSayWhatIsWrongAndWhere) {
  const std::string h =
      "course_name,pro_shop,club_house,week_day_rate_9,week_day_rate_18,weekend_rate_9,"
      "weekend_rate_18,power_cart_rate_9,power_cart_rate_18,pull_cart_rate_9,pull_cart_rate_18,par,"
      "yardage,comments_1,comments_2,comments_3,comments_4\n";
  // The cases give no --format, so the format must follow from the file's name; IN.JSON shows that
  // capitals count as well. Columns in the JSON messages start at 1: in the case with .5 the point
  // is the 11th character of its line.
  const struct {
    const char* name;
    std::string input;
    std::vector<std::string> args;  // after the file's name
    std::string message;            // the first line of standard error
    // clang-format off
  } cases[] = {
      {"in.csv", h + row("A") + "\"B\"x,S,C,1,0,0,0,0,0,0,0,72,6500,,,,\n", {},
       "in.csv, line 3: text after the closing quote of a value (a quote inside a quoted value is written twice)"},
      {"in.csv", h + "B\"x,S,C,1,0,0,0,0,0,0,0,72,6500,,,,\n", {},
       "in.csv, line 2: a quote inside a value that does not begin with one (quote the value and write the quote "
       "twice)"},
      {"in.csv", h + row("A") + "\"B,S,C,1,0,0,0,0,0,0,0,72,6500,,,,\n", {},
       "in.csv, line 3: a quote opened in this row is never closed"},
      {"in.csv", h + row("A") + "B,S\n", {}, "in.csv, line 3: 2 fields, where the header row has 17"},
      {"in.csv", "[{\"course_name\": \"A\"}]", {}, "in.csv, this looks like JSON, not CSV; import it with --format json"},
      {"in.csv", h + "Caf\xE9,S,C,1,0,0,0,0,0,0,0,72,6500,,,,\n", {},
       "in.csv, line 2, field course_name: not UTF-8 text (in another encoding? save the file as UTF-8)"},
      {"in.json", "[\n  {\"course_name\": \"A\",\n   \"par\": .5}]", {},
       "in.json, line 3, column 11: syntax error while parsing value - invalid literal; last read: '\"par\": .'"},
      {"IN.JSON", "[\n  {\"course_name\": \"A\",,}]", {},
       "IN.JSON, line 2, column 23: syntax error while parsing object key - unexpected ','; expected string literal"},
      {"in.csv", h + row("A", "x") + "B,S\n" + row("C", "1", "y"), {},
       "in.csv, line 2, field week_day_rate_9: \"x\" is no number"},
      {"in.csv", h + row("A"), {"--frob"}, "The following argument was not expected: --frob (see parvella-data --help)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TempFolder dir;
    dir.write(c.name, c.input);
    std::vector<std::string> args = {"import", "overview", c.name, "--replace"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = data(dir, args);
    EXPECT_EQ(2, o.status);
    // Only the first line is compared, since some inputs hold several errors. If there is no line
    // end, find gives npos and substr takes the whole text.
    EXPECT_EQ("parvella-data: " + c.message, o.err.substr(0, o.err.find('\n')));
    // The folder starts without a database, so a refused import must not create one either.
    EXPECT_FALSE(dir.exists("OVERVIEW.DAT"));
  }
  // A row that cannot be read among the others, in the order of the lines.
  TempFolder dir;
  dir.write("in.csv", h + row("A", "x") + "B,S\n" + row("C", "1", "y"));
  EXPECT_EQ("parvella-data: in.csv, line 2, field week_day_rate_9: \"x\" is no number\n"
            "parvella-data: in.csv, line 3: 2 fields, where the header row has 17\n"
            "parvella-data: in.csv, line 4, field par: \"y\" is no whole number\n"
            "parvella-data: 3 errors; nothing was written\n",
            data(dir, {"import", "overview", "in.csv", "--replace"}).err);
  // Numbers as people write them; a whole number with a zero fraction.
  dir.write("in.csv", h + row("A", ".5") + row("B", "-.25") + row("C", "5."));
  ASSERT_EQ(0, data(dir, {"import", "overview", "in.csv", "--replace"}).status);
  dir.write("in.json", "[{\"course_name\": \"A\", \"pro_shop\": \"\", \"club_house\": \"\", \"week_day_rate_9\": 0,"
                       " \"week_day_rate_18\": 0, \"weekend_rate_9\": 0, \"weekend_rate_18\": 0, \"power_cart_rate_9\": 0,"
                       " \"power_cart_rate_18\": 0, \"pull_cart_rate_9\": 0, \"pull_cart_rate_18\": 0, \"par\": 70.0,"
                       " \"yardage\": 6500, \"comments_1\": \"\", \"comments_2\": \"\", \"comments_3\": \"\", \"comments_4\": \"\"}]");
  Outcome json = data(dir, {"import", "overview", "in.json", "--replace"});
  ASSERT_EQ(0, json.status) << json.err;
  // Par lies at offset 125, after 77 bytes of texts and 48 of reals. 70.0 must arrive as the
  // integer 70.
  EXPECT_EQ(int16(70), dir.read("OVERVIEW.DAT").substr(125, 2));
  // A mistyped command and an unknown option ahead of a command both give exit code 2 and a
  // message that repeats the word as typed.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"exprt"}, {"--nope", "export"}}) {
    Outcome o = data(dir, args);
    EXPECT_EQ(2, o.status);
    EXPECT_NE(std::string::npos, o.err.find(args[0] + " is no ")) << o.err;
  }
}

TEST(DataImport, JsonErrorsNameTheirPathAndRoundsTheirDate) {
  TempFolder dir;
  // Two faults in one round: a date of a single blank would make the stored round look like an
  // empty slot, and a rating in quotes is text, not a number. The paths count array elements from
  // 0.
  dir.write("in.json", "{\"rounds\": [{\"round_date\": \" \", \"score\": 80, \"course_rating\": \"72\"}]}");
  Outcome o = data(dir, {"import", "player", "in.json", "--replace", "--to", "Ann Lee"});
  EXPECT_EQ(2, o.status);
  EXPECT_EQ("parvella-data: in.json, $.rounds[0].round_date: a date of one blank, which marks an empty slot\n"
            "parvella-data: in.json, $.rounds[0].course_rating: a number belongs here\n"
            "parvella-data: 2 errors; nothing was written\n",
            o.err);
  EXPECT_FALSE(dir.exists("ANNLEE.dat"));
}

TEST(DataImport, AddKeepsTheRecordsAndTheRingKeepsTheNewest20) {
  TempFolder dir;
  const std::string old = text("Old", 50) + std::string(342, '\0');
  dir.write("OVERVIEW.DAT", old);
  dir.write("in.csv", kHeader + "\n" + row("New"));
  ASSERT_EQ(0, data(dir, {"import", "overview", "in.csv", "--add"}).status);
  // --add must leave the first 393 bytes as they were and put the new record directly behind them.
  EXPECT_EQ(old, dir.read("OVERVIEW.DAT").substr(0, 393));
  // The explicit length makes the comparison cover the length byte 3 and the three letters,
  // without the filler.
  EXPECT_EQ(std::string("\x03New", 4), dir.read("OVERVIEW.DAT").substr(393, 4));
  std::string rounds = "round_date,score,course_rating\n";
  // Round n has a score of 70 + n, so a slot's content tells which of the 25 rounds it holds. Five
  // more than the ring's 20 overwrite slots 1 to 5.
  for (int n = 1; n <= 25; ++n) rounds += "R" + std::to_string(n) + "," + std::to_string(70 + n) + ",72\n";
  dir.write("rounds.csv", rounds);
  ASSERT_EQ(0, data(dir, {"import", "player", "rounds.csv", "--add", "--to", "anna"}).status);
  const std::string player = dir.read("ANNAANNA.dat");
  ASSERT_EQ(330u, player.size());
  EXPECT_EQ(std::string("\x03R21", 4), player.substr(15, 4));    // slot 1: the 21st replaced the 1st
  EXPECT_EQ(std::string("\x03R25", 4), player.substr(75, 4));    // slot 5
  EXPECT_EQ(std::string("\x02R6", 3), player.substr(90, 3));     // slot 6: the oldest kept
  // The same three numbers as in wrappedPlayerFile: the next round goes to slot 6, and the two
  // counters stand at their full-ring values.
  EXPECT_EQ(int16(6) + int16(20) + int16(21), player.substr(324, 6));
  // Slot 5 begins at byte 75 and its differential at 88. The input has no such column; round 25
  // scored 95 against 72, so 23 is expected.
  EXPECT_EQ(int16(95 - 72), player.substr(75 + 13, 2));  // the differential worked out
}

TEST(DataImport, UsageLockAndMissingInput) {
  TempFolder dir;
  const std::string old = text("Old", 50) + std::string(342, '\0');
  dir.write("OVERVIEW.DAT", old);
  dir.write("in.csv", kHeader + "\n" + row("New"));
  // In turn: neither --add nor --replace, both of them, a player import without --to, and no input
  // file. Each must end with exit code 2 and exactly one line on standard error.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"import", "overview", "in.csv"}, {"import", "overview", "in.csv", "--add", "--replace"},
           {"import", "player", "in.csv", "--add"}, {"import", "overview", "--add"}}) {
    Outcome o = data(dir, args);
    EXPECT_EQ(2, o.status) << args.size();
    EXPECT_EQ(1, std::count(o.err.begin(), o.err.end(), '\n')) << o.err;
  }
  // An input file that does not exist gives 3, the code for file errors, not the 2 of a usage
  // error.
  EXPECT_EQ(3, data(dir, {"import", "overview", "no-such.csv", "--add"}).status);
  const int fd = open((dir.path() + "/OVERVIEW.DAT").c_str(), O_RDWR);
  // The lock belongs to this open descriptor, so fd must stay open until the import has run. Were
  // the open to fail, flock on -1 would fail as well and the test would stop here.
  ASSERT_EQ(0, flock(fd, LOCK_EX | LOCK_NB));
  Outcome locked = data(dir, {"import", "overview", "in.csv", "--replace"});
  EXPECT_EQ(5, locked.status);
  EXPECT_EQ("parvella-data: OVERVIEW.DAT: open in Parvella or a sort program; close it there and try again\n",
            locked.err);
  close(fd);
  EXPECT_EQ(old, dir.read("OVERVIEW.DAT"));
  EXPECT_FALSE(dir.exists("OVERVIEW.$$$"));
}

// A database or player file no one may write (mode 444) is kept as it is,
// whoever runs the import: the run-time error the program gives for it (5),
// exit code 3, no work file, the file still read-only. Kept as a link, the
// file the link leads to decides.
TEST(DataImport, AWriteProtectedFileIsNotReplaced) {
  TempFolder dir;
  ASSERT_EQ(0, mkdir((dir.path() + "/real").c_str(), 0755));
  dir.write("OVERVIEW.DAT", text("Old", 50) + std::string(342, '\0'));
  dir.write("real/COURSES.DAT", std::string(249, '\0'));
  // A relative link target is resolved from the folder that holds the link, so it is written
  // without dir.path().
  ASSERT_EQ(0, symlink("real/COURSES.DAT", (dir.path() + "/COURSE.DAT").c_str()));
  dir.write("ANNAANNA.dat", wrappedPlayerFile());
  dir.write("in.csv", kHeader + "\n" + row("New"));
  dir.write("rounds.json", "[{\"round_date\": \"24/06/01\", \"score\": 90, \"course_rating\": 72}]");
  dir.write("cards.json", "[]");
  struct Case {
    std::vector<std::string> args;
    // Messages use the name the program was given, while mode and content belong to the file
    // behind it. The two names differ only in the case with the link.
    const char* file;  // as named
    const char* bytes;  // the file whose bytes stay
  } const cases[] = {
      {{"import", "overview", "in.csv", "--replace"}, "OVERVIEW.DAT", "OVERVIEW.DAT"},
      {{"import", "overview", "in.csv", "--add"}, "OVERVIEW.DAT", "OVERVIEW.DAT"},
      {{"import", "directory", "cards.json", "--replace"}, "COURSE.DAT", "real/COURSES.DAT"},
      {{"import", "player", "rounds.json", "--add", "--to", "Anna"}, "ANNAANNA.dat", "ANNAANNA.dat"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[3]);
    const std::string before = dir.read(c.bytes);
    ASSERT_EQ(0, chmod((dir.path() + "/" + c.bytes).c_str(), 0444));
    const Outcome o = data(dir, c.args);
    EXPECT_EQ(3, o.status) << o.err;
    EXPECT_EQ(std::string("parvella-data: ") + c.file + ": File access denied (run-time error 5)\n", o.err);
    EXPECT_EQ(before, dir.read(c.bytes));
    struct stat st {};
    ASSERT_EQ(0, stat((dir.path() + "/" + c.bytes).c_str(), &st));
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(0444u, st.st_mode & 0777);
    // Both folders are searched, because a work file for a linked database could be left beside
    // the link or beside its target. The comparison is by extension, so work names with a middle
    // part are found too.
    for (const char* folder : {"", "/real"})
      for (const auto& entry : std::filesystem::directory_iterator(dir.path() + folder))
        EXPECT_FALSE(entry.path().extension() == ".$$$") << entry.path() << " left behind";
    ASSERT_EQ(0, chmod((dir.path() + "/" + c.bytes).c_str(), 0644));
    // The counterpart: with write permission back, the very same command succeeds, which shows
    // that the refusal came from the mode and not from the arguments or the input.
    EXPECT_EQ(0, data(dir, c.args).status);
    // Mode and content are put back after the successful import, since two cases use the same
    // OVERVIEW.DAT and each must start from the old record.
    ASSERT_EQ(0, chmod((dir.path() + "/" + c.bytes).c_str(), 0644));
    dir.write(c.bytes, before);
  }
}

TEST(DataImport, ADatabaseKeptAsALinkStaysALink) {
  TempFolder dir;
  ASSERT_EQ(0, mkdir((dir.path() + "/real").c_str(), 0755));
  // The target has a different name from the link, so the test can tell whether the import
  // followed the link or replaced it by an ordinary file.
  dir.write("real/COURSES.DAT", text("Old", 50) + std::string(342, '\0'));
  ASSERT_EQ(0, symlink("real/COURSES.DAT", (dir.path() + "/OVERVIEW.DAT").c_str()));
  dir.write("in.csv", kHeader + "\n" + row("New"));
  Outcome o = data(dir, {"import", "overview", "in.csv", "--replace"});
  ASSERT_EQ(0, o.status) << o.err;
  // readlink writes no terminating zero. The zeroed array and the size reduced by one keep the
  // result a valid C string.
  char target[64] = {};
  ASSERT_GT(readlink((dir.path() + "/OVERVIEW.DAT").c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string("real/COURSES.DAT"), target);
  EXPECT_EQ(std::string("\x03New", 4), dir.read("real/COURSES.DAT").substr(0, 4));
  EXPECT_FALSE(dir.exists("OVERVIEW.$$$") || dir.exists("real/OVERVIEW.$$$"));
}

TEST(DataCheck, ACleanFolderAndOneWithAProblemOfEachKind) {
  TempFolder clean;
  // Uses the showable rates, because check reports a rate too wide for the form, and the full set
  // of reals holds the largest one.
  clean.write("OVERVIEW.DAT", overviewAtLimits(false));
  clean.write("COURSE.DAT", directoryAtLimits());
  clean.write("JOHNSMIT.dat", wrappedPlayerFile());
  Outcome ok = data(clean, {"check"});
  EXPECT_EQ(0, ok.status) << ok.out;
  // The whole output, with the files in alphabetical order. An empty date and a differential that
  // wrapped to -1, both in the player file, are no problems.
  EXPECT_EQ("COURSE.DAT: 1 record, 0 deleted\nJOHNSMIT.dat: 20 rounds\nOVERVIEW.DAT: 1 record, 0 deleted\n", ok.out);

  TempFolder dir;
  std::string overview = overviewAtLimits();
  overview[0] = 60;       // a length over the 50
  overview[52] = 7;       // a control code in the pro shop's text
  // The second rate begins at 77 + 6 = 83, so this changes the first byte of that real and no
  // other field.
  overview[83] = '\xA0';  // week_day_rate_18: about 2.7e9, too wide for the form
  // The 7 extra bytes must be reported as part of a record without being counted as a second one.
  dir.write("OVERVIEW.DAT", overview + "partial");
  std::string card = directoryAtLimits();
  // Changes the low byte of the out yards, turning 4199 (0x1067) into 4097 (0x1001), while the
  // holes still add up to 4199.
  card[225] = 1;  // out_yards not the sum of the holes
  dir.write("COURSE.DAT", card);
  std::string player = wrappedPlayerFile();
  // Slot 2 starts at byte 30 and its differential at 43. The slot holds 86 against 72, so 14
  // becomes 99.
  player[15 * 2 + 13] = 99;  // slot 2's differential not score minus rating
  dir.write("JOHNSMIT.dat", player);
  // A file of the right size, 330 bytes with every slot zeroed, whose only fault lies in its last
  // three numbers: next_slot is 21 where the ring ends at 20.
  dir.write("BADHEAD.dat", std::string(315, '\0') + std::string(9, '\0') + int16(21) + int16(1) + int16(1));
  dir.write("PARVELLA.CNF", "Main Menu\r\n15\r\n1\r\nblue\r\n");
  const std::string before = dir.read("OVERVIEW.DAT");
  Outcome o = data(dir, {"--data", dir.path(), "check"});
  EXPECT_EQ(1, o.status);
  // Each line is searched for on its own, so their order does not matter. The entries ending in a
  // colon and a blank leave the rest of the message open.
  for (const char* line : {
           "OVERVIEW.DAT: 1 record, 0 deleted\n",
           "OVERVIEW.DAT: 7 bytes at the end, part of a record of 393\n",
           "OVERVIEW.DAT, record 1, field course_name: a length of 60, over the 50 the field holds\n",
           "OVERVIEW.DAT, record 1, field pro_shop: control code 7 at character 1\n",
           "OVERVIEW.DAT, record 1, field week_day_rate_18: ",
           "COURSE.DAT, record 1, field out_yards: ",
           "JOHNSMIT.dat, slot 2, field differential: ",
           "BADHEAD.dat, header: next_slot 21, next_round_20 1, next_round_21 1: out of range",
           "PARVELLA.CNF: 4 lines, fewer than 15",
           "PARVELLA.CNF, line 4: \"blue\" is no whole number",
       })
    EXPECT_NE(std::string::npos, o.out.find(line)) << line << "\n" << o.out;
  // check only reports: even the damaged database keeps its bytes.
  EXPECT_EQ(before, dir.read("OVERVIEW.DAT"));
}

// The work files a stopped program left in the folder are problems, one
// line each; the sort of the overviews then removes its own (its work name
// and the pages), and check lists the rest. Names that only look like work
// files are no problem.
TEST(DataCheck, LeftoverWorkFilesListedAndTheSortsOwnRemoved) {
  TempFolder dir;
  dir.write("OVERVIEW.DAT", overviewAtLimits(false));
  // The names the sort of OVERVIEW.DAT clears away. The second list must survive that sort,
  // including OVERVIEW.a1B2c3.$$$, which resembles the sort's own name.
  const std::vector<std::string> sorts = {"OVERVIEW.$$$", "SOWRK.$$$"};
  const std::vector<std::string> others = {"COURSE.$$$",          "COURSE.x9Y8z7.$$$", "CRATCH.DAT", "JOHNSMIT.$$$",
                                           "OVERVIEW.a1B2c3.$$$", "PARVELLA.$$$",      "SCATCH.DAT", "sort.dat"};
  for (const auto* names : {&sorts, &others})
    for (const std::string& name : *names) dir.write(name, "left");
  dir.write("notes.txt", "mine");
  dir.write("OVERVIEW.BAK", "mine");
  // The leading line end ties the name to the start of a line, so it cannot match the tail of a
  // longer name. It also means that an entry on the very first line would not be found; here that
  // line is the count for OVERVIEW.DAT.
  const auto listed = [](const std::string& out, const std::string& name) {
    return out.find("\n" + name + ": a work file left by a program that was stopped") != std::string::npos;
  };
  Outcome o = data(dir, {"check"});
  EXPECT_EQ(1, o.status);
  for (const auto* names : {&sorts, &others})
    for (const std::string& name : *names) EXPECT_TRUE(listed(o.out, name)) << name << "\n" << o.out;
  EXPECT_NE(std::string::npos, o.out.find("OVERVIEW.$$$: a work file left by a program that was stopped "
                                          "(unless one is working in the folder now); the next sort of "
                                          "OVERVIEW.DAT removes it\n"))
      << o.out;
  EXPECT_NE(std::string::npos, o.out.find("\nOVERVIEW.a1B2c3.$$$: a work file left by a program that was stopped "
                                          "(unless one is working in the folder now)\n"))
      << o.out;
  EXPECT_EQ(std::string::npos, o.out.find("notes.txt")) << o.out;
  EXPECT_EQ(std::string::npos, o.out.find("OVERVIEW.BAK")) << o.out;
  // One count line, 2 sort files and 8 others make 11 lines, so a file listed twice or a stray
  // report would show.
  EXPECT_EQ(1 + sorts.size() + others.size(), static_cast<size_t>(std::count(o.out.begin(), o.out.end(), '\n')))
      << "one line each, after the overviews' count\n"
      << o.out;

  ASSERT_EQ(0, run("parvosrt", {}, dir.path()).status);
  for (const std::string& name : sorts) EXPECT_FALSE(dir.exists(name)) << name;
  o = data(dir, {"check"});
  // Still 1, because the other leftovers remain after the sort.
  EXPECT_EQ(1, o.status);
  for (const std::string& name : sorts) EXPECT_FALSE(listed(o.out, name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(listed(o.out, name)) << name;

  // With the last work files gone, check must return 0 although notes.txt and OVERVIEW.BAK are
  // still there.
  for (const std::string& name : others) std::remove((dir.path() + "/" + name).c_str());
  o = data(dir, {"check"});
  EXPECT_EQ(0, o.status) << o.out;
}

}  // namespace
}  // namespace e2e
