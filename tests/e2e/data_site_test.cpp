// parvella-data site as installed, on the demo folder, in a real browser:
// Chromium headless loads the pages from the folder (file://) and shows
// what the script made of them; tidy finds nothing wrong in any page.
// Without Chromium or tidy on the machine (tools/setup.sh installs both)
// the test that needs it is skipped, and says so.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/terminal_harness.h"
#include "gtest/gtest.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so callers see a missing output
// as empty text.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // A search that finds no further colon is cut to the length of the list, so the last folder is
  // tried too, and end + 1 then ends the loop. For "/usr/bin:/bin", 13 characters long, `at` is 0,
  // then 9, then 14.
  for (size_t at = 0; at <= dirs.size();) {
    const size_t end = std::min(dirs.find(':', at), dirs.size());
    if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// A tool run from the PATH, its standard output into `outFile`, its errors
// dropped, ended after `seconds`; its exit status (128 + the signal).
int runTool(const std::vector<std::string>& args, const fs::path& outFile, int seconds) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The timeout program does the waiting: it ends the tool when the time is up and then exits
    // with 124 itself, so the waitpid() below needs no limit of its own.
    std::vector<std::string> all = {"timeout", std::to_string(seconds)};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, so `all` must not change from here until execvp() has
    // replaced the process.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child leaves with _exit(), which does not flush the buffers copied from the test process
    // or run its exit handlers. 126 stands for a failed redirection, 127 for a program that could
    // not be started.
    if (!freopen(outFile.c_str(), "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class DataSiteTest : public testing::Test {
 protected:
  // Each test gets a new demo and a site built from it in folder/site. A failure in either command
  // ends the set-up, and GoogleTest then does not run the test body.
  void SetUp() override {
    ASSERT_EQ(run("parvella-data", {"demo", "demo"}, folder.path()).status, 0);
    const Outcome o = run("parvella-data", {"--data", "demo", "site", "site"}, folder.path());
    ASSERT_EQ(o.status, 0) << o.err;
  }

  // Chromium headless on `url` with one more switch (--dump-dom, or
  // --screenshot=FILE) and a profile folder of its own; what it printed.
  std::string chromium(const std::string& what, const std::string& url, const std::string& extra = "") {
    std::vector<std::string> args = {"chromium",
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + (folder / ("profile-" + std::to_string(++profiles))).string(),
                                     "--window-size=1400,900",
                                     what};
    if (geteuid() == 0) args.push_back("--no-sandbox");  // Chromium's sandbox refuses to run as root
    if (!extra.empty()) args.push_back(extra);
    args.push_back(url);
    // Each call overwrites the same file, so it is read before the function returns.
    const fs::path out = folder / "chromium.out";
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    // After a failure the caller still gets what was printed up to then.
    EXPECT_EQ(runTool(args, out, 120), 0) << "chromium " << what << " " << url;
    return bytesOf(out);
  }

  // `page` is relative to the site folder. A query is appended by the caller, as in
  // url("index.html") + "?q=creek".
  std::string url(const std::string& page) const { return "file://" + (folder / "site" / page).string(); }

  testsupport::TempFolder folder{"parvella-site-e2e"};
  int profiles = 0;
};

// The course rows of a page's table body, and which of them are hidden.
struct Rows {
  std::vector<std::string> shown, hidden;
};
// Takes the DOM as Chromium prints it after the page's script has run, so a row's hidden attribute
// shows what the search did with it.
Rows rowsOf(const std::string& dom) {
  Rows rows;
  // Starting at the table body leaves out the heading row. The page must have a <tbody>, as the
  // position found is used without a check.
  const size_t body = dom.find("<tbody>");
  // Chromium writes a boolean attribute that is set as hidden="". The pattern takes rows with that
  // attribute or none, and as a dot does not match a line break, each row has to be on one line.
  // The lazy .*? stops at the row's own end tag.
  const std::regex row(R"(<tr( hidden="")?>(.*?)</tr>)");
  // Each tag becomes a space so that neighbouring cells do not run together: cells "Mill" and
  // "Race" leave at least two spaces between the words and so do not count as "mill race".
  const std::regex tag("<[^>]*>");
  for (std::sregex_iterator i(dom.begin() + static_cast<std::ptrdiff_t>(body), dom.end(), row), end; i != end; ++i)
    ((*i)[1].matched ? rows.hidden : rows.shown).push_back(std::regex_replace((*i)[2].str(), tag, " "));
  return rows;
}

// Only the text is lowered; lowerKey must already be in lower case. The cast to unsigned char is
// needed because tolower() is undefined for negative values, which a char outside ASCII can have.
bool holdsInAnyCase(std::string text, const std::string& lowerKey) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find(lowerKey) != std::string::npos;
}

TEST_F(DataSiteTest, TheAddressesSearchShowsOnlyTheMatchingRows) {
  if (!onPath("chromium")) GTEST_SKIP() << "chromium is not installed (tools/setup.sh installs it); not tested";
  const std::string all = chromium("--dump-dom", url("index.html"));
  // The page without a query is the reference: the number of rows and the matches expected for
  // each search are worked out from it.
  const Rows everything = rowsOf(all);
  ASSERT_GT(everything.shown.size(), 30u) << "the demo's courses, deleted ones left out";
  EXPECT_TRUE(everything.hidden.empty());
  struct Case {
    const char* query;
    const char* key;  // what the rows shown hold, in lower case
  };
  // The queries cover a plain word, a space inside the key, and capitals with spaces around them:
  // "%20%20OAK%20" has to find the same rows as "oak". "zzz" is there for a search that matches
  // nothing.
  for (const Case c :
       {Case{"creek", "creek"}, Case{"Mill%20Race", "mill race"}, Case{"%20%20OAK%20", "oak"}, Case{"zzz", "zzz"}}) {
    const Rows rows = rowsOf(chromium("--dump-dom", url("index.html") + "?q=" + c.query));
    // Rows that do not match must stay in the table as hidden ones, so the two groups together
    // still make up the full list.
    EXPECT_EQ(rows.shown.size() + rows.hidden.size(), everything.shown.size()) << c.query;
    for (const std::string& r : rows.shown) EXPECT_TRUE(holdsInAnyCase(r, c.key)) << c.query << ": " << r;
    for (const std::string& r : rows.hidden) EXPECT_FALSE(holdsInAnyCase(r, c.key)) << c.query << ": " << r;
    // Counted from the unfiltered rows, so a search that hides too much or too little shows up
    // even if each row's own check passes.
    size_t expected = 0;
    for (const std::string& r : everything.shown) expected += holdsInAnyCase(r, c.key);
    EXPECT_EQ(rows.shown.size(), expected) << c.query;
  }
  // A fixed count from the demo's courses, which shows that at least this query has something to
  // find.
  EXPECT_EQ(rowsOf(chromium("--dump-dom", url("index.html") + "?q=creek")).shown.size(), 2u);
}

// A page beside the site that clicks each heading of the index's table
// twice and lists the column after each click, one line a click, the
// cells parted by a tab (Chromium lets one file read another's page only
// with --allow-file-access-from-files).
constexpr const char* kSortingPage = R"(<!DOCTYPE html><html><body><iframe id="f" src="site/index.html"></iframe>
<pre id="out"></pre><script>
document.getElementById("f").onload = function () {
  var d = this.contentDocument, lines = [];
  var table = d.getElementById("courses"), buttons = table.tHead.querySelectorAll("button");
  function column(c) {
    return Array.prototype.map.call(table.tBodies[0].rows, function (r) { return r.cells[c].textContent; });
  }
  for (var c = 0; c < buttons.length; c++) {
    buttons[c].click(); lines.push(column(c).join("\t"));
    buttons[c].click(); lines.push(column(c).join("\t"));
  }
  document.getElementById("out").textContent = lines.join("\n");
};
</script></body></html>
)";

