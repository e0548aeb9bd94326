// parvella-data scorecard and card as installed, read back with poppler's
// tools: one page of the paper asked for, every font embedded, the card's
// yards and par with their sums as the text of the page, the players'
// handicaps, the handicap card's rounds and values, and the refusals that
// write no file.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/parvella_fixture.h"
#include "tests/support/shell_output.h"

namespace e2e {
namespace {

using testsupport::shellOutput;

bool havePoppler() { return !shellOutput("command -v pdftotext pdfinfo pdffonts pdfimages").empty(); }

// One course with yards 300 + 10 n and par 3, 4 or 5 by hole: out 3150 and
// 36, in 3960 and 36, total 7110 and 72.
nlohmann::json course(const std::string& name) {
  // The keys are the field names the JSON import of the directory is given. Every value that the
  // page tests look for is set here, so a change to one has to be made in their expected text too.
  nlohmann::json c = {{"course_name", name},      {"address", "12 Fairway Dr"},    {"city", "Ashford"},
                      {"postal_code", "06278"},   {"pro_shop_number", "555-0101"}, {"club_house_number", "555-0102"},
                      {"nineteenth_hole", "Yes"}, {"tees_played", "Blue"}};
  // Both nines have the same pattern, 4 4 3 5 4 4 3 5 4, which sums to 36. The par regex of the
  // scorecard test spells these numbers out and must be changed together with them.
  const int par[18] = {4, 4, 3, 5, 4, 4, 3, 5, 4, 4, 4, 3, 5, 4, 4, 3, 5, 4};
  // Holes count from 1 in the keys and from 0 in the array: hole 1 is 310 yards with par[0], hole
  // 18 is 480 yards with par[17].
  for (int n = 1; n <= 18; ++n) {
    c["yards_" + std::to_string(n)] = 300 + 10 * n;
    c["par_" + std::to_string(n)] = par[n - 1];
  }
  return c;
}

// The yards of holes from..to as course() sets them, parted by one space, for use inside a regex:
// digitsOf(1, 9) gives "310 320 330" and so on up to "390". The formula 300 + 10 * n is repeated
// from course() and has to stay equal to it.
std::string digitsOf(int from, int to) {
  std::string s;
  for (int n = from; n <= to; ++n) s += (s.empty() ? "" : " ") + std::to_string(300 + 10 * n);
  return s;
}

// The commands run inside dir/demo, where the data files are, and write to "../name.pdf", so the
// PDFs land in dir itself, where pdf(), dir.read() and dir.exists() look for them. GoogleTest
// makes a new fixture object for each test, so no test sees another's PDFs or courses.
class DataPrintTest : public testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running. The order matters: the
  // demo folder must exist and `demo` must be set before inDemo() can run the import there.
  void SetUp() override {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdffonts) is not installed";
    ASSERT_EQ(0, data({"demo", "demo"}).status);
    demo = dir.path() + "/demo";
    // The names are picked for the lookup tests: "oak" begins two of them, "oak hill" is the whole
    // of one and the beginning of another, and "maple" fits a single course.
    const nlohmann::json courses = {course("Oak Hill"), course("Oak Hill East"), course("Maple Run")};
    dir.write("courses.json", courses.dump());
    const Outcome imported = inDemo({"import", "directory", "../courses.json", "--replace"});
    ASSERT_EQ(0, imported.status) << imported.err;
  }
  Outcome data(const std::vector<std::string>& args) const { return run("parvella-data", args, dir.path()); }
  Outcome inDemo(const std::vector<std::string>& args) const { return run("parvella-data", args, demo); }
  // In single quotes because shellOutput() gets one command line for a shell; the path itself must
  // therefore hold no single quote.
  std::string pdf(const std::string& name) const { return "'" + dir.path() + "/" + name + "'"; }
  // With -layout, pdftotext keeps what stands side by side on the page on one line of text, which
  // the row regexes of these tests rely on. The final "-" sends the text to standard output
  // instead of a file.
  std::string text(const std::string& name) const { return shellOutput("pdftotext -layout " + pdf(name) + " -"); }
  std::string info(const std::string& name) const { return shellOutput("pdfinfo " + pdf(name)); }
  // The fonts pdffonts lists, one line each, with the emb column.
  std::vector<std::string> fonts(const std::string& name) const {
    std::vector<std::string> lines;
    const std::string out = shellOutput("pdffonts " + pdf(name));
    // Skips the column titles: finds the ruler of dashes under them, then the end of that line. If
    // there is no ruler, both searches give npos and the list comes back empty.
    size_t at = out.find('\n', out.find("-----"));
    while (at != std::string::npos && at + 1 < out.size()) {
      // `at` stands on the line break before the line to be taken. On a last line without a break
      // of its own, end is npos, substr() stops at the end of the text, and the loop ends.
      const size_t end = out.find('\n', at + 1);
      lines.push_back(out.substr(at + 1, end - at - 1));
      at = end;
    }
    return lines;
  }
  TempFolder dir;
  std::string demo;
};

