// The installed programs and the files around their data: a sort program
// refused while parvella holds the database, work names held by symbolic
// links to files outside the folder, and files the user keeps as links.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string overviewRecord(const std::string& name, int seed = 0) {
  std::string r(393, '\0');
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  for (size_t k = 51; k < r.size(); ++k) r[k] = static_cast<char>((seed * 7 + static_cast<int>(k)) & 0xFF);
  return r;
}

// A directory record of the course "Links N"; deleted, its text fields
// hold one blank each.
std::string courseRecord(int n, bool deleted = false) {
  std::string r(249, '\0');
  const std::string name = "Links " + std::to_string(n);
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  r[149] = static_cast<char>(n);
  if (deleted)
    for (size_t offset : {0, 51, 82, 108, 119, 132, 145, 233}) {
      r[offset] = 1;
      r[offset + 1] = ' ';
    }
  return r;
}

class WorkFilesTest : public ParvellaTest {
 protected:
  bool waitText(int column, int row, const std::string& text, int timeoutMs = 5000) {
    return term.waitForText(column, row, text, timeoutMs) && term.waitQuiet(60, 2000);
  }
  // Runs an installed sort program to its end in its own terminal.
  int runSortProgram(Terminal& t, const std::string& program, const std::vector<std::string>& env = {}) {
    EXPECT_TRUE(t.start(testedProgram(program), dir.path(), "xterm-256color", env)) << program;
    std::optional<int> status = t.waitExit(10000);
    t.pump(50);
    EXPECT_TRUE(status.has_value()) << t.dump();
    return status.value_or(-1);
  }
  void leaveModule() {
    term.esc();
    ASSERT_TRUE(waitText(16, 9, " Are you sure you want to exit? (Y/N) ")) << term.dump();
    term.type("y");
    ASSERT_TRUE(term.waitFor([&] { return mainMenuShown(term); })) << term.dump();
    ASSERT_TRUE(term.waitQuiet(100, 2000));
  }
  static std::string trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }
  // The names in a folder.
  static std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  void shrinkAndSaveColours(bool keptAsLinks);

  TempFolder outside;  // a folder no program has any business in
};

// While parvella has the overview database open, parvosrt in the same
// folder ends with run-time error 5 and leaves the database as it was;
// once the module is left, it sorts.
TEST_F(WorkFilesTest, SortProgramRefusedWhileTheModuleHoldsTheDatabase) {
  const std::string unsorted = overviewRecord("PINE") + overviewRecord("ASPEN") + overviewRecord("CEDAR");
  dir.write("OVERVIEW.DAT", unsorted);
  startAtMainMenu();
  term.enter();
  ASSERT_TRUE(waitText(7, 7, "Number of records =    3")) << term.dump();

  {
    Terminal sort;
    EXPECT_EQ(5, runSortProgram(sort, "parvosrt"));
    const std::string report = trimmed(sort.row(5));
    EXPECT_EQ(0u, report.rfind("Runtime error 5 at ", 0)) << sort.dump();
    EXPECT_NE(std::string::npos, report.find("File access denied.")) << report;
  }
  EXPECT_EQ(unsorted, dir.read("OVERVIEW.DAT"));
  EXPECT_FALSE(dir.exists("OVERVIEW.$$$"));

  leaveModule();
  Terminal sort;
  EXPECT_EQ(0, runSortProgram(sort, "parvosrt"));
  EXPECT_EQ("Done with sort.", trimmed(sort.row(14))) << sort.dump();
  EXPECT_EQ(overviewRecord("ASPEN") + overviewRecord("CEDAR") + overviewRecord("PINE"), dir.read("OVERVIEW.DAT"));
}

