// parvella-data demo, handicap and trend as installed: a demo folder that
// parvella opens with every screen filled, the handicap the module shows
// worked out the same by the command, its JSON, the module's notice and
// errors, and the trend chart as PNG, SVG and on the terminal.
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

// The file name is the first four letters of each name in capitals, MARG + HOLL; typing the name
// and giving the file lead to the same player.
constexpr const char* kDemoPlayer = "MARGHOLL.dat";  // MARGARET HOLLOWAY, 20 rounds

class DataHistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    const Outcome made = data({"demo", "demo"});
    ASSERT_EQ(0, made.status) << made.err;
    demo = dir.path() + "/demo";
  }
  Outcome data(const std::vector<std::string>& args) const { return run("parvella-data", args, dir.path()); }
  Outcome inDemo(const std::vector<std::string>& args) const { return run("parvella-data", args, demo); }
  bool waitText(int column, int row, const std::string& text) {
    return term.waitForText(column, row, text, 5000) && term.waitQuiet(60, 2000);
  }
  // The installed trend on the terminal, run to its end.
  void trendOnTerminal(Terminal& t, const std::vector<std::string>& env,
                       const std::string& termName = "xterm-256color") {
    t.arguments = {"trend", kDemoPlayer};
    t.keepOutput();
    ASSERT_TRUE(t.start(testedProgram("parvella-data"), demo, termName, env));
    ASSERT_EQ(0, t.waitExit(10000)) << t.dump();
    t.pump(50);
  }
  TempFolder dir;
  std::string demo;
  Terminal term;
};

TEST_F(DataHistoryTest, TheDemoFolderOpensInParvellaWithItsRecords) {
  const Outcome checked = inDemo({"check"});
  EXPECT_EQ(0, checked.status) << checked.out;
  EXPECT_NE(std::string::npos, checked.out.find("OVERVIEW.DAT: 43 records, 3 deleted\n")) << checked.out;
  EXPECT_NE(std::string::npos, checked.out.find("COURSE.DAT: 42 records, 2 deleted\n")) << checked.out;
  EXPECT_NE(std::string::npos, checked.out.find("MARGHOLL.dat: 20 rounds\n")) << checked.out;
  EXPECT_NE(std::string::npos, checked.out.find("DAVIOKAF.dat: 7 rounds\n")) << checked.out;
  ASSERT_TRUE(term.start(testedProgram("parvella"), demo));
  // The colour file is there: no colour dialog before the main menu.
  ASSERT_TRUE(reachMainMenu(term)) << term.dump();
  term.enter();
  ASSERT_TRUE(waitText(7, 7, "Number of records =   43")) << term.dump();
}

TEST_F(DataHistoryTest, TheModuleAndTheCommandGiveTheDemoPlayerOneHandicap) {
  const Outcome json = inDemo({"handicap", kDemoPlayer, "--json"});
  ASSERT_EQ(0, json.status) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  // The newest 20 of 24 rounds: the ten lowest add up to 116.
  EXPECT_EQ(11, j["handicap"]);
  EXPECT_EQ(20u, j["rounds"].size());
  EXPECT_EQ(5, j["rounds"][0]["slot"]);
  ASSERT_TRUE(term.start(testedProgram("parvella"), demo));
  ASSERT_TRUE(reachMainMenu(term)) << term.dump();
  term.down();
  term.down();
  term.enter();
  ASSERT_TRUE(waitText(21, 9, "What is your name? (First and Last)")) << term.dump();
  term.type("margaret holloway");
  term.enter();
  ASSERT_TRUE(waitText(26, 12, "\u25BA")) << term.dump();
  term.up();
  term.enter();
  ASSERT_TRUE(waitText(29, 22, "Your Handicap is : 11")) << term.dump();
}

TEST_F(DataHistoryTest, DemoRefusesAFolderThatIsNotEmpty) {
  // Compared again at the end: a refusal must leave the existing data untouched.
  const std::string before = dir.read("demo/OVERVIEW.DAT");
  const Outcome again = data({"demo", "demo"});
  EXPECT_EQ(2, again.status);
  EXPECT_EQ("parvella-data: demo: not empty; the demo goes only into a new or empty folder\n", again.err);
  EXPECT_EQ(before, dir.read("demo/OVERVIEW.DAT"));
}

