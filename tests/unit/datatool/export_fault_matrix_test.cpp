// The export, every file call of it failed in turn with the errors of a
// full, broken, forbidden or read-only disk: the command ends with exit code
// 3 naming the output or the file read (5 where the lock was refused as
// another holder's is), or writes the output whole, and the output is
// always either as it was or the whole export, with no work file left
// beside it. The exports are long enough to be written in several pieces.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "datatool/command.h"
#include "formats/overview_record.h"
#include "formats/player_file.h"
#include "platform/file_system.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> bytesOf(const fs::path& p) {
  if (!fs::exists(p)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string overviews(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    OverviewRecord r{};
    r.courseName.set("Course " + std::to_string(i));
    r.comments[0].set("A comment long enough to fill the pieces of the output quickly");
    r.par.set(70 + i % 3);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

std::string playerFile(int rounds) {
  auto bytes = newPlayerFileBytes();
  PlayerFileContents c = *decodePlayerFile(bytes);
  for (int i = 0; i < rounds; ++i) addRound(c, scoreRecordOf("24/05/0" + std::to_string(i % 10), 80 + i, 72));
  encodePlayerFile(c, bytes);
  return std::string(bytes.begin(), bytes.end());
}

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
      {"overviews as CSV over an old file", {"export", "overview", "-o", "out.csv"}, "OVERVIEW.DAT", overviews(1200),
       "out.csv", "old content", 2},
      {"overviews as JSON to a new file", {"export", "overview", "--format", "json", "-o", "out.json"},
       "OVERVIEW.DAT", overviews(1200), "out.json", std::nullopt, 3},
      {"a player as JSON", {"export", "player", "ANNAANNA.dat", "--format", "json", "-o", "out.json"},
       "ANNAANNA.dat", playerFile(23), "out.json", "[]", 0},
  };
  return rows;
}

struct Fault {
  int err;
  size_t partialWrite;
} const kFaults[] = {{ENOSPC, 200}, {EIO, 200}, {EACCES, 0}, {EROFS, 0}};

class ExportFaultMatrixTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("export-matrix-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    posix = platform::makePosixFileSystem();
    faulty = std::make_unique<platform::FaultInjectingFileSystem>(*posix);
    services = std::make_unique<platform::ScopedServices>(platform::Services{.files = faulty.get()});
  }
  void TearDown() override {
    services.reset();
    fs::remove_all(dir);
  }

  // The task on its files, with call `failAt` (0: none) failing with err.
  int run(const Task& task, int failAt, const Fault& fault) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    writeFile(dir / task.source, task.sourceBytes);
    if (task.before) writeFile(dir / task.output, *task.before);
    std::vector<std::string> args = {"parvella-data", "--data", dir.string()};
    for (const std::string& a : task.args) args.push_back(a == task.output ? (dir / a).string() : a);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    faulty->failCall(failAt, fault.err);
    faulty->setPartialWrite(fault.partialWrite);
    testing::internal::CaptureStderr();
    const int code = datatool::runDataCommand(static_cast<int>(argv.size()), argv.data());
    errors = testing::internal::GetCapturedStderr();
    calls = faulty->calls();
    faulty->failCall(0, 0);
    return code;
  }

  fs::path dir;
  std::unique_ptr<platform::FileSystem> posix;
  std::unique_ptr<platform::FaultInjectingFileSystem> faulty;
  std::unique_ptr<platform::ScopedServices> services;
  std::string errors;
  int calls = 0;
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