TEST_F(DataPrintTest, TheScorecardIsOneA4PageWithTheCardAndItsSums) {
  const Outcome made = inDemo({"scorecard", "oak hill", "-o", "../card.pdf"});
  ASSERT_EQ(0, made.status) << made.err;
  const std::string i = info("card.pdf");
  EXPECT_NE(std::string::npos, i.find("Pages:           1\n")) << i;
  EXPECT_NE(std::string::npos, i.find("Page size:       595.276 x 841.89 pts (A4)")) << i;
  const std::string t = text("card.pdf");
  // The full name picks its course though "Oak Hill East" begins with it.
  EXPECT_NE(std::string::npos, t.find("Oak Hill\n")) << t;
  // Tells the two Oak Hill courses apart, since the check for "Oak Hill" followed by a line break
  // says nothing about other text on the page.
  EXPECT_EQ(std::string::npos, t.find("East")) << t;
  EXPECT_NE(std::string::npos, t.find("12 Fairway Dr, Ashford 06278")) << t;
  EXPECT_NE(std::string::npos, t.find("Pro shop: 555-0101")) << t;
  EXPECT_NE(std::string::npos, t.find("Club house: 555-0102")) << t;
  EXPECT_NE(std::string::npos, t.find("Tees played: Blue")) << t;
  // Holes 1 to 9 give 9 * 300 + 10 * 45 = 3150, and holes 10 to 18 give 9 * 300 + 10 * 126 = 3960,
  // together 7110. The line break at the end makes the total the last thing in its row.
  const std::regex yards("Yards +" + digitsOf(1, 9) + " +3150 +" + digitsOf(10, 18) + " +3960 +7110\n");
  EXPECT_TRUE(std::regex_search(t, yards)) << t;
  const std::regex par("Par +4 +4 +3 +5 +4 +4 +3 +5 +4 +36 +4 +4 +3 +5 +4 +4 +3 +5 +4 +36 +72\n");
  EXPECT_TRUE(std::regex_search(t, par)) << t;
  // In this regex grammar a dot does not match a line break, so the headings from Hole to Total
  // have to be on one line.
  EXPECT_TRUE(std::regex_search(t, std::regex("Hole +1 +2 +3 +4 +5 +6 +7 +8 +9 +Out +10 .* 18 +In +Total"))) << t;
  const std::vector<std::string> f = fonts("card.pdf");
  // Without this check an empty font list would let the loop below pass with nothing looked at.
  // The three "yes" columns it wants are pdffonts' emb, sub and uni, followed by the two numbers
  // of the object ID.
  ASSERT_FALSE(f.empty());
  for (const std::string& line : f)
    EXPECT_TRUE(std::regex_search(line, std::regex(" yes +yes +yes +\\d+ +\\d+$"))) << "not embedded: " << line;
  // Drawn as vectors: no picture in the page.
  EXPECT_EQ(std::string::npos, shellOutput("pdfimages -list " + pdf("card.pdf")).find("image")) << "a picture";
}

TEST_F(DataPrintTest, TheScorecardOnLetterPaperAndOnStandardOutput) {
  ASSERT_EQ(0, inDemo({"scorecard", "MAPLE", "--paper", "letter", "-o", "../letter.pdf"}).status);
  EXPECT_NE(std::string::npos, info("letter.pdf").find("Page size:       612 x 792 pts (letter)"))
      << info("letter.pdf");
  // Standard output that is no terminal takes the PDF without -o.
  const Outcome piped = inDemo({"scorecard", "maple run"});
  ASSERT_EQ(0, piped.status) << piped.err;
  // rfind() with position 0 can match only at the very start, so a result of 0 means that the
  // output begins with the PDF header and no message comes before it.
  EXPECT_EQ(0u, piped.out.rfind("%PDF-", 0));
  // pdftotext is given a file by text(), so the captured bytes are first stored as one.
  dir.write("piped.pdf", piped.out);
  EXPECT_NE(std::string::npos, text("piped.pdf").find("Maple Run")) << text("piped.pdf");
}

