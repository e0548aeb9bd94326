// Folders written whole and put in place: the work folder beside the one
// it replaces, the exchange that leaves the name always held, and trees
// listed and removed without ever following a link.
#include "platform/files/folder_trees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/run_time_error.h"
#include "platform/files/work_files.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::EntryKind;

// The parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so it is flushed and closed at the end of the statement and the bytes are on disk
// before the next call looks at them.
void put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that is missing reads as an empty string, so comparing with a text that is not empty also
// proves that the file is there.
std::string got(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FolderTrees, ListsEveryEntryWithItsKindAndLinksAsLinks) {
  testsupport::TempFolder t;
  put(t / "site/index.html", "i");
  put(t / "site/courses/0/1.html", "c");
  put(t / "outside/secret.txt", "s");
  // The link sits inside the tree and leads out of it. A listing that followed it would also hold
  // "courses/away/secret.txt" and so have six entries instead of five.
  fs::create_directory_symlink(t / "outside", t / "site/courses/away");
  std::vector<platform::FolderEntry> entries;
  ASSERT_EQ(platform::folderTree((t / "site").string(), entries), 0);
  // Sorting by name makes the comparison independent of the order in which folderTree delivers. A
  // folder comes before its contents, as "courses" is a prefix of "courses/0".
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  const std::vector<std::pair<std::string, EntryKind>> expected = {{"courses", EntryKind::Folder},
                                                                   {"courses/0", EntryKind::Folder},
                                                                   {"courses/0/1.html", EntryKind::File},
                                                                   {"courses/away", EntryKind::Link},
                                                                   {"index.html", EntryKind::File}};
  // An assertion that stops the test, because the loop indexes entries by the length of expected.
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].first);
    EXPECT_EQ(entries[i].kind, expected[i].second) << entries[i].name;
  }
}

TEST(FolderTrees, RemovingATreeRemovesItsLinksButNotWhatTheyLeadTo) {
  testsupport::TempFolder t;
  put(t / "site/courses/0/1.html", "c");
  put(t / "outside/secret.txt", "s");
  fs::create_directory_symlink(t / "outside", t / "site/courses/away");
  // One link leads to a folder and this one to a file, so both kinds have to be removed as links.
  fs::create_symlink(t / "outside/secret.txt", t / "site/index.html");
  ASSERT_EQ(platform::removeFolderTree((t / "site").string()), 0);
  // symlink_status looks at the name itself; exists on the plain path would follow a link and miss
  // one left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(t / "site")));
  EXPECT_EQ(got(t / "outside/secret.txt"), "s");
  EXPECT_EQ(platform::removeFolderTree((t / "site").string()), 0) << "nothing there is nothing to remove";
}

TEST(FolderTrees, AFolderNamedByALinkIsNeitherListedNorRemoved) {
  testsupport::TempFolder t;
  put(t / "outside/secret.txt", "s");
  fs::create_directory_symlink(t / "outside", t / "site");
  std::vector<platform::FolderEntry> entries;
  EXPECT_NE(platform::folderTree((t / "site").string(), entries), 0);
  EXPECT_NE(platform::removeFolderTree((t / "site").string()), 0);
  EXPECT_EQ(got(t / "outside/secret.txt"), "s");
  EntryKind kind;
  // The kind is that of the name, not of its target: a link to a folder is Link. A missing name is
  // an answer too, with result 0 and kind Missing, and not an error.
  ASSERT_EQ(platform::entryKindOf((t / "site").string(), kind), 0);
  EXPECT_EQ(kind, EntryKind::Link);
  ASSERT_EQ(platform::entryKindOf((t / "none").string(), kind), 0);
  EXPECT_EQ(kind, EntryKind::Missing);
}

TEST(FolderTrees, TheWorkFolderIsNewAndBesideTheFolder) {
  testsupport::TempFolder t;
  const std::string work = platform::createUniqueWorkFolder((t / "site").string());
  EXPECT_EQ(fs::path(work).parent_path(), fs::path(t.path()));
  EXPECT_TRUE(platform::isUniqueWorkName(fs::path(work).filename().string(), "site"));
  EXPECT_TRUE(fs::is_directory(work));
  EXPECT_TRUE(fs::is_empty(work));
  // The first work folder still exists here, so a second call for the same folder has to find
  // another name.
  EXPECT_NE(platform::createUniqueWorkFolder((t / "site").string()), work);
}

TEST(FolderTrees, AWorkFolderTakesAMissingNameAndExchangesWithAFolder) {
  testsupport::TempFolder t;
  put(t / "new/index.html", "first");
  // Filled beforehand to show that the call empties it when no folder was replaced; an owner that
  // removes whatever oldAt names then has nothing to remove.
  std::string oldAt = "x";
  ASSERT_EQ(platform::putFolderInPlace((t / "new").string(), (t / "site").string(), oldAt), 0);
  EXPECT_EQ(oldAt, "");
  EXPECT_EQ(got(t / "site/index.html"), "first");
  put(t / "newer/index.html", "second");
  ASSERT_EQ(platform::putFolderInPlace((t / "newer").string(), (t / "site").string(), oldAt), 0);
  EXPECT_EQ(got(t / "site/index.html"), "second");
  // Stops the test on an empty path, since "index.html" alone would be looked up in the current
  // folder.
  ASSERT_FALSE(oldAt.empty());
  EXPECT_EQ(got(fs::path(oldAt) / "index.html"), "first") << "the old folder is kept until its owner removes it";
}

TEST(FolderTrees, AFileOrALinkIsNoFolderToPutAFolderInPlaceOf) {
  testsupport::TempFolder t;
  put(t / "new/index.html", "n");
  put(t / "file", "f");
  put(t / "outside/secret.txt", "s");
  fs::create_directory_symlink(t / "outside", t / "link");
  std::string oldAt;
  EXPECT_EQ(platform::putFolderInPlace((t / "new").string(), (t / "file").string(), oldAt), ENOTDIR);
  // The link leads to a real folder and still gives ENOTDIR, so the name itself is judged. The
  // checks below show that neither the link nor what it leads to was touched.
  EXPECT_EQ(platform::putFolderInPlace((t / "new").string(), (t / "link").string(), oldAt), ENOTDIR);
  EXPECT_EQ(got(t / "file"), "f");
  EXPECT_EQ(got(t / "outside/secret.txt"), "s");
  EXPECT_TRUE(fs::is_symlink(t / "link"));
}

}  // namespace
