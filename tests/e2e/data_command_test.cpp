// parvella-data as installed: its command line, its exit codes and what it
// writes, with the data files built byte by byte here.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/terminal_harness.h"
#include "gtest/gtest.h"

namespace e2e {
namespace {

Outcome data(const TempFolder& dir, const std::vector<std::string>& args, const std::string& input = "") {
  return run("parvella-data", args, dir.path(), "", input);
}

// A counted text: a length byte, the characters, then zeros up to the capacity, so the field fills
// capacity + 1 bytes. "Shop" with capacity 12 gives 04, four letters and eight zeros, 13 bytes.
// The text must fit its capacity, or the subtraction wraps round and the padding string throws.
std::string text(const std::string& s, size_t capacity) {
  std::string out(1, static_cast<char>(s.size()));
  return out + s + std::string(capacity - s.size(), '\0');
}
// Two bytes, the low one first: 6800 is 0x1A90 and becomes 90 1A.
std::string int16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// A 6-byte real from its exponent byte and fraction bytes, as written.
std::string real6(std::vector<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }
const std::string kZero = real6({0, 0, 0, 0, 0, 0});
// The exponent byte has a bias of 129, and the last byte holds the sign bit and the top of the
// fraction, under a hidden leading 1. 0x84 gives 2^3 and 0x48 gives 1 + 1/2 + 1/16, so the value
// is 8 * 1.5625.
const std::string kTwelveFifty = real6({0x84, 0, 0, 0, 0, 0x48});  // 12.5

// A record laid out in the order of the exported columns: 51 + 13 + 13 bytes of names, 48 of
// rates, 4 for par and yardage and 4 * 66 of comments, together 393, the record size of
// kOverviewSort. The rate given goes into the first of the eight, week_day_rate_9, and the comment
// into the first of the four.
std::string overview(const std::string& name, const std::string& rate, int par, const std::string& comment) {
  std::string r = text(name, 50) + text("Shop", 12) + text("", 12);
  for (int i = 0; i < 8; ++i) r += i == 0 ? rate : kZero;
  r += int16(par) + int16(6800) + text(comment, 65);
  for (int i = 0; i < 3; ++i) r += text("", 65);
  return r;
}
// A record that the export marks as deleted: its texts are single blanks. The 52 zero bytes cover
// the eight reals and two integers (8 * 6 + 2 * 2), which keeps the length at 393, so a record
// placed after it would still start where it should.
std::string deletedOverview() {
  std::string r = text(" ", 50) + text(" ", 12) + text(" ", 12) + std::string(52, '\0');
  for (int i = 0; i < 4; ++i) r += text(" ", 65);
  return r;
}

// One line on standard error, nothing on standard output.
void expectOneLineError(const Outcome& r, int status, const std::string& start) {
  EXPECT_EQ(status, r.status) << r.err;
  EXPECT_EQ("", r.out);
  // Searching backwards from position 0 can match only there, so this tests the prefix; an empty
  // start accepts whatever message follows the program's name.
  EXPECT_EQ(0u, r.err.rfind("parvella-data: " + start, 0)) << r.err;
  EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
}

TEST(DataCommandLine, VersionAndHelp) {
  TempFolder dir;
  Outcome v = data(dir, {"--version"});
  EXPECT_EQ(0, v.status);
  EXPECT_EQ("parvella-data " PARVELLA_VERSION "\n", v.out);
  Outcome h = data(dir, {"--help"});
  EXPECT_EQ(0, h.status);
  EXPECT_NE(std::string::npos, h.out.find("--data DIR")) << h.out;
  for (const char* sub : {"export"}) {
    EXPECT_NE(std::string::npos, h.out.find(std::string("\n  ") + sub + " ")) << h.out;
    Outcome s = data(dir, {sub, "--help"});
    EXPECT_EQ(0, s.status) << sub;
    EXPECT_NE(std::string::npos, s.out.find(std::string("Usage: parvella-data ") + sub)) << s.out;
  }
}

TEST(DataCommandLine, UsageErrorsGiveOneLineAndCode2) {
  TempFolder dir;
  // With a readable database in place, a refused export of the overview cannot be put down to a
  // missing file.
  dir.write("OVERVIEW.DAT", overview("A", kZero, 72, ""));
  const std::vector<std::vector<std::string>> refused = {{},
                                                         {"frobnicate"},
                                                         {"export"},
                                                         {"export", "scores"},
                                                         {"export", "overview", "--format", "xml"},
                                                         {"--data", "no-such-folder", "export", "overview"},
                                                         {"export", "overview", "--no-such-option"},
                                                         {"export", "player"},
                                                         {"export", "player", "   "},
                                                         {"export", "player", "../X*Y.dat"}};
  for (const auto& args : refused) {
    SCOPED_TRACE(args.empty() ? "(none)" : args[0] + (args.size() > 1 ? " " + args[1] : ""));
    expectOneLineError(data(dir, args), 2, "");
  }
}

TEST(DataExport, OverviewAsCsvAndJson) {
  TempFolder dir;
  // The name holds quotes and a comma to show the quoting: CSV doubles the quotes, JSON puts a
  // backslash before them. The stored byte 0x82 must come out as C3 A9, the UTF-8 form of é.
  dir.write("OVERVIEW.DAT", overview("Pebble \"Beach\", CA", kTwelveFifty, 72, "caf\x82") + deletedOverview());
  Outcome csv = data(dir, {"export", "overview"});
  EXPECT_EQ(0, csv.status) << csv.err;
  EXPECT_EQ(
      "\"course_name\",\"pro_shop\",\"club_house\",\"week_day_rate_9\",\"week_day_rate_18\",\"weekend_rate_9\","
      "\"weekend_rate_18\",\"power_cart_rate_9\",\"power_cart_rate_18\",\"pull_cart_rate_9\",\"pull_cart_rate_18\","
      "\"par\",\"yardage\",\"comments_1\",\"comments_2\",\"comments_3\",\"comments_4\",\"deleted\"\r\n"
      "\"Pebble \"\"Beach\"\", CA\",\"Shop\",\"\",12.5,0,0,0,0,0,0,0,72,6800,\"caf\xC3\xA9\",\"\",\"\",\"\",false\r\n"
      "\" \",\" \",\" \",0,0,0,0,0,0,0,0,0,0,\" \",\" \",\" \",\" \",true\r\n",
      csv.out);
  // The word true can come only from the deleted column, as no text in these records contains it.
  Outcome skipped = data(dir, {"export", "overview", "--skip-deleted"});
  EXPECT_EQ(std::string::npos, skipped.out.find("true")) << skipped.out;
  Outcome json = data(dir, {"export", "overview", "--format", "json"});
  EXPECT_EQ(0, json.status) << json.err;
  EXPECT_EQ(0u, json.out.find("[\n  {\"course_name\": \"Pebble \\\"Beach\\\", CA\", \"pro_shop\": \"Shop\""))
      << json.out;
  EXPECT_NE(std::string::npos, json.out.find("\"week_day_rate_9\": 12.5, ")) << json.out;
  EXPECT_NE(std::string::npos, json.out.find("\"comments_1\": \"caf\xC3\xA9\"")) << json.out;
  EXPECT_TRUE(json.out.ends_with("\"deleted\": true}\n]\n")) << json.out;
}

TEST(DataExport, ToAFileInAnotherDataFolder) {
  TempFolder dir;
  TempFolder elsewhere;
  elsewhere.write("OVERVIEW.DAT", overview("A", kZero, 70, ""));
  // --data moves the place of the database but not of the output: the relative out.csv is expected
  // in the working folder, dir, and not in elsewhere.
  Outcome r = data(dir, {"--data", elsewhere.path(), "export", "overview", "--output", "out.csv"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.out);
  EXPECT_NE(std::string::npos, dir.read("out.csv").find("\"A\",\"Shop\",\"\",0,")) << dir.read("out.csv");
  // --data also after the subcommand.
  EXPECT_EQ(0, data(dir, {"export", "overview", "--data", elsewhere.path()}).status);
}

// An output file kept as a link stays a link, the file it leads to written.
// (A FIFO under the output name is written as it is: data_output_test.)
TEST(DataExport, OntoALink) {
  TempFolder dir;
  TempFolder elsewhere;
  dir.write("OVERVIEW.DAT", overview("A", kZero, 70, ""));
  elsewhere.write("kept.csv", "old");
  ASSERT_EQ(0, symlink((elsewhere.path() + "/kept.csv").c_str(), (dir.path() + "/out.csv").c_str()));
  Outcome r = data(dir, {"export", "overview", "--output", "out.csv"});
  EXPECT_EQ(0, r.status) << r.err;
  // readlink fails with -1 on a plain file, so a positive length proves that the link was not
  // replaced by the output.
  char target[512] = {};
  EXPECT_LT(0, readlink((dir.path() + "/out.csv").c_str(), target, sizeof target - 1)) << "still a link";
  EXPECT_NE(std::string::npos, elsewhere.read("kept.csv").find("\"A\",\"Shop\"")) << elsewhere.read("kept.csv");
  EXPECT_FALSE(elsewhere.exists("kept.$$$"));
  // The check above knows one work file name; this loop catches a leftover of whatever name.
  for (const auto& entry : std::filesystem::directory_iterator(elsewhere.path()))
    EXPECT_EQ("kept.csv", entry.path().filename().string()) << "left beside the link's target";
}

// An import into a database kept as a link: the link stays, the file it
// leads to holds the records, and no work file is left beside it.
TEST(DataImport, IntoADatabaseKeptAsALink) {
  TempFolder dir;
  TempFolder elsewhere;
  // The import has to rebuild these two records byte for byte from the CSV, zero padding and
  // 6-byte reals included.
  const std::string records = overview("A", kZero, 70, "") + overview("B", kTwelveFifty, 72, "x");
  dir.write("OVERVIEW.DAT", records);
  ASSERT_EQ(0, data(dir, {"export", "overview", "--output", "all.csv"}).status);
  // The old content differs from the import, so the comparison below cannot pass unless the link's
  // target was really rewritten.
  elsewhere.write("REAL.DAT", overview("OLD", kZero, 71, ""));
  // The plain database was needed for the export; now its name must be free, since symlink does
  // not replace an existing file.
  ASSERT_EQ(0, unlink((dir.path() + "/OVERVIEW.DAT").c_str()));
  ASSERT_EQ(0, symlink((elsewhere.path() + "/REAL.DAT").c_str(), (dir.path() + "/OVERVIEW.DAT").c_str()));
  Outcome r = data(dir, {"import", "overview", "all.csv", "--replace"});
  EXPECT_EQ(0, r.status) << r.err;
  char target[512] = {};
  EXPECT_LT(0, readlink((dir.path() + "/OVERVIEW.DAT").c_str(), target, sizeof target - 1)) << "still a link";
  EXPECT_TRUE(elsewhere.read("REAL.DAT") == records);
  EXPECT_FALSE(elsewhere.exists("REAL.$$$"));
  EXPECT_FALSE(dir.exists("OVERVIEW.$$$"));
}

TEST(DataExport, AMissingFileGivesCode3) {
  TempFolder dir;
  expectOneLineError(data(dir, {"export", "directory"}), 3, "COURSE.DAT: File not found");
}

// While Parvella or a sort program holds a file (their advisory lock), the
// commands that only read it read it as it stands and say so on standard
// error; an import is refused with 5 and changes nothing.
TEST(DataCommandLine, AFileHeldOpenElsewhereIsReadButNotReplaced) {
  TempFolder dir;
  dir.write("OVERVIEW.DAT", overview("A", kZero, 70, ""));
  std::string player;
  // 21 slots of 15 bytes, a counted date of capacity 8 and three integers. Slot 1 holds the one
  // round; slot 0 has an empty date and the others a blank one.
  for (int slot = 0; slot <= 20; ++slot)
    player += text(slot == 1   ? "24/06/01"
                   : slot == 0 ? ""
                               : " ",
                   8) +
              int16(slot == 1 ? 90 : 0) + int16(slot == 1 ? 72 : 0) + int16(slot == 1 ? 18 : 0);
  // The tail of 9 + 6 bytes brings the file to 21 * 15 + 15 = 330. The first of the closing
  // integers is the next slot, 2 here because slot 1 is taken.
  dir.write("ANNAANNA.dat", player + std::string(9, '\0') + int16(2) + int16(2) + int16(2));
  // The file to import is made while nobody holds the database, so that the refusal at the end can
  // come only from the lock.
  dir.write("in.csv", data(dir, {"export", "overview"}).out);
  struct Case {
    std::vector<std::string> args;
    const char* file;
  } const readers[] = {
      {{"export", "overview"}, "OVERVIEW.DAT"},
      {{"export", "player", "Anna", "--format", "json"}, "ANNAANNA.dat"},
      {{"check"}, "OVERVIEW.DAT"},
      {{"handicap", "ANNAANNA.dat", "--json"}, "ANNAANNA.dat"},
      {{"trend", "ANNAANNA.dat", "--output", "trend.svg"}, "ANNAANNA.dat"},
  };
  for (const Case& c : readers) {
    SCOPED_TRACE(c.args[0] + " " + c.file);
    // The run without a lock comes first and sets the output that the run under the lock must
    // repeat.
    const Outcome free = data(dir, c.args);
    ASSERT_EQ(0, free.status) << free.err;
    EXPECT_EQ("", free.err);
    const int fd = open((dir.path() + "/" + c.file).c_str(), O_RDWR);
    // A flock lock belongs to the open file, not to the process, so the command, which opens the
    // file anew, meets it although it is started from here. It lasts until close(fd), which must
    // come after the run and before the next case wants the file free.
    ASSERT_EQ(0, flock(fd, LOCK_EX | LOCK_NB));
    const Outcome held = data(dir, c.args);
    close(fd);
    EXPECT_EQ(0, held.status) << held.err;
    EXPECT_EQ(free.out, held.out);
    EXPECT_EQ(std::string("parvella-data: ") + c.file +
                  ": open in Parvella or a sort program; read as it stands on the disk\n",
              held.err);
  }
  const std::string before = dir.read("OVERVIEW.DAT");
  const int fd = open((dir.path() + "/OVERVIEW.DAT").c_str(), O_RDWR);
  ASSERT_EQ(0, flock(fd, LOCK_EX | LOCK_NB));
  expectOneLineError(data(dir, {"import", "overview", "in.csv", "--add"}), 5, "OVERVIEW.DAT: open in Parvella");
  close(fd);
  EXPECT_EQ(before, dir.read("OVERVIEW.DAT"));
  EXPECT_FALSE(dir.exists("OVERVIEW.$$$"));
}

// check reads on past a file it cannot read (no plain file, a loop of
// links, a folder, one it may not read): a problem line for it, the others
// checked, exit 1. A FIFO under a data file's name is never waited on.
TEST(DataCheck, AFileThatCannotBeReadIsAProblemAndTheCheckGoesOn) {
  TempFolder dir;
  dir.write("OVERVIEW.DAT", overview("A", kZero, 70, ""));
  ASSERT_EQ(0, mkfifo((dir.path() + "/PARVELLA.CNF").c_str(), 0644));
  ASSERT_EQ(0, mkfifo((dir.path() + "/FIFOFIFO.dat").c_str(), 0644));
  // A relative target is looked up from the link's own folder, so this link leads to itself and
  // can never be resolved.
  ASSERT_EQ(0, symlink("LOOPLOOP.dat", (dir.path() + "/LOOPLOOP.dat").c_str()));
  ASSERT_EQ(0, mkdir((dir.path() + "/COURSE.DAT").c_str(), 0755));
  // 330 bytes is the full length of a player's file, which leaves the missing permission as the
  // reason it cannot be read. The mode is taken away after the write, which needs it.
  dir.write("SHUTSHUT.dat", std::string(330, '\0'));
  ASSERT_EQ(0, chmod((dir.path() + "/SHUTSHUT.dat").c_str(), 0));
  const bool mayReadAll = geteuid() == 0;  // no permission keeps root out
  const Outcome o = data(dir, {"check"});
  EXPECT_EQ(1, o.status) << o.err;
  // The problems belong to the report on standard output; standard error stays empty even though
  // the exit code is 1.
  EXPECT_EQ("", o.err);
  for (const char* line : {
           "OVERVIEW.DAT: 1 record, 0 deleted\n",
           "COURSE.DAT: cannot be read: File access denied (run-time error 5)\n",
           "FIFOFIFO.dat: cannot be read: File access denied (run-time error 5)\n",
           "LOOPLOOP.dat: cannot be read: Path not found (run-time error 3)\n",
           "PARVELLA.CNF: cannot be read: File access denied (run-time error 5)\n",
       })
    EXPECT_NE(std::string::npos, o.out.find(line)) << line << "\n" << o.out;
  if (!mayReadAll) {
    EXPECT_NE(std::string::npos, o.out.find("SHUTSHUT.dat: cannot be read: File access denied (run-time error 5)\n"))
        << o.out;
  }
}

}  // namespace
}  // namespace e2e