TEST_F(DataHistoryTest, HandicapAsJsonWithItsKeysAndAsText) {
  const Outcome json = inDemo({"handicap", "david okafor", "--json"});
  ASSERT_EQ(0, json.status) << json.err;
  // ordered_json keeps the keys in the order of the text; plain json would sort them by name and
  // hide a change of order.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(json.out);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ((std::vector<std::string>{"player", "file", "rounds", "used", "handicap", "fewer_than_five",
                                      "average_score", "average_differential", "best_differential",
                                      "worst_differential", "last5_average", "whs_style_index"}),
            keys);
  EXPECT_EQ("DAVID OKAFOR", j["player"]);
  // 26 and 29 the lowest two of seven: 27.5 * 0.96 = 26.4; the index 27.5.
  EXPECT_EQ(26, j["handicap"]);
  EXPECT_EQ(27.5, j["whs_style_index"]);
  const Outcome text = inDemo({"handicap", "DAVIOKAF.dat"});
  ASSERT_EQ(0, text.status) << text.err;
  EXPECT_NE(std::string::npos, text.out.find("Your Handicap is : 26\n"));
  EXPECT_NE(std::string::npos, text.out.find("WHS-style index (not an official Handicap Index"));
}

// A name typed in another character set than UTF-8 still gives JSON.
TEST_F(DataHistoryTest, HandicapJsonOfANameThatIsNoUtf8) {
  dir.write(
      "demo/\xff"
      "ANABOB.dat",
      dir.read("demo/DAVIOKAF.dat"));
  const Outcome o = inDemo({"handicap",
                            "\xff"
                            "ana bob",
                            "--json"});
  ASSERT_EQ(0, o.status) << o.err;
  EXPECT_EQ(
      "\xef\xbf\xbd"
      "ANA BOB",
      nlohmann::json::parse(o.out)["player"]);
}

TEST_F(DataHistoryTest, AFileWithoutRoundsGivesTheModulesNotice) {
  std::string empty;
  for (int slot = 0; slot < 21; ++slot) empty += std::string(1, '\x01') + " " + std::string(13, '\0');
  empty += std::string(9, '\0') + std::string("\x01\x00\x01\x00\x01\x00", 6);
  dir.write("demo/NEWWNEWW.dat", empty);
  for (const char* command : {"handicap", "trend"}) {
    const Outcome o = inDemo({command, "NEWWNEWW.dat"});
    EXPECT_EQ(0, o.status) << command;
    EXPECT_EQ(
        "AN ERROR HAS OCCURRED A score must be entered before you can use this option. Please goto ADD A NEW "
        "SCORE TO LIST before attempting to CALCULATE YOUR HANDICAP.\n",
        o.out)
        << command;
  }
  // Asked for JSON, a script gets JSON: the object with no round and no
  // handicap.
  const Outcome json = inDemo({"handicap", "NEWWNEWW.dat", "--json"});
  ASSERT_EQ(0, json.status) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  EXPECT_TRUE(j["rounds"].is_array() && j["rounds"].empty()) << json.out;
  EXPECT_TRUE(j["handicap"].is_null()) << json.out;
  EXPECT_TRUE(j["average_score"].is_null()) << json.out;
  EXPECT_EQ("NEWWNEWW.dat", j["file"]);
  // Asked for a chart file, no file is written, and that is an error.
  for (const char* chart : {"chart.png", "chart.svg"}) {
    const Outcome o = inDemo({"trend", "NEWWNEWW.dat", "--output", chart});
    EXPECT_EQ(2, o.status) << chart;
    EXPECT_EQ("", o.out);
    EXPECT_EQ("parvella-data: NEWWNEWW.dat: no rounds stored, so no chart; nothing was written\n", o.err);
    EXPECT_FALSE(dir.exists(std::string("demo/") + chart));
  }
}

// A player's file named by its path is read where it is, whatever the data
// folder: relative to the data folder, absolute from anywhere.
TEST_F(DataHistoryTest, APlayersFileNamedByItsPath) {
  const std::string absolute = demo + "/" + kDemoPlayer;
  const Outcome byName = inDemo({"handicap", kDemoPlayer, "--json"});
  ASSERT_EQ(0, byName.status) << byName.err;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"handicap", absolute, "--json"},
           {"--data", "/", "handicap", absolute, "--json"},
           {"handicap", std::string("demo/") + kDemoPlayer, "--json"},
           {"--data", "demo", "handicap", std::string("../demo/") + kDemoPlayer, "--json"}}) {
    SCOPED_TRACE(args[args.size() - 2]);
    const Outcome o = data(args);
    ASSERT_EQ(0, o.status) << o.err;
    nlohmann::json j = nlohmann::json::parse(o.out), expected = nlohmann::json::parse(byName.out);
    j.erase("file");
    expected.erase("file");
    EXPECT_EQ(expected, j);
  }
  ASSERT_EQ(0, data({"trend", absolute, "--output", "by-path.svg"}).status);
  EXPECT_EQ(0, dir.read("by-path.svg").compare(0, 5, "<?xml"));
  const Outcome exported = data({"export", "player", absolute, "-o", "rounds.csv"});
  ASSERT_EQ(0, exported.status) << exported.err;
  EXPECT_EQ(0, data({"import", "player", "rounds.csv", "--replace", "--to", dir.path() + "/COPYCOPY.dat"}).status);
  EXPECT_EQ(dir.read(std::string("demo/") + kDemoPlayer), dir.read("COPYCOPY.dat"));
  EXPECT_FALSE(dir.exists("COPYCOPY.$$$"));
  const Outcome missing = data({"handicap", dir.path() + "/NOSUCH.dat"});
  EXPECT_EQ(3, missing.status);
  EXPECT_EQ("parvella-data: " + dir.path() + "/NOSUCH.dat: File not found (run-time error 2)\n", missing.err);
  EXPECT_EQ(2, data({"handicap", "demo/A:B.dat"}).status);
}

