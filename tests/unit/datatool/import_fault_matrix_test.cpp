// The import, every file call of it failed in turn with the errors of a
// full, broken, forbidden or read-only disk: the command ends with exit code
// 3 naming the file (5 where the lock was refused as another holder's is),
// or (where the failing call was a read that a single read stood in for)
// writes the file whole, and the file is always either
// as it was or as the import makes it, with no work file left beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "faulty_data_folder.h"

namespace {

using namespace datatool_test;

const std::string kOverviewCsv =
    "course_name,pro_shop,club_house,week_day_rate_9,week_day_rate_18,weekend_rate_9,weekend_rate_18,"
    "power_cart_rate_9,power_cart_rate_18,pull_cart_rate_9,pull_cart_rate_18,par,yardage,"
    "comments_1,comments_2,comments_3,comments_4\r\n"
    "New Course,Shop,Club,12.5,20,15,25,10,18,3,5,72,6800,Fine,,,\r\n"
    "Other Course,,,0,0,0,0,0,0,0,0,71,6400,,,,\r\n";
const std::string kRoundsJson =
    "[{\"round_date\": \"24/06/01\", \"score\": 90, \"course_rating\": 72},"
    " {\"round_date\": \"24/06/02\", \"score\": 85, \"course_rating\": 71}]";

// One import to put through the matrix. The target's old bytes are nullopt where the import has to
// create the file, and a failure must then leave none behind.
struct Task {
  const char* name;
  std::vector<std::string> args;  // after --data DIR
  const char* target;             // the file imported into
  std::optional<std::string> before;
  const char* input;
  std::string inputBytes;
};

const std::vector<Task>& tasks() {
  static const std::vector<Task> rows = {
      {"overviews added from CSV",
       {"import", "overview", "in.csv", "--add"},
       "OVERVIEW.DAT",
       overviews(40),
       "in.csv",
       kOverviewCsv},
      {"overviews replaced from CSV",
       {"import", "overview", "in.csv", "--replace"},
       "OVERVIEW.DAT",
       overviews(3),
       "in.csv",
       kOverviewCsv},
      {"a new database from CSV",
       {"import", "overview", "in.csv", "--replace"},
       "OVERVIEW.DAT",
       std::nullopt,
       "in.csv",
       kOverviewCsv},
      {"rounds added to a player",
       {"import", "player", "in.json", "--add", "--to", "ANNAANNA.dat"},
       "ANNAANNA.dat",
       playerFile(19),
       "in.json",
       kRoundsJson},
      {"a player replaced",
       {"import", "player", "in.json", "--replace", "--to", "Anna"},
       "ANNAANNA.dat",
       playerFile(5),
       "in.json",
       kRoundsJson},
  };
  return rows;
}

class ImportFaultMatrixTest : public FaultyDataFolder {
 protected:
  ImportFaultMatrixTest() : FaultyDataFolder("import-matrix") {}

  // The task on its files, with call `failAt` (0: none) failing with err.
  int run(const Task& task, int failAt, const Fault& fault) {
    emptyFolder();
    if (task.before) writeFile(dir / task.target, *task.before);
    writeFile(dir / task.input, task.inputBytes);
    return runCommand(task.args, task.input, failAt, fault);
  }
};

TEST_F(ImportFaultMatrixTest, EveryCallFailedInTurnLeavesTheOldFileOrTheNew) {
  for (const Task& task : tasks()) {
    SCOPED_TRACE(task.name);
    ASSERT_EQ(0, run(task, 0, kFaults[0])) << errors;
    const int clean = calls;
    const std::optional<std::string> after = bytesOf(dir / task.target);
    ASSERT_TRUE(after);
    // Old and new have to differ, or the checks below could not tell which of them a run left.
    ASSERT_NE(task.before, after);
    int reported = 0;
    for (int call = 1; call <= clean; ++call) {
      for (const Fault& fault : kFaults) {
        SCOPED_TRACE(testing::Message() << "call " << call << " of " << clean << " with errno " << fault.err);
        const int code = run(task, call, fault);
        const std::optional<std::string> now = bytesOf(dir / task.target);
        // A run may succeed in spite of the failed call, but then the file has to be complete.
        if (code == 0) {
          EXPECT_EQ(after, now) << "the import ended well but the file is not what it makes";
        } else {
          ++reported;
          // A lock refused with EACCES is what another holder of the lock gives.
          const int expected = code == datatool::kExitLocked && fault.err == EACCES ? code : datatool::kExitFileError;
          EXPECT_EQ(expected, code) << errors;
          // Position 0 means the message opens with the program name and the path.
          EXPECT_EQ(0u, errors.find("parvella-data: " + dir.string())) << errors;
          EXPECT_EQ(task.before, now) << "a failed import changed the file";
        }
        // Only the target and the input may be there, so a lock or work file left over fails by
        // its name.
        for (const auto& entry : fs::directory_iterator(dir)) {
          const std::string name = entry.path().filename().string();
          EXPECT_TRUE(name == task.target || name == task.input) << name << " left behind";
        }
        EXPECT_EQ(task.inputBytes, bytesOf(dir / task.input));
      }
    }
    // Each call is tried with four errors, so with 30 calls more than 30 of the 120 runs must have
    // reported one. Without this the matrix would pass even if the faults hardly ever reached the
    // command.
    EXPECT_GT(reported, clean);
  }
}

// A file the user may not write (refused for writing, as the system refuses
// a plain user a file of mode 444) is not replaced by the import, though the
// folder would take the new file: run-time error 5, the file as it was.
TEST_F(ImportFaultMatrixTest, AFileTheUserMayNotWriteIsKept) {
  class Forbidden : public platform::FileSystemWrapper {
   public:
    Forbidden(platform::FileSystem& inner, std::string name) : FileSystemWrapper(inner), name_(std::move(name)) {}
    int open(const std::string& name, Mode mode, int& handle) override {
      if (name == name_ && mode == Mode::ReadWrite) return EACCES;
      return FileSystemWrapper::open(name, mode, handle);
    }

   private:
    std::string name_;
  };
  for (const Task& task : tasks()) {
    if (!task.before) continue;
    SCOPED_TRACE(task.name);
    Forbidden forbidden(*faulty, (dir / task.target).string());
    platform::ScopedServices refusing(platform::Services{.files = &forbidden});
    EXPECT_EQ(datatool::kExitFileError, run(task, 0, kFaults[0]));
    EXPECT_EQ("parvella-data: " + (dir / task.target).string() + ": File access denied (run-time error 5)\n", errors);
    EXPECT_EQ(task.before, bytesOf(dir / task.target));
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == task.target || name == task.input) << name << " left behind";
    }
  }
}

}  // namespace
