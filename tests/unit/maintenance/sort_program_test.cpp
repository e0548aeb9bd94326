// F5 in a course module: the sort program found and run with the database
// closed, or missed with its message; run here by a recorded child process
// that plays the program.
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "coursedb_fixture.h"
#include "maintenance/sort_program.h"
#include "platform/core/run_time_error.h"
#include "platform/machine/machine.h"

namespace {

using namespace dbkeys;

// The folder the sort program is looked for in, here inside the test's
// working directory.
std::string programFolder() { return (std::filesystem::current_path() / "bin").string(); }
std::string programPath(const std::string& name) { return programFolder() + "/" + name; }

void makeProgramFile(const std::string& path, bool executable = true) {
  writeBytes(path, "#!/bin/false\n");
  ::chmod(path.c_str(), executable ? 0755 : 0644);
}
void makeProgram(const std::string& name, bool executable = true) { makeProgramFile(programPath(name), executable); }

class SortRunTest : public CourseDbTest {
 protected:
  void SetUp() override {
    CourseDbTest::SetUp();
    platform::replaceServices({.processes = &processes});
    databaseMaintenance().sort = runSortProgram;
    std::filesystem::create_directory(programFolder());
    sortProgramPlaces().folders = {programFolder()};
  }
  void TearDown() override {
    sortProgramPlaces() = SortProgramPlaces{};
    databaseMaintenance() = DatabaseMaintenance{};
    CourseDbTest::TearDown();
  }
  // The overview module with its records in the order given, its screen
  // drawn.
  void startOverview(const std::vector<std::string>& names) {
    std::vector<OverviewRecord> records;
    for (const std::string& n : names) records.push_back(overviewNamed(n));
    writeRecords("OVERVIEW.DAT", records);
    startModule(overviewProfile());
  }
  std::vector<std::string> runPaths() const {
    std::vector<std::string> paths;
    for (const auto& r : processes.runs()) paths.push_back(r.path);
    return paths;
  }

