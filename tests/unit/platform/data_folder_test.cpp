// The data folder: chosen by one rule, entered, and tried for writing by
// making a file there, which holds for the superuser as for anyone.
#include "platform/files/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "platform/screen/headless.h"
#include "tests/support/temp_folder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("PARVELLA_DATA"); }
  HeadlessMachine m;
  testsupport::WorkingFolder work_{"parvella-data-folder"};
};

TEST_F(DataFolderTest, TheOptionThenTheVariableThenTheWorkingDirectory) {
  struct Case {
    const char* variable;  // nullptr: not set
    std::optional<std::string> named;
    std::string chosen;
  };
  const Case cases[] = {
      {nullptr, std::nullopt, "."},  {"", std::nullopt, "."},   {"/srv/golf", std::nullopt, "/srv/golf"},
      {"/srv/golf", "mine", "mine"}, {nullptr, "mine", "mine"}, {"/srv/golf", "", "/srv/golf"},
  };
  for (const Case& c : cases) {
    if (c.variable) setenv("PARVELLA_DATA", c.variable, 1);
    else unsetenv("PARVELLA_DATA");
    EXPECT_EQ(c.chosen, chooseDataFolder(c.named)) << (c.variable ? c.variable : "(unset)");
  }
}

TEST_F(DataFolderTest, EnteredWhenItIsAFolder) {
  fs::create_directory("golf");
  std::ofstream("file") << "x";
  EXPECT_EQ(3, enterDataFolder("missing")) << "Path not found";
  EXPECT_EQ(3, enterDataFolder("file"));
  const std::string before = workingFolder();
  ASSERT_EQ(0, enterDataFolder("golf"));
  EXPECT_EQ(before + "/golf", workingFolder());
}

TEST_F(DataFolderTest, WritableWhenAFileCanBeMadeAndNothingIsLeft) {
  EXPECT_EQ(0, checkDataFolderWritable());
  EXPECT_TRUE(fs::is_empty(".")) << "the file made to try is removed";
}

// The answer comes from making a file, not from the folder's mode: a
// folder on a file system mounted read-only, or one the user may not
// write, fails however its mode bits read.
TEST_F(DataFolderTest, AFolderThatRefusesANewFileIsNotWritable) {
  auto real = makePosixFileSystem();
  for (auto [err, code] : {std::pair{EROFS, 150}, std::pair{EACCES, 5}}) {
    FaultInjectingFileSystem faulty(*real);
    faulty.failCall(1, err, "open");
    ScopedServices use({.files = &faulty});
    EXPECT_EQ(code, checkDataFolderWritable()) << err;
    EXPECT_TRUE(fs::is_empty("."));
  }
}

}  // namespace
