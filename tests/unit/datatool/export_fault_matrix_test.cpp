// The export, every file call of it failed in turn with the errors of a
// full, broken, forbidden or read-only disk: the command ends with exit code
// 3 naming the output or the file read (5 where the lock was refused as
// another holder's is), or writes the output whole, and the output is
// always either as it was or the whole export, with no work file left
// beside it. The exports are long enough to be written in several pieces.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "faulty_data_folder.h"

namespace {

using namespace datatool_test;

const std::string kComment = "A comment long enough to fill the pieces of the output quickly";

struct Task {
  const char* name;
  std::vector<std::string> args;  // after --data DIR; the output's name as it is in the folder
  const char* source;             // the file exported
  std::string sourceBytes;
  const char* output;
  std::optional<std::string> before;  // the output before the export
  size_t pieces;                      // at least so many pieces of 64 KB written
};

const std::vector<Task>& tasks() {
  static const std::vector<Task> rows = {
      {"overviews as CSV over an old file",
       {"export", "overview", "-o", "out.csv"},
       "OVERVIEW.DAT",
       overviews(1200, kComment),
       "out.csv",
       "old content",
       2},
      {"overviews as JSON to a new file",
       {"export", "overview", "--format", "json", "-o", "out.json"},
       "OVERVIEW.DAT",
       overviews(1200, kComment),
       "out.json",
       std::nullopt,
       3},
      {"a player as JSON",
       {"export", "player", "ANNAANNA.dat", "--format", "json", "-o", "out.json"},
       "ANNAANNA.dat",
       playerFile(23),
       "out.json",
       "[]",
       0},
  };
  return rows;
}

class ExportFaultMatrixTest : public FaultyDataFolder {
 protected:
  ExportFaultMatrixTest() : FaultyDataFolder("export-matrix") {}

  // The task on its files, with call `failAt` (0: none) failing with err.
  int run(const Task& task, int failAt, const Fault& fault) {
    emptyFolder();
    writeFile(dir / task.source, task.sourceBytes);
    if (task.before) writeFile(dir / task.output, *task.before);
    return runCommand(task.args, task.output, failAt, fault);
  }
};

TEST_F(ExportFaultMatrixTest, EveryCallFailedInTurnLeavesTheOldOutputOrTheWholeExport) {
  for (const Task& task : tasks()) {
    SCOPED_TRACE(task.name);
    ASSERT_EQ(0, run(task, 0, kFaults[0])) << errors;
    const int clean = calls;
    const std::optional<std::string> after = bytesOf(dir / task.output);
    ASSERT_TRUE(after);
    ASSERT_GE(after->size(), 64u * 1024 * task.pieces) << "written in pieces";
    int reported = 0;
    for (int call = 1; call <= clean; ++call) {
      for (const Fault& fault : kFaults) {
        SCOPED_TRACE(testing::Message() << "call " << call << " of " << clean << " with errno " << fault.err);
        const int code = run(task, call, fault);
        const std::optional<std::string> now = bytesOf(dir / task.output);
        if (code == 0) {
          EXPECT_TRUE(after == now) << "the export ended well but the output is not the whole export";
        } else {
          ++reported;
          const int expected = code == datatool::kExitLocked && fault.err == EACCES ? code : datatool::kExitFileError;
          EXPECT_EQ(expected, code) << errors;
          EXPECT_EQ(0u, errors.find("parvella-data: " + dir.string())) << errors;
          EXPECT_TRUE(task.before == now) << "a failed export changed the output";
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
          const std::string name = entry.path().filename().string();
          EXPECT_TRUE(name == task.source || (name == task.output && now)) << name << " left behind";
        }
        EXPECT_EQ(task.sourceBytes, bytesOf(dir / task.source));
      }
    }
    EXPECT_GT(reported, clean);
  }
}

}  // namespace