TEST_F(DataPrintTest, PlayerRowsCarryTheHandicapTheModuleWorksOut) {
  const Outcome made =
      inDemo({"scorecard", "Oak Hill", "--player", "margaret holloway", "--player", "DAVIOKAF.dat", "-o", "../p.pdf"});
  ASSERT_EQ(0, made.status) << made.err;
  // The expected numbers come from the handicap command on the same files, so the test checks that
  // the two commands agree and holds no handicap of its own. Output that is not JSON makes parse()
  // throw, which fails the test.
  const int margaret = nlohmann::json::parse(inDemo({"handicap", "MARGHOLL.dat", "--json"}).out)["handicap"];
  const int david = nlohmann::json::parse(inDemo({"handicap", "DAVIOKAF.dat", "--json"}).out)["handicap"];
  const std::string t = text("p.pdf");
  // The line break after the number keeps a handicap of 1 from being found in a printed 12.
  EXPECT_TRUE(std::regex_search(t, std::regex("MARGARET HOLLOWAY\\s+Handicap " + std::to_string(margaret) + "\n")))
      << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("DAVIOKAF\\s+Handicap " + std::to_string(david) + "\n"))) << t;
}

// The cases share the output names x.pdf and x.png, and both are looked for after each case, so a
// file left by one refusal is noticed at once.
TEST_F(DataPrintTest, RefusalsSayWhyAndWriteNoFile) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"scorecard", "oak", "-o", "../x.pdf"},
       "\"oak\": 2 courses of COURSE.DAT have that name (Oak Hill; Oak Hill East)"},
      {{"scorecard", "pebble", "-o", "../x.pdf"}, "\"pebble\": no course of COURSE.DAT has that name"},
      {{"scorecard", "maple", "-o", "../x.pdf", "--player", "a", "--player", "b", "--player", "c", "--player", "d",
        "--player", "e"},
       "rows for 4 players, not 5"},
      {{"scorecard", "maple", "-o", "../x.pdf", "--player", "NOBODY.dat"}, "NOBODY.dat"},
      {{"scorecard", "maple", "-o", "../x.png"}, "must end in .pdf"},
      {{"scorecard", "maple", "--paper", "a5", "-o", "../x.pdf"}, "--paper"},
      {{"card", "nobody here", "-o", "../x.pdf"}, "NOBOHERE.dat"},
  };
  // The table asks only for a status other than 0; the two course lookups that fail, by two
  // matches and by none, are held to exactly 2 below it.
  for (const Case& c : cases) {
    const Outcome o = inDemo(c.args);
    EXPECT_NE(0, o.status) << c.said;
    EXPECT_NE(std::string::npos, o.err.find(c.said)) << o.err;
    EXPECT_FALSE(dir.exists("x.pdf")) << c.said;
    EXPECT_FALSE(dir.exists("x.png")) << c.said;
  }
  EXPECT_EQ(2, inDemo({"scorecard", "oak", "-o", "../x.pdf"}).status);
  EXPECT_EQ(2, inDemo({"scorecard", "pebble", "-o", "../x.pdf"}).status);
  // A data file is no output, by any name.
  const std::string before = dir.read("demo/COURSE.DAT");
  // The name differs from COURSE.DAT in case and has "./" before it, and still has to be refused
  // with the data file's bytes unchanged.
  const Outcome over = inDemo({"scorecard", "maple", "-o", "./course.dat"});
  EXPECT_EQ(2, over.status);
  EXPECT_EQ(before, dir.read("demo/COURSE.DAT"));
}

TEST_F(DataPrintTest, OnATerminalTheCommandAsksForAFileName) {
  Terminal t;
  // The same kind of call as the piped one above, which gets the PDF on standard output. Here that
  // output is a terminal, so the command must end with status 2 and print no PDF bytes.
  t.arguments = {"scorecard", "maple"};
  t.keepOutput();
  ASSERT_TRUE(t.start(testedProgram("parvella-data"), demo));
  EXPECT_EQ(2, t.waitExit(10000)) << t.dump();
  t.pump(50);
  EXPECT_NE(std::string::npos, t.output().find("name the PDF file with -o FILE.pdf")) << t.output();
  EXPECT_EQ(std::string::npos, t.output().find("%PDF"));
}

