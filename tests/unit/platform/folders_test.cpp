// Folders made where missing, refused where a file holds the name, and read
// back with what they hold.
#include "platform/files/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

class FoldersTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so folder must stay above root, which
  // takes its path.
  const testsupport::TempFolder folder{"parvella-folders"};
  const std::string root = folder.path();
};

TEST_F(FoldersTest, MadeWhenMissingKeptWhenThereRefusedOverAFile) {
  const std::string demo = root + "/demo";
  EXPECT_EQ(0, platform::makeFolder(demo));
  EXPECT_TRUE(std::filesystem::is_directory(demo));
  // An existing folder counts as success, so callers need not check first.
  EXPECT_EQ(0, platform::makeFolder(demo));
  std::ofstream(root + "/file") << "x";
  EXPECT_EQ(ENOTDIR, platform::makeFolder(root + "/file"));
  // Only the last part of a path is made; a missing parent gives ENOENT.
  EXPECT_EQ(ENOENT, platform::makeFolder(root + "/missing/demo"));
}

TEST_F(FoldersTest, NamesOfWhatTheFolderHolds) {
  // The old content must go: names are replaced, not appended, even when the folder is empty.
  std::vector<std::string> names = {"left over"};
  EXPECT_EQ(0, platform::folderNames(root, names));
  EXPECT_TRUE(names.empty());
  std::ofstream(root + "/OVERVIEW.DAT") << "x";
  std::filesystem::create_directory(root + "/sub");
  EXPECT_EQ(0, platform::folderNames(root, names));
  // The order of the names is not part of what is tested.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"OVERVIEW.DAT", "sub"}), names);
  EXPECT_EQ(ENOENT, platform::folderNames(root + "/missing", names));
}

}  // namespace
