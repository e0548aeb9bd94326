// Where parvella keeps its files: the folder --data names, else the one
// PARVELLA_DATA names, else the working directory; the sort programs it
// starts work there too. A folder it cannot use is refused before the
// title screen, by name, so no colour answers are lost to it.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

struct Placing {
  const char* what;
  bool option;  // --data, else PARVELLA_DATA
};

class DataFolderPlacing : public testing::TestWithParam<Placing> {};

// Started elsewhere, the program finds the colour file and the database
// in the data folder, and F5's sort program sorts the database there.
TEST_P(DataFolderPlacing, TheProgramAndItsSortWorkInTheDataFolder) {
  TempFolder data, elsewhere;
  data.write("PARVELLA.CNF", defaultColorFile());
  data.write("OVERVIEW.DAT", overviewRecord("PINE VALLEY") + overviewRecord("ASPEN GLEN"));
  Terminal term;
  std::vector<std::string> env;
  if (GetParam().option) term.arguments = {"--data", data.path()};
  else env.push_back("PARVELLA_DATA=" + data.path());
  ASSERT_TRUE(term.start(testedProgram("parvella"), elsewhere.path(), "xterm-256color", env));
  ASSERT_TRUE(reachMainMenu(term)) << term.dump();
  term.enter();
  ASSERT_TRUE(term.waitForText(7, 7, "Number of records =    2")) << term.dump();
  term.functionKey(5);
  ASSERT_TRUE(term.waitForText(21, 11, "Sort? (Y/N) ")) << term.dump();
  term.type("y");
  const std::string sorted = overviewRecord("ASPEN GLEN") + overviewRecord("PINE VALLEY");
  EXPECT_TRUE(term.waitFor([&] { return data.read("OVERVIEW.DAT") == sorted; }, 10000)) << term.dump();
  EXPECT_TRUE(term.waitFor([&] { return term.hasText(7, 7, "Number of records =    2"); })) << term.dump();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "nothing is made in the working directory";
}

INSTANTIATE_TEST_SUITE_P(ByOptionOrVariable, DataFolderPlacing,
                         testing::Values(Placing{"option", true}, Placing{"variable", false}),
                         [](const testing::TestParamInfo<Placing>& p) { return std::string(p.param.what); });

// The option comes before the variable.
TEST(DataFolder, TheOptionComesBeforeTheVariable) {
  TempFolder named, set, elsewhere;
  setenv("PARVELLA_DATA", (set.path() + "/missing").c_str(), 1);
  Outcome r = run("parvella", {"--data", named.path() + "/missing"}, elsewhere.path());
  unsetenv("PARVELLA_DATA");
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find(named.path() + "/missing")) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find(set.path())) << r.err;
}

// parvella-data keeps the same rule.
TEST(DataFolder, TheDataCommandTakesTheSameFolder) {
  TempFolder set, named, elsewhere;
  set.write("OVERVIEW.DAT", overviewRecord("ASPEN GLEN"));
  named.write("OVERVIEW.DAT", overviewRecord("PINE VALLEY"));
  setenv("PARVELLA_DATA", set.path().c_str(), 1);
  Outcome fromVariable = run("parvella-data", {"export", "overview"}, elsewhere.path());
  Outcome fromOption = run("parvella-data", {"--data", named.path(), "export", "overview"}, elsewhere.path());
  unsetenv("PARVELLA_DATA");
  Outcome fromWorkingDirectory = run("parvella-data", {"export", "overview"}, named.path());
  setenv("PARVELLA_DATA", (set.path() + "/missing").c_str(), 1);
  Outcome missing = run("parvella-data", {"export", "overview"}, elsewhere.path());
  unsetenv("PARVELLA_DATA");
  EXPECT_EQ(2, missing.status);
  EXPECT_EQ(
      "parvella-data: PARVELLA_DATA: Directory does not exist: " + set.path() + "/missing (see parvella-data --help)\n",
      missing.err)
      << "the message names where the folder came from";
  EXPECT_NE(std::string::npos, fromVariable.out.find("ASPEN GLEN")) << fromVariable.err;
  EXPECT_NE(std::string::npos, fromOption.out.find("PINE VALLEY")) << fromOption.err;
  EXPECT_NE(std::string::npos, fromWorkingDirectory.out.find("PINE VALLEY")) << fromWorkingDirectory.err;
}

// A folder that is not there, or a name that is no folder: refused by
// name, with exit code 1, before anything is shown or made.
TEST(DataFolder, AMissingFolderOrAFileIsRefusedByName) {
  TempFolder dir;
  dir.write("OVERVIEW.DAT", "x");
  for (const std::string& folder : {dir.path() + "/golf", dir.path() + "/OVERVIEW.DAT"}) {
    Outcome r = run("parvella", {"--data", folder}, dir.path());
    EXPECT_EQ(1, r.status) << folder;
    EXPECT_EQ("", r.out);
    EXPECT_EQ("parvella cannot keep its files in " + folder +
                  " (Path not found); name a folder it may write with --data DIR or PARVELLA_DATA.\n",
              r.err);
  }
  EXPECT_FALSE(dir.exists("PARVELLA.CNF"));
}

// Runs parvella with the data folder as a user who may enter it but not
// write in it: the superuser runs it as nobody (who may not write a folder
// of root's 0755), anyone else on a folder made 0555. Standard error goes
// to a file of the scratch folder.
Outcome runWithoutWriting(const TempFolder& scratch, const std::string& folder) {
  const std::string err = scratch.path() + "/err";
  std::string prefix;
  if (::geteuid() == 0) {
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    ::chmod(scratch.path().c_str(), 0755);
  }
  ::chmod(folder.c_str(), 0555);
  const std::string command = "cd / && " + prefix + "'" + testedProgram("parvella") + "' --data '" + folder +
                              "' </dev/null >/dev/null 2>'" + err + "'";
  Outcome r;
  const int status = std::system(command.c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  r.err = text.str();
  ::chmod(folder.c_str(), 0755);
  return r;
}

TEST(DataFolder, AFolderThatCannotBeWrittenIsRefusedBeforeTheColourDialog) {
  TempFolder scratch;
  const std::string folder = scratch.path() + "/golf";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
  Outcome r = runWithoutWriting(scratch, folder);
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_EQ("parvella cannot keep its files in " + folder +
                " (File access denied); name a folder it may write with --data DIR or PARVELLA_DATA.\n",
            r.err);
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no colour file, no work file left";
}

}  // namespace
}  // namespace e2e