// parvosrt on a database kept as a link into another folder, with its own
// work names held by links to another file there and in the data folder:
// the sorted file is written beside the file the database leads to, under a
// unique work name, the engine's pages in the data folder. The database
// stays a link, the file it leads to is sorted, the user's OVERVIEW.$$$
// beside it is kept as it was, the other file is untouched, and no work file
// is left anywhere.
TEST_F(WorkFilesTest, SortProgramOnLinks) {
  std::string all, sorted;
  for (int k = 0; k < 700; ++k) all += overviewRecord("C" + std::to_string(1700 - k), k);
  for (int k = 699; k >= 0; --k) sorted += overviewRecord("C" + std::to_string(1700 - k), k);
  outside.write("REAL.DAT", all);
  outside.write("VICTIM", "precious");
  fs::create_symlink(outside.path() + "/REAL.DAT", dir.path() + "/OVERVIEW.DAT");
  fs::create_symlink(outside.path() + "/VICTIM", outside.path() + "/OVERVIEW.$$$");
  fs::create_symlink(outside.path() + "/VICTIM", dir.path() + "/SOWRK.$$$");

  Terminal sort;
  EXPECT_EQ(0, runSortProgram(sort, "parvosrt", {"PARVELLA_SORT_MEMORY=100000"}));  // pages through SOWRK.$$$
  EXPECT_EQ("Done with sort.", trimmed(sort.row(14))) << sort.dump();
  EXPECT_TRUE(fs::is_symlink(dir.path() + "/OVERVIEW.DAT"));
  EXPECT_TRUE(outside.read("REAL.DAT") == sorted);
  EXPECT_EQ("precious", outside.read("VICTIM"));
  EXPECT_EQ((std::vector<std::string>{"OVERVIEW.DAT", "PARVELLA.CNF"}), namesIn(dir.path()));
  EXPECT_EQ((std::vector<std::string>{"OVERVIEW.$$$", "REAL.DAT", "VICTIM"}), namesIn(outside.path()));
  EXPECT_EQ(outside.path() + "/VICTIM", fs::read_symlink(outside.path() + "/OVERVIEW.$$$").string());
}

// parvella's shrink and colour save, with the work names they use
// (CRATCH.DAT, PARVELLA.$$$) held by links to a file outside: where the
// directory database and the colour file are plain files in the data
// folder, the work names beside them (what holds them removed first);
// where the user keeps them as links to files outside, unique work names
// beside those files, and the user's files of the fixed work names there
// are kept. The file the work names led to is untouched, the links the user
// keeps stay links, the files are shrunk and saved, and no work file is
// left in either folder.
void WorkFilesTest::shrinkAndSaveColours(bool keptAsLinks) {
  const std::string course = courseRecord(1) + courseRecord(2, true) + courseRecord(3);
  const std::string home = keptAsLinks ? outside.path() : dir.path();
  outside.write("VICTIM", "precious");
  fs::remove(dir.path() + "/PARVELLA.CNF");
  if (keptAsLinks) {
    outside.write("COURSE.DAT", course);
    outside.write("PARVELLA.CNF", defaultColorFile());
    fs::create_symlink(outside.path() + "/COURSE.DAT", dir.path() + "/COURSE.DAT");
    fs::create_symlink(outside.path() + "/PARVELLA.CNF", dir.path() + "/PARVELLA.CNF");
  } else {
    dir.write("COURSE.DAT", course);
    dir.write("PARVELLA.CNF", defaultColorFile());
  }
  fs::create_symlink(outside.path() + "/VICTIM", home + "/CRATCH.DAT");
  fs::create_symlink(outside.path() + "/VICTIM", home + "/PARVELLA.$$$");
  startAtMainMenu();
  term.down();
  term.enter();
  ASSERT_TRUE(waitText(7, 5, "Golf Course Directory")) << term.dump();

  term.functionKey(6);
  ASSERT_TRUE(waitText(11, 12, " Do you want to dump deleted records? (Y/N) ")) << term.dump();
  term.type("y");
  ASSERT_TRUE(waitText(11, 14, " Press any key...")) << term.dump();
  EXPECT_TRUE(term.hasText(11, 13, " Number of records deleted =    1"));
  term.type(" ");
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(7, 7, "Number of records =    2"); })) << term.dump();
  EXPECT_EQ(courseRecord(1) + courseRecord(3), dir.read("COURSE.DAT"));

  leaveModule();
  term.functionKey(3);
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(2, term.cursor().second, "Title text color 10 --> "); }, 3000))
      << term.dump();
  term.type("3");
  for (int n = 0; n < 11; ++n) term.enter();
  ASSERT_TRUE(term.waitFor([&] { return dir.read("PARVELLA.CNF") != defaultColorFile(); }, 3000)) << term.dump();
  EXPECT_EQ(0u, dir.read("PARVELLA.CNF").rfind("Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n3\r\n", 0))
      << dir.read("PARVELLA.CNF");
  ASSERT_TRUE(term.waitFor([&] { return mainMenuShown(term); })) << term.dump();

  EXPECT_EQ(keptAsLinks, fs::is_symlink(dir.path() + "/COURSE.DAT"));
  EXPECT_EQ(keptAsLinks, fs::is_symlink(dir.path() + "/PARVELLA.CNF"));
  EXPECT_EQ("precious", outside.read("VICTIM"));
  EXPECT_EQ((std::vector<std::string>{"COURSE.DAT", "PARVELLA.CNF"}), namesIn(dir.path()));
  const std::vector<std::string> outsideNames =
      keptAsLinks ? std::vector<std::string>{"COURSE.DAT", "CRATCH.DAT", "PARVELLA.$$$", "PARVELLA.CNF", "VICTIM"}
                  : std::vector<std::string>{"VICTIM"};
  EXPECT_EQ(outsideNames, namesIn(outside.path()));
  if (keptAsLinks) {
    for (const char* name : {"CRATCH.DAT", "PARVELLA.$$$"})
      EXPECT_TRUE(fs::is_symlink(outside.path() + "/" + name)) << name;
  }
}