TEST_F(DataHistoryTest, ADamagedFileEndsWithTheModulesErrorAndWritesNothing) {
  std::string bytes = dir.read("demo/DAVIOKAF.dat");
  bytes[21 * 15 + 9] = 0;  // nextSlot 0
  dir.write("demo/DAVIOKAF.dat", bytes);
  dir.write("demo/SHORSHOR.dat", bytes.substr(0, 100));
  struct Case {
    const char* file;
    int code;
    const char* message;
  } cases[] = {{"DAVIOKAF.dat", 6, "Invalid file handle or damaged file"}, {"SHORSHOR.dat", 100, "Disk read error"}};
  for (const Case& c : cases)
    for (const std::vector<std::string>& args : {std::vector<std::string>{"handicap", c.file},
                                                 {"handicap", c.file, "--json"},
                                                 {"trend", c.file, "--output", "chart.png"}}) {
      SCOPED_TRACE(args[0] + " " + c.file);
      const Outcome o = inDemo(args);
      EXPECT_EQ(c.code, o.status);
      EXPECT_EQ(std::string("parvella-data: ") + c.file + ": " + c.message + ".\n", o.err);
      EXPECT_EQ("", o.out);
    }
  EXPECT_FALSE(dir.exists("demo/sort.dat"));
  EXPECT_FALSE(dir.exists("demo/chart.png"));
  EXPECT_EQ(bytes, dir.read("demo/DAVIOKAF.dat"));
}

