#pragma once
// A data folder of its own on the real file system, with every file call of
// a parvella-data run going through a fault-injecting file system: the
// ground of the matrices that fail each call of a command in turn.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datatool/command.h"
#include "formats/overview_record.h"
#include "formats/player_file.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "tests/support/temp_folder.h"

namespace datatool_test {

namespace fs = std::filesystem;

inline std::optional<std::string> bytesOf(const fs::path& p) {
  if (!fs::exists(p)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Overview records named "Course 0", "Course 1", ..., each with the comment.
inline std::string overviews(int count, const std::string& comment = "") {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    OverviewRecord r{};
    r.courseName.set("Course " + std::to_string(i));
    if (!comment.empty()) r.comments[0].set(comment);
    r.par.set(70 + i % 3);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

// A player's file with the rounds added as the score form adds them.
inline std::string playerFile(int rounds) {
  auto bytes = newPlayerFileBytes();
  PlayerFileContents c = *decodePlayerFile(bytes);
  for (int i = 0; i < rounds; ++i) addRound(c, scoreRecordOf("24/05/0" + std::to_string(i % 10), 80 + i, 72));
  encodePlayerFile(c, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The errors of a full, broken, forbidden and read-only disk.
struct Fault {
  int err;
  size_t partialWrite;
};
inline constexpr Fault kFaults[] = {{ENOSPC, 200}, {EIO, 200}, {EACCES, 0}, {EROFS, 0}};

class FaultyDataFolder : public testing::Test {
 protected:
  explicit FaultyDataFolder(const std::string& prefix) : folder(prefix), dir(folder.path()) {}

  void SetUp() override {
    posix = platform::makePosixFileSystem();
    faulty = std::make_unique<platform::FaultInjectingFileSystem>(*posix);
    services = std::make_unique<platform::ScopedServices>(platform::Services{.files = faulty.get()});
  }
  void TearDown() override { services.reset(); }

  void emptyFolder() { folder.empty(); }

  // parvella-data --data DIR with `args`, the one named `inFolder` given as
  // its path in the folder, and call `failAt` (0: none) failing with the
  // fault; keeps what it wrote on standard error and how many calls it made.
  int runCommand(const std::vector<std::string>& args, const std::string& inFolder, int failAt, const Fault& fault) {
    std::vector<std::string> all = {"parvella-data", "--data", dir.string()};
    for (const std::string& a : args) all.push_back(a == inFolder ? (dir / a).string() : a);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    faulty->failCall(failAt, fault.err);
    faulty->setPartialWrite(fault.partialWrite);
    testing::internal::CaptureStderr();
    const int code = datatool::runDataCommand(static_cast<int>(argv.size()), argv.data());
    errors = testing::internal::GetCapturedStderr();
    calls = faulty->calls();
    faulty->failCall(0, 0);
    return code;
  }

  const testsupport::TempFolder folder;
  const fs::path dir;
  std::unique_ptr<platform::FileSystem> posix;
  std::unique_ptr<platform::FaultInjectingFileSystem> faulty;
  std::unique_ptr<platform::ScopedServices> services;
  std::string errors;
  int calls = 0;
};

}  // namespace datatool_test