  platform::HeadlessChildProcesses processes;
};

TEST_F(SortRunTest, MissingProgramBeepsAndLeavesTheDatabase) {
  startOverview({"b", "a"});
  // Both are taken once the module has drawn its screen, so a later difference can come only from
  // the sort.
  const std::string before = fileBytes("OVERVIEW.DAT");
  const std::string screenBefore = m.row(2);
  // Column 2, row 2, 38 characters: exactly the length of the message expected below.
  watchMessages(2, 2, 38);
  runSortProgram();
  EXPECT_EQ(std::vector<std::string>{"Sort program PARVOSRT.EXE not found..."}, messages);
  EXPECT_EQ(1, m.bells());
  EXPECT_EQ(1000, m.totalSleptMs());
  // With no candidate file on disk, nothing is even tried, unlike a file that exists but won't
  // start.
  EXPECT_TRUE(processes.runs().empty());
  EXPECT_EQ(before, fileBytes("OVERVIEW.DAT"));
  ASSERT_TRUE(databaseState().file && databaseState().file->isOpen());
  EXPECT_EQ(screenBefore, m.row(2));  // the window is gone
}

// The program's name depends on the module that is running: the two names differ in one letter, so
// the message keeps its length of 38.
TEST_F(SortRunTest, DirectoryNamesItsOwnProgram) {
  writeRecords("COURSE.DAT", std::vector<DirectoryRecord>{directoryNamed("x")});
  startModule(directoryProfile());
  watchMessages(2, 2, 38);
  runSortProgram();
  EXPECT_EQ(std::vector<std::string>{"Sort program PARVDSRT.EXE not found..."}, messages);
}

// The program runs with the database closed, in the window, and the module
// finds the sorted file open at its first record afterwards.
TEST_F(SortRunTest, ProgramRunsWithTheDatabaseClosed) {
  startOverview({"b", "a"});
  makeProgram("PARVOSRT.EXE");
  bool closedDuringRun = false;
  std::string shownDuringRun;
  processes.setProgram([&](const std::string&, const std::vector<std::string>& args, int& exitStatus) {
    closedDuringRun = databaseState().file == nullptr;
    shownDuringRun = at(2, 2, 20);
    EXPECT_TRUE(args.empty());
    writeRecords("OVERVIEW.DAT", std::vector<OverviewRecord>{overviewNamed("a"), overviewNamed("b")});
    exitStatus = 0;
    return 0;
  });
  runSortProgram();
  EXPECT_EQ(std::vector<std::string>{programPath("PARVOSRT.EXE")}, runPaths());
  EXPECT_TRUE(closedDuringRun);
  EXPECT_EQ(" Sort in progress...", shownDuringRun);
  ASSERT_TRUE(databaseState().file && databaseState().file->isOpen());
  EXPECT_EQ(0, filePosition());
  readRecord();
  EXPECT_EQ("a", currentKey());
  EXPECT_EQ(0, m.bells());
}

TEST_F(SortRunTest, WhichFileIsRun) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> files;  // name, executable
    std::vector<std::string> failToStart;             // names that are no program here
    std::vector<std::string> runs;
  } cases[] = {
      {"upper-case extension first", {{"PARVOSRT.EXE", true}, {"PARVOSRT.exe", true}}, {}, {"PARVOSRT.EXE"}},
      {"lower-case extension", {{"PARVOSRT.exe", true}, {"parvosrt", true}}, {}, {"PARVOSRT.exe"}},
      {"no extension", {{"PARVOSRT", true}}, {}, {"PARVOSRT"}},
      {"lower-case name", {{"parvosrt", true}}, {}, {"parvosrt"}},
      {"a file that may not be run is passed over", {{"PARVOSRT.EXE", false}, {"parvosrt", true}}, {}, {"parvosrt"}},
      {"another system's program gives way",
       {{"PARVOSRT.EXE", true}, {"parvosrt", true}},
       {"PARVOSRT.EXE"},
       {"PARVOSRT.EXE", "parvosrt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::HeadlessChildProcesses recorder;
    platform::ScopedServices use({.processes = &recorder});
    recorder.setProgram([&](const std::string& path, const std::vector<std::string>&, int& exitStatus) {
      exitStatus = 0;
      for (const std::string& name : c.failToStart)
        if (path == programPath(name)) return ENOEXEC;
      return 0;
    });
    startOverview({"a"});
    for (const auto& [name, executable] : c.files) makeProgram(name, executable);
    runSortProgram();
    std::vector<std::string> paths, expected;
    for (const auto& r : recorder.runs()) paths.push_back(r.path);
    for (const std::string& name : c.runs) expected.push_back(programPath(name));
    EXPECT_EQ(expected, paths);
    for (const auto& f : c.files) std::filesystem::remove(programPath(f.first));
    closeDatabaseFile();
  }
}

// The working directory may be writable by others: a program there is never
// run, whichever of the names it has, and the installed one runs instead.
TEST_F(SortRunTest, NoProgramOfTheWorkingDirectoryIsRun) {
  for (const char* name : {"PARVOSRT.EXE", "PARVOSRT.exe", "PARVOSRT", "parvosrt"}) makeProgramFile(name);
  startOverview({"a"});
  watchMessages(2, 2, 38);
  runSortProgram();
  EXPECT_TRUE(processes.runs().empty());
  EXPECT_EQ(std::vector<std::string>{"Sort program PARVOSRT.EXE not found..."}, messages);
  closeDatabaseFile();

  makeProgram("parvosrt");
  startOverview({"a"});
  runSortProgram();
  EXPECT_EQ(std::vector<std::string>{programPath("parvosrt")}, runPaths());
}

TEST_F(SortRunTest, NoFileThatStartsIsAMissingProgram) {
  startOverview({"a"});
  makeProgram("PARVOSRT.EXE");
  processes.setProgram([](const std::string&, const std::vector<std::string>&, int&) { return ENOEXEC; });
  watchMessages(2, 3, 38);  // below " Sort in progress..."
  runSortProgram();
  EXPECT_EQ(std::vector<std::string>{"Sort program PARVOSRT.EXE not found..."}, messages);
  EXPECT_EQ(1, m.bells());
  EXPECT_TRUE(databaseState().file && databaseState().file->isOpen());
}

TEST_F(SortRunTest, ExitCodeShownWhenNotZero) {
  for (int code : {0, 3, 101}) {
    SCOPED_TRACE(code);
    startOverview({"a"});
    if (code != 0) m.key(' ');  // ends the hold of the program's screen
    openWindow(1, 1, 79, 8, 15, 1);
    processes.setProgram([code](const std::string&, const std::vector<std::string>&, int& exitStatus) {
      exitStatus = code;
      return 0;
    });
    // True means that the program was started; a nonzero exit code does not turn it into false.
    EXPECT_TRUE(runCommandLine("./PARVOSRT.EXE"));
    // Padded and cut to the 20 columns read back: code 3 gives 13 characters and 7 blanks, code
    // 101 gives 15 and 5. With code 0 the window stays blank.
    EXPECT_EQ(code == 0 ? std::string(20, ' ') : ("Exit code = " + std::to_string(code) + "       ").substr(0, 20),
              at(2, 2, 20));
    closeWindow();
    closeDatabaseFile();
  }
}

// The window and its text are on the screen when the program takes the
// terminal, not only in the page.
TEST_F(SortRunTest, WindowPresentedBeforeTheProgramStarts) {
  startOverview({"b", "a"});
  makeProgram("PARVOSRT.EXE");
  std::vector<std::string> shown, page;
  processes.setProgram([&](const std::string&, const std::vector<std::string>&, int& exitStatus) {
    for (int row = 1; row <= 9; ++row) {
      shown.push_back(m.presentedRow(row));
      page.push_back(m.row(row));
    }
    exitStatus = 0;
    return 0;
  });
  runSortProgram();
  ASSERT_EQ(9u, shown.size());
  EXPECT_EQ(" Sort in progress...", shown[1].substr(1, 20));
  EXPECT_EQ(page, shown);  // the frame (1, 1, 79, 8) too, and nothing else changed
}

// A program that fails keeps its last screen and the exit code on the
// terminal until a key is pressed; the key goes nowhere. One that succeeds
// hands the terminal back at once.
TEST_F(SortRunTest, FailingProgramHeldUntilAKey) {
  makeProgram("PARVOSRT.EXE");
  for (int code : {0, 101, 255}) {
    SCOPED_TRACE(code);
    startOverview({"b", "a"});
    processes.setProgram([code](const std::string&, const std::vector<std::string>&, int& exitStatus) {
      exitStatus = code;
      return 0;
    });
    const std::vector<std::string> heldBefore = m.heldLines();
    const int resumesBefore = m.resumes();
    bool handedOverAtTheHold = false;
    if (code != 0) {
      m.pause([&] { handedOverAtTheHold = m.suspends() == m.resumes() + 1; });
      m.key('x');
    }
    runSortProgram();
    std::vector<std::string> held(m.heldLines().begin() + static_cast<long>(heldBefore.size()), m.heldLines().end());
    EXPECT_EQ(code == 0 ? std::vector<std::string>{} : std::vector<std::string>{"Exit code = " + std::to_string(code)},
              held);
    EXPECT_EQ(code != 0, handedOverAtTheHold);
    EXPECT_EQ(0u, m.scriptLeft());
    EXPECT_EQ(resumesBefore + 1, m.resumes());
    EXPECT_FALSE(m.waitInput(0)) << "the key that ended the hold is taken";
    ASSERT_TRUE(databaseState().file && databaseState().file->isOpen());
    closeDatabaseFile();
  }
}

TEST_F(SortRunTest, DatabaseGoneAfterTheRunIsARunTimeError) {
  startOverview({"a"});
  makeProgram("PARVOSRT.EXE");
  processes.setProgram([](const std::string&, const std::vector<std::string>&, int& exitStatus) {
    std::filesystem::remove("OVERVIEW.DAT");
    exitStatus = 0;
    return 0;
  });
  try {
    runSortProgram();
    FAIL() << "no run-time error";
  } catch (const platform::RunTimeError& e) {
    EXPECT_EQ(2, e.code);
  }
}

// From the module menu: F5 asks first; N changes nothing.
TEST_F(SortRunTest, F5AsksBeforeSorting) {
  makeProgram("PARVOSRT.EXE");
  std::vector<OverviewRecord> records = {overviewNamed("b"), overviewNamed("a")};
  writeRecords("OVERVIEW.DAT", records);
  writeBytes("PARVELLA.CNF", moduleColorFile(overviewProfile().title));
  type({kF5});
  m.pause([&] { EXPECT_EQ("Sort? (Y/N) ", at(21, 11, 12)); });
  type({'n', kF5, 'y', kEsc, 'y'});
  EXPECT_TRUE(runUntilIdle([] { runDatabaseModule(overviewProfile()); }));
  EXPECT_EQ(std::vector<std::string>{programPath("PARVOSRT.EXE")}, runPaths());
}

}  // namespace