TEST_F(DataHistoryTest, TrendIntoPngAndSvgFiles) {
  ASSERT_EQ(0, inDemo({"trend", kDemoPlayer, "--output", "trend.png"}).status);
  const std::string png = dir.read("demo/trend.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(0, png.compare(0, 8, "\x89PNG\r\n\x1a\n"));
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(900, be32(16));  // IHDR width, height
  EXPECT_EQ(500, be32(20));
  ASSERT_EQ(0, inDemo({"trend", kDemoPlayer, "-o", "short.png"}).status);  // -o as for export
  EXPECT_EQ(png, dir.read("demo/short.png"));
  ASSERT_EQ(0, inDemo({"trend", kDemoPlayer, "--output", "trend.SVG"}).status);
  const std::string svg = dir.read("demo/trend.SVG");
  EXPECT_EQ(0, svg.compare(0, 5, "<?xml"));
  EXPECT_NE(std::string::npos, svg.find("width=\"900px\" height=\"500px\""));
  const Outcome wrong = inDemo({"trend", kDemoPlayer, "--output", "trend.gif"});
  EXPECT_EQ(2, wrong.status);
  EXPECT_FALSE(dir.exists("demo/trend.gif"));
}

TEST_F(DataHistoryTest, TrendToAPipeWithoutOutputIsRefused) {
  // run gives the program a pipe as standard output, so there is no terminal to draw on.
  const Outcome o = inDemo({"trend", kDemoPlayer});
  EXPECT_EQ(2, o.status);
  EXPECT_NE(std::string::npos, o.err.find("--output"));
  EXPECT_EQ("", o.out);
}

// In block and braille cells over the terminal's 80 columns and all rows but
// the last, in several colours; asked for, or where the terminal's answer to
// the device-attributes query names no sixels.
TEST_F(DataHistoryTest, TrendOnTheTerminalInCells) {
  // The empty environment leaves the choice to the program, which then has to ask the terminal.
  for (const std::vector<std::string>& env : {std::vector<std::string>{"PARVELLA_GRAPHICS=cga"}, {}}) {
    SCOPED_TRACE(env.empty() ? "asked" : env[0]);
    Terminal t;
    trendOnTerminal(t, env);
    int drawn = 0;
    std::set<std::pair<int, int>> colours;
    for (int row = 1; row <= Terminal::kRows - 1; ++row)
      for (int col = 1; col <= Terminal::kColumns; ++col) {
        const Cell c = t.cell(col, row);
        // U+2800 is the braille cell with no dots, as empty as a space.
        if (c.ch != U' ' && c.ch != U'\u2800') ++drawn;
        colours.insert({c.fg, c.bg});
      }
    EXPECT_GT(drawn, 300) << t.dump();
    EXPECT_GE(colours.size(), 3u) << t.dump();
    EXPECT_EQ(std::string(Terminal::kColumns, ' '), t.row(Terminal::kRows));
    EXPECT_EQ(std::string::npos, t.output().find("\x1bP"));
    // ESC [ c is the device-attributes query, expected only when no setting has decided already.
    EXPECT_EQ(env.empty(), t.output().find("\x1b[c") != std::string::npos);
  }
}

// In a terminal of 16 colours, read back from its cells: the title, the
// legend, the values and the dates as characters; the differentials' marks
// blue, the handicap's line red and the index's green.
TEST_F(DataHistoryTest, TrendInCellsReadsAsTextInColoursOfTheirOwn) {
  trendOnTerminal(term, {"PARVELLA_GRAPHICS=cga"}, "xterm");
  auto rowWith = [&](const std::string& text) {
    for (int row = 1; row <= Terminal::kRows; ++row)
      if (term.row(row).find(text) != std::string::npos) return row;
    return 0;
  };
  EXPECT_EQ(1, rowWith("Handicap trend: MARGHOLL.dat")) << term.dump();
  for (const char* text : {"differential of the round", "handicap after the round", "WHS-style index (not official)",
                           "strokes over the course rating", "round date, oldest first", "24/09/14"})
    EXPECT_GT(rowWith(text), 1) << text << "\n" << term.dump();
  int ticks = 0;
  std::map<int, std::set<int>> colours;  // by the kind of character: 0 letters and digits, 1 mark, 2 braille
  for (int row = 1; row <= Terminal::kRows; ++row) {
    ticks += term.row(row).find("\u2524") != std::string::npos;
    for (int col = 1; col <= Terminal::kColumns; ++col) {
      const Cell c = term.cell(col, row);
      const int kind = c.ch == U'\u25CF'                       ? 1
                       : c.ch > U'\u2800' && c.ch <= U'\u28FF' ? 2
                       : c.ch != U' ' && c.ch < 0x80           ? 0
                                                               : -1;
      if (kind >= 0) colours[kind].insert(c.fg);
    }
  }
  EXPECT_GE(ticks, 4) << term.dump();
  EXPECT_EQ(std::set<int>{7}, colours[0]);
  EXPECT_EQ(std::set<int>{1}, colours[1]);
  EXPECT_EQ((std::set<int>{2, 4}), colours[2]);
  EXPECT_EQ(std::string(Terminal::kColumns, ' '), term.row(Terminal::kRows));
}

TEST_F(DataHistoryTest, TrendOnTheTerminalAsSixels) {
  trendOnTerminal(term, {"PARVELLA_GRAPHICS=vga"});
  const std::string sixels = term.output();
  const size_t start = sixels.find("\x1bP");
  // A sixel picture is ESC P, parameters, q, the data and ESC \; both later searches begin at ESC
  // P, so neither can match something written earlier.
  ASSERT_NE(std::string::npos, start);
  EXPECT_NE(std::string::npos, sixels.find('q', start));
  EXPECT_NE(std::string::npos, sixels.find("\x1b\\", start));
}

// A value of PARVELLA_GRAPHICS that is no choice is named, and the
// terminal's answer chooses as without it.
TEST_F(DataHistoryTest, AnUnknownGraphicsChoiceIsNamed) {
  trendOnTerminal(term, {"PARVELLA_GRAPHICS=ega"});
  EXPECT_NE(std::string::npos, term.output().find("PARVELLA_GRAPHICS=ega is unknown (it takes vga or cga)"))
      << term.output().substr(0, 300);
  EXPECT_NE(std::string::npos, term.output().find("\x1b[c"));
}

TEST_F(DataHistoryTest, TrendOnAKittyTerminalAsAnImage) {
  trendOnTerminal(term, {"KITTY_WINDOW_ID=1"}, "xterm-kitty");
  const std::string out = term.output();
  EXPECT_NE(std::string::npos, out.find("\x1b_G")) << out.substr(0, 200);
  // The rows are made before the image, which leaves the cursor be: no line
  // feed after it, which on the last row would scroll its top row away.
  EXPECT_NE(std::string::npos, out.find("\x1b_Ga=T,C=1,")) << out.substr(0, 200);
  const size_t end = out.rfind("\x1b\\");
  ASSERT_NE(std::string::npos, end);
  EXPECT_EQ(std::string::npos, out.find('\n', end)) << out.substr(end);
}

}  // namespace
}  // namespace e2e