// F5 and F6 in parvella's overview module on OVERVIEW.DAT kept as a link
// to a file in another folder, where the user keeps files of their own
// named OVERVIEW.$$$ and SCATCH.DAT beside it: the sort and the shrink
// write beside the file the link leads to under names of their own, and
// the user's files are there afterwards as they were.
TEST_F(WorkFilesTest, SortAndShrinkKeepTheUsersFilesBesideALinksTarget) {
  const std::string deleted = [] {
    std::string r(393, '\0');
    for (size_t offset : {0, 51, 64, 129, 195, 261, 327}) {
      r[offset] = 1;
      r[offset + 1] = ' ';
    }
    return r;
  }();
  outside.write("REAL.DAT", overviewRecord("Pine", 1) + deleted + overviewRecord("Aspen", 2));
  outside.write("OVERVIEW.$$$", "the user's notes");
  outside.write("SCATCH.DAT", "the user's scratch pad");
  fs::create_symlink(outside.path() + "/REAL.DAT", dir.path() + "/OVERVIEW.DAT");
  startAtMainMenu();
  term.enter();
  ASSERT_TRUE(waitText(7, 7, "Number of records =    3")) << term.dump();

  term.functionKey(5);
  ASSERT_TRUE(waitText(21, 11, "Sort? (Y/N) ")) << term.dump();
  term.type("y");
  const std::string sorted = deleted + overviewRecord("Aspen", 2) + overviewRecord("Pine", 1);
  ASSERT_TRUE(term.waitFor([&] { return outside.read("REAL.DAT") == sorted; }, 10000)) << term.dump();
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(21, 11, "Sort?"); }, 5000)) << term.dump();
  ASSERT_TRUE(term.waitQuiet(150, 3000));
  EXPECT_EQ("the user's notes", outside.read("OVERVIEW.$$$")) << "kept through F5";
  EXPECT_EQ("the user's scratch pad", outside.read("SCATCH.DAT"));

  term.functionKey(6);
  ASSERT_TRUE(waitText(11, 12, " Do you want to dump deleted records? (Y/N) ")) << term.dump();
  term.type("y");
  ASSERT_TRUE(waitText(11, 14, " Press any key...")) << term.dump();
  EXPECT_TRUE(term.hasText(11, 13, " Number of records deleted =    1")) << term.dump();
  term.type(" ");
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(7, 7, "Number of records =    2"); })) << term.dump();
  leaveModule();

  EXPECT_TRUE(fs::is_symlink(dir.path() + "/OVERVIEW.DAT"));
  EXPECT_EQ(overviewRecord("Aspen", 2) + overviewRecord("Pine", 1), outside.read("REAL.DAT"));
  EXPECT_EQ("the user's notes", outside.read("OVERVIEW.$$$")) << "kept through F5 and F6";
  EXPECT_EQ("the user's scratch pad", outside.read("SCATCH.DAT")) << "kept through F6";
  EXPECT_EQ((std::vector<std::string>{"OVERVIEW.$$$", "REAL.DAT", "SCATCH.DAT"}), namesIn(outside.path()))
      << "no work file left beside the target";
  EXPECT_EQ((std::vector<std::string>{"OVERVIEW.DAT", "PARVELLA.CNF"}), namesIn(dir.path()));
}

TEST_F(WorkFilesTest, ShrinkAndColourSaveWithLinksUnderTheWorkNames) { shrinkAndSaveColours(false); }
TEST_F(WorkFilesTest, ShrinkAndColourSaveOnFilesKeptAsLinks) { shrinkAndSaveColours(true); }

}  // namespace
}  // namespace e2e