// Keeps empty parts, so a column's empty cells stay in place: "a", two tabs and "b" give three
// parts, the middle one empty. An empty text gives one empty part, not none.
std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t end = text.find(by, at);
    parts.push_back(text.substr(at, end - at));
    if (end == std::string::npos) return parts;
    at = end + 1;
  }
}

// A cell as the sort takes it: a number (a "$" before it dropped), or
// its text in lower case.
struct SortKey {
  bool number;
  double value;
  std::string text;
  // Looks at this key's `number` only, so both keys must be made with the same flag, as the sort
  // test does within one column.
  bool operator<=(const SortKey& o) const { return number ? value <= o.value : text <= o.text; }
};
SortKey keyOf(const std::string& cell, bool number) {
  // An empty cell in a number column keeps -1e300 and so counts as lower than the numbers: first
  // when sorted up, last when sorted down.
  SortKey k{number, -1e300, cell};
  for (char& ch : k.text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // "$45" is read as 45. Text that does not start with a number makes stod() throw, which fails
  // the test.
  if (number && !cell.empty()) k.value = std::stod(cell[0] == '$' ? cell.substr(1) : cell);
  return k;
}

TEST_F(DataSiteTest, EachColumnSortsUpAndDownByAClickOnItsHeading) {
  if (!onPath("chromium")) GTEST_SKIP() << "chromium is not installed (tools/setup.sh installs it); not tested";
  // Written beside the site folder, because the page's iframe names site/index.html relative to
  // itself.
  std::ofstream(folder / "sorting.html") << kSortingPage;
  const std::string dom =
      chromium("--dump-dom", "file://" + (folder / "sorting.html").string(), "--allow-file-access-from-files");
  const std::string opening = "<pre id=\"out\">";
  ASSERT_NE(dom.find(opening), std::string::npos) << dom;
  const size_t start = dom.find(opening) + opening.size(), end = dom.find("</pre>", start);
  ASSERT_NE(end, std::string::npos) << dom;
  const std::vector<std::string> lines = split(dom.substr(start, end - start), '\n');
  // One flag for each of the 16 columns, in table order, true where the column sorts by number:
  // columns 1 to 10. A column added to the index needs its flag here.
  const bool numbers[] = {false, true, true, true,  true,  true,  true,  true,
                          true,  true, true, false, false, false, false, false};
  // Two clicks for each column make 32 lines. If the script did not run, the text is empty,
  // split() gives one line, and the test stops here before it reads past the end.
  ASSERT_EQ(lines.size(), 2 * std::size(numbers));
  for (size_t c = 0; c < std::size(numbers); ++c) {
    const std::vector<std::string> up = split(lines[2 * c], '\t'), down = split(lines[2 * c + 1], '\t');
    ASSERT_EQ(up.size(), down.size());
    // Neighbours are compared with <=, so equal cells may come in either order. For the downward
    // sort the two sides are swapped.
    for (size_t i = 1; i < up.size(); ++i) {
      EXPECT_TRUE(keyOf(up[i - 1], numbers[c]) <= keyOf(up[i], numbers[c]))
          << "column " << c << ": " << up[i - 1] << ", " << up[i];
      EXPECT_TRUE(keyOf(down[i], numbers[c]) <= keyOf(down[i - 1], numbers[c]))
          << "column " << c << ": " << down[i - 1] << ", " << down[i];
    }
  }
}

TEST_F(DataSiteTest, APlayersPageShowsItsChartAndACoursesPageItsCard) {
  if (!onPath("chromium")) GTEST_SKIP() << "chromium is not installed (tools/setup.sh installs it); not tested";
  const std::string player = chromium("--dump-dom", url("players/2.html"));
  EXPECT_NE(player.find("<title>Handicap trend: MARGHOLL.dat"), std::string::npos);
  EXPECT_NE(player.find("<svg"), std::string::npos);
  const std::string course = chromium("--dump-dom", url("courses/0/1.html"));
  EXPECT_NE(course.find("<th scope=\"col\">Out</th>"), std::string::npos);
  EXPECT_NE(course.find("Alder Creek Golf Club"), std::string::npos);
  const fs::path picture = folder / "index.png";
  // The picture goes to the file named in the switch, so the text that chromium() returns is not
  // used.
  chromium("--screenshot=" + picture.string(), url("index.html"));
  const std::string png = bytesOf(picture);
  ASSERT_GT(png.size(), 20000u) << "a picture of the index with its table drawn";
  // A PNG file starts with a byte that is not a letter, and the letters "PNG" follow it, hence
  // position 1. The size check above has already made sure that the file is long enough.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(DataSiteTest, EveryPageIsValidHtml) {
  if (!onPath("tidy")) GTEST_SKIP() << "tidy is not installed (tools/setup.sh installs it); not tested";
  size_t pages = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder / "site")) {
    if (e.path().extension() != ".html") continue;
    ++pages;
    const fs::path report = folder / "tidy.out";
    // tidy exits with 1 for warnings and 2 for errors, so 0 asks for neither. Its findings go to
    // the report file, which is shown on a failure.
    EXPECT_EQ(runTool({"tidy", "-q", "-e", "-f", report.string(), e.path().string()}, folder / "tidy.stdout", 60), 0)
        << e.path() << ":\n"
        << bytesOf(report);
  }
  // Guards against a walk that finds few pages or none, in which case the loop would pass without
  // having checked much.
  EXPECT_GT(pages, 40u);
}

// Needs neither the demo data nor a browser, so it is a plain TEST without the fixture and is not
// skipped on a machine that lacks the tools.
TEST(DataSiteCommandLine, TheHelpNamesTheSiteAndAFolderIsRequired) {
  TempFolder dir;
  const Outcome help = run("parvella-data", {"--help"}, dir.path());
  // The line break and the indent before the name tie the match to an entry in the list of
  // commands, not to the word "site" in a sentence.
  EXPECT_NE(help.out.find("\n  site "), std::string::npos) << help.out;
  const Outcome own = run("parvella-data", {"site", "--help"}, dir.path());
  EXPECT_EQ(own.status, 0);
  EXPECT_NE(own.out.find("Usage: parvella-data site"), std::string::npos) << own.out;
  const Outcome none = run("parvella-data", {"site"}, dir.path());
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("dir is required"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace e2e