TEST_F(DataPrintTest, TheHandicapCardShowsRoundsValuesAndTheChart) {
  const Outcome made = inDemo({"card", "margaret holloway", "-o", "../h.pdf"});
  ASSERT_EQ(0, made.status) << made.err;
  EXPECT_NE(std::string::npos, info("h.pdf").find("Pages:           1\n")) << info("h.pdf");
  const nlohmann::json j = nlohmann::json::parse(inDemo({"handicap", "MARGHOLL.dat", "--json"}).out);
  const std::string t = text("h.pdf");
  EXPECT_NE(std::string::npos, t.find("MARGARET HOLLOWAY")) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Printed \\d{4}-\\d\\d-\\d\\d"))) << t;
  // \s+ also takes line breaks, so the value may stand on a line below its two labels.
  EXPECT_TRUE(std::regex_search(t, std::regex("Handicap +WHS-style index\\s+" + std::to_string(int(j["handicap"])))))
      << t;
  EXPECT_NE(std::string::npos, t.find("not an official Handicap Index")) << t;
  // The rounds oldest first, each line with its date, score, rating and
  // differential, and the counted ones marked.
  size_t at = 0;
  int marked = 0;
  for (const nlohmann::json& r : j["rounds"]) {
    // The values are converted to int before they go into the pattern, so a fraction in the JSON
    // would be cut off, not rounded.
    const std::string line = std::string(r["date"]) + " +" + std::to_string(int(r["score"])) + " +" +
                             std::to_string(int(r["rating"])) + " +" + std::to_string(int(r["differential"]));
    std::smatch m;
    // Each search starts where the last match ended. That is what checks the order of the rounds,
    // and it makes two rounds with equal values need two lines on the page.
    const std::string rest = t.substr(at);
    ASSERT_TRUE(std::regex_search(rest, m, std::regex(line + "( +\u2713)?"))) << line << "\n" << t;
    // Group 1 is the optional check mark after the differential; it takes part in the match only
    // for a round that is marked as counted.
    if (m[1].matched) ++marked;
    // The position is relative to `rest`, which begins at `at`, so both are added: from 500, a
    // match at 40 of length 60 moves `at` to 600.
    at += static_cast<size_t>(m.position(0) + m.length(0));
  }
  EXPECT_EQ(j["used"].size(), static_cast<size_t>(marked));
  // A fixed number, unlike the values taken from the JSON, so it depends on the demo's rounds for
  // this player.
  EXPECT_TRUE(std::regex_search(t, std::regex("Average score +86\\.15"))) << t;
  EXPECT_NE(std::string::npos, t.find("Handicap trend: MARGARET HOLLOWAY")) << t;
  EXPECT_NE(std::string::npos, t.find("round date, oldest first")) << t;
  EXPECT_EQ(std::string::npos, shellOutput("pdfimages -list " + pdf("h.pdf")).find("image")) << "a picture";
  for (const std::string& line : fonts("h.pdf"))
    EXPECT_TRUE(std::regex_search(line, std::regex(" yes +yes +yes +\\d+ +\\d+$"))) << "not embedded: " << line;
}

TEST_F(DataPrintTest, TheHelpNamesBothPrintedPages) {
  const Outcome help = data({"--help"});
  EXPECT_NE(std::string::npos, help.out.find("scorecard  ")) << help.out;
  EXPECT_NE(std::string::npos, help.out.find("card  ")) << help.out;
  const Outcome scorecard = data({"scorecard", "--help"});
  for (const char* option : {"--player NAME|FILE", "--paper a4|letter", "-o,--output FILE.pdf"})
    EXPECT_NE(std::string::npos, scorecard.out.find(option)) << scorecard.out;
}

// Compares whole files, so nothing that differs from one run to the next, such as a time of day or
// a random identifier, may get into a PDF.
TEST_F(DataPrintTest, TheSameDataGiveTheSameBytes) {
  ASSERT_EQ(0, inDemo({"card", "MARGHOLL.dat", "-o", "../a.pdf"}).status);
  ASSERT_EQ(0, inDemo({"card", "MARGHOLL.dat", "-o", "../b.pdf"}).status);
  EXPECT_EQ(dir.read("a.pdf"), dir.read("b.pdf"));
  ASSERT_EQ(0, inDemo({"scorecard", "maple", "-o", "../c.pdf"}).status);
  ASSERT_EQ(0, inDemo({"scorecard", "maple", "-o", "../d.pdf"}).status);
  EXPECT_EQ(dir.read("c.pdf"), dir.read("d.pdf"));
}

}  // namespace
}  // namespace e2e
