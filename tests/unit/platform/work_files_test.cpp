// Work files created anew, new content put in place through a user's link,
// files created only where missing, and the guard that removes an
// unfinished work file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/run_time_error.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/files/work_files.h"
#include "platform/machine/machine.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Each test in a fresh folder holding "data" (the working directory) and
// "outside", a folder the program has no business in.
class WorkFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "outside");
    fs::current_path(root_ / "data");
    saved_ = replaceServices({});
  }
  void TearDown() override {
    restoreServices(saved_);
    fs::current_path(home_);
  }

  static void put(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  static std::string get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const testsupport::TempFolder folder_{"parvella-work"};
  const fs::path home_ = fs::current_path(), root_ = folder_.path();
  Services saved_;
};

std::optional<int> codeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunTimeError& e) {
    return e.code;
  }
  return std::nullopt;
}

// A record file's and a text file's rewrite, and the file system's Create,
// each on a name held by a link to a file outside: the link goes, the file
// outside stays as it was, and the new file is a plain one.
TEST_F(WorkFilesTest, AWorkFileIsCreatedAnewNeverThroughALinkUnderItsName) {
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> ways = {
      {"record file",
       [](const std::string& name) {
         RecordFile f(3);
         f.assign(name);
         f.rewrite();
         f.write("new");
         f.close();
       }},
      {"text file",
       [](const std::string& name) {
         TextFile f;
         f.assign(name);
         f.rewrite();
         f.writeText("new");
         f.close();
       }},
      {"file system",
       [](const std::string& name) {
         int h = -1;
         ASSERT_EQ(fileSystem().open(name, FileSystem::Mode::Create, h), 0);
         ASSERT_EQ(fileSystem().write(h, "new", 3), 0);
         fileSystem().close(h);
       }},
  };
  for (const auto& [way, create] : ways) {
    SCOPED_TRACE(way);
    put("../outside/VICTIM.DAT", "precious");
    fs::remove("SCATCH.DAT");
    fs::create_symlink("../outside/VICTIM.DAT", "SCATCH.DAT");
    create("SCATCH.DAT");
    EXPECT_EQ(get("../outside/VICTIM.DAT"), "precious");
    EXPECT_FALSE(fs::is_symlink("SCATCH.DAT"));
    EXPECT_EQ(get("SCATCH.DAT"), "new");
  }
}

// Whatever a killed run left under the name is not written into but
// replaced: a file with another owner's inode, a dangling link; a folder
// under the name is refused and stays.
TEST_F(WorkFilesTest, WhatHoldsTheNameIsRemovedFirst) {
  put("SORT.DAT", "old content, longer than the new");
  fs::create_hard_link("SORT.DAT", "../outside/HARD.DAT");
  RecordFile f(3);
  f.assign("SORT.DAT");
  f.rewrite();
  f.write("new");
  f.close();
  EXPECT_EQ(get("SORT.DAT"), "new");
  EXPECT_EQ(get("../outside/HARD.DAT"), "old content, longer than the new") << "a second name of the old file";

  fs::create_symlink("../outside/NOWHERE.DAT", "DANGLING.$$$");
  f.assign("DANGLING.$$$");
  f.rewrite();
  f.close();
  EXPECT_FALSE(fs::exists("../outside/NOWHERE.DAT"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("DANGLING.$$$")));

  fs::create_directory("FOLDER.$$$");
  f.assign("FOLDER.$$$");
  EXPECT_EQ(codeOf([&] { f.rewrite(); }), 5);
  EXPECT_TRUE(fs::is_directory("FOLDER.$$$"));
}

// New content for a file kept as a link (relative or absolute, a chain of
// two) replaces the file the chain ends at: the links stay links, the work
// file is made beside the target, and nothing else in either folder stays.
TEST_F(WorkFilesTest, AFileKeptAsALinkStaysALinkItsTargetReplaced) {
  const std::string absolute = (root_ / "outside" / "REAL.DAT").string();
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, its target
  };
  const std::vector<Case> cases = {
      {"relative", {{"OVERVIEW.DAT", "../outside/REAL.DAT"}}},
      {"absolute", {{"OVERVIEW.DAT", absolute}}},
      {"a chain", {{"OVERVIEW.DAT", "MIDDLE.DAT"}, {"MIDDLE.DAT", "../outside/REAL.DAT"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
    put("../outside/REAL.DAT", "old");
    ::chmod("../outside/REAL.DAT", 0640);
    for (const auto& [link, target] : c.links) fs::create_symlink(target, link);

    // The user's own files of the work names stay as they are.
    put("../outside/SCATCH.DAT", "user's");
    put("../outside/REAL.$$$", "user's");

    FileReplacement replacement("OVERVIEW.DAT", "SCATCH.DAT");
    EXPECT_TRUE(fs::equivalent(fs::path(replacement.workFile()).parent_path(), "../outside"));
    EXPECT_TRUE(isUniqueWorkName(fs::path(replacement.workFile()).filename().string(), "SCATCH"))
        << replacement.workFile();
    RecordFile f(3);
    f.assign(replacement.workFile());
    f.rewrite();
    f.write("new");
    f.close();
    replacement.putInPlace();

    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_EQ(fs::read_symlink(link).string(), target);
    }
    EXPECT_EQ(get("OVERVIEW.DAT"), "new");
    EXPECT_EQ(fs::status("../outside/REAL.DAT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn("../outside"), (std::vector<std::string>{"REAL.$$$", "REAL.DAT", "SCATCH.DAT"}));
    EXPECT_EQ(get("../outside/SCATCH.DAT"), "user's");
    EXPECT_EQ(get("../outside/REAL.$$$"), "user's");
    fs::remove("../outside/SCATCH.DAT");
    fs::remove("../outside/REAL.$$$");
  }
}

// An output's work file takes a unique work name, made anew beside it:
// the user's file of the fixed work name stays, two replacements of one
// file at once never share a work file, and an unfinished one goes.
TEST_F(WorkFilesTest, AUniqueWorkFileIsFreshAndRemovedUnlessPutInPlace) {
  put("report.$$$", "user's");
  {
    FileReplacement first("report.csv", WorkName::Unique);
    FileReplacement second("report.json", WorkName::Unique);
    EXPECT_NE(first.workFile(), second.workFile());
    EXPECT_TRUE(isUniqueWorkName(first.workFile(), "report")) << first.workFile();
    EXPECT_TRUE(fs::is_regular_file(first.workFile()));
    EXPECT_EQ(fs::file_size(first.workFile()), 0U);
    put(first.workFile(), "csv");
    first.putInPlace();
  }
  EXPECT_EQ(get("report.csv"), "csv");
  EXPECT_EQ(namesIn("."), (std::vector<std::string>{"report.$$$", "report.csv"}));
  EXPECT_EQ(get("report.$$$"), "user's");
}

TEST_F(WorkFilesTest, UniqueWorkNames) {
  EXPECT_TRUE(isUniqueWorkName("OVERVIEW.a1B2c3.$$$", "OVERVIEW"));
  EXPECT_FALSE(isUniqueWorkName("OVERVIEW.$$$", "OVERVIEW"));
  EXPECT_FALSE(isUniqueWorkName("OVERVIEW.a1B2c.$$$", "OVERVIEW"));
  EXPECT_FALSE(isUniqueWorkName("OVERVIEW.a1B2c-.$$$", "OVERVIEW"));
  EXPECT_FALSE(isUniqueWorkName("COURSE.a1B2c3.$$$", "OVERVIEW"));
  EXPECT_FALSE(isUniqueWorkName("OVERVIEW.a1B2c3.DAT", "OVERVIEW"));
}

// New content is never put in place of what is no file: a FIFO, here or
// reached through a link, stays as it is (5), and the work file made
// beside it is gone.
TEST_F(WorkFilesTest, OnlyAFileIsReplaced) {
  ASSERT_EQ(0, ::mkfifo("PIPE.DAT", 0644));
  ASSERT_EQ(0, ::mkfifo("../outside/PIPE", 0644));
  fs::create_symlink("../outside/PIPE", "LINKED.DAT");
  for (const char* name : {"PIPE.DAT", "LINKED.DAT"}) {
    SCOPED_TRACE(name);
    std::optional<int> code = codeOf([&] {
      FileReplacement replacement(name);
      RecordFile f(1);
      f.assign(replacement.workFile());
      try {
        f.rewrite();
      } catch (const RunTimeError&) {
        return;  // no work file can be made beside it at all
      }
      f.close();
      replacement.putInPlace();
    });
    EXPECT_TRUE(!code || *code == 5);
  }
  EXPECT_TRUE(fs::is_fifo("PIPE.DAT"));
  EXPECT_TRUE(fs::is_fifo("../outside/PIPE"));
  EXPECT_EQ(namesIn("."), (std::vector<std::string>{"LINKED.DAT", "PIPE.DAT"}));
  EXPECT_EQ(namesIn("../outside"), std::vector<std::string>{"PIPE"});
}

// The target of a plain name is itself, and the work file stands in the
// same folder, by the name given.
TEST_F(WorkFilesTest, APlainFileIsReplacedByName) {
  put("COURSE.DAT", "old");
  FileReplacement replacement("COURSE.DAT", "CRATCH.DAT");
  EXPECT_EQ(replacement.target(), "COURSE.DAT");
  EXPECT_EQ(replacement.workFile(), "CRATCH.DAT");
  FileReplacement inFolder("../outside/COURSE.DAT", "COURSE.$$$");
  EXPECT_EQ(inFolder.workFile(), "../outside/COURSE.$$$");
}

TEST_F(WorkFilesTest, WorkNames) {
  EXPECT_EQ(workNameFor("OVERVIEW.DAT"), "OVERVIEW.$$$");
  EXPECT_EQ(workNameFor("ANNAANNA.dat"), "ANNAANNA.$$$");
  EXPECT_EQ(workNameFor("diskA/COURSE.DAT"), "diskA/COURSE.$$$");
  EXPECT_EQ(workNameFor("dir.x/NAME"), "dir.x/NAME.$$$");
  EXPECT_EQ(folderOf("a/b/c"), "a/b/");
  EXPECT_EQ(folderOf("c"), "");
}

// However the task ends, a work file not put in place is gone: a run-time
// error, a lack of memory, any other exception. Dismissed, it stays.
TEST_F(WorkFilesTest, AnUnfinishedWorkFileIsRemovedWhateverEndsTheTask) {
  const std::vector<std::pair<const char*, std::function<void()>>> endings = {
      {"run-time error", [] { raiseRunTimeError(101); }},
      {"no memory", [] { throw std::bad_alloc(); }},
      {"another exception", [] { throw std::runtime_error("x"); }},
  };
  for (const auto& [how, end] : endings) {
    SCOPED_TRACE(how);
    put("OVERVIEW.DAT", "old");
    try {
      FileReplacement replacement("OVERVIEW.DAT", "SCATCH.DAT");
      RecordFile f(3);
      f.assign(replacement.workFile());
      f.rewrite();
      f.write("new");
      end();
    } catch (...) {
    }
    EXPECT_FALSE(fs::exists("SCATCH.DAT"));
    EXPECT_EQ(get("OVERVIEW.DAT"), "old");
    try {
      WorkFileGuard guard("sort.dat");
      put("sort.dat", "x");
      end();
    } catch (...) {
    }
    EXPECT_FALSE(fs::exists("sort.dat"));
  }
  {
    WorkFileGuard guard("KEPT.$$$");
    put("KEPT.$$$", "x");
    guard.dismiss();
  }
  EXPECT_TRUE(fs::exists("KEPT.$$$"));
}

// Fails every call named `what` with `err`, passing the rest.
class Failing : public FileSystemWrapper {
 public:
  Failing(FileSystem& target, std::string what, int err)
      : FileSystemWrapper(target), what_(std::move(what)), err_(err) {}
  int write(int h, const void* b, size_t n) override { return what_ == "write" ? err_ : target().write(h, b, n); }
  int sync(int h) override { return what_ == "sync" ? err_ : target().sync(h); }
  int rename(const std::string& a, const std::string& b) override {
    return what_ == "rename" ? err_ : target().rename(a, b);
  }

 private:
  std::string what_;
  int err_;
};

// Puts a file of its own under the name a rename is to give.
class Racing : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  int rename(const std::string& a, const std::string& b) override {
    std::ofstream(b, std::ios::binary) << "theirs";
    return target().rename(a, b);
  }
};

// Only a missing file is created, whole or not at all: an existing one is
// opened as it is, one that took the name meanwhile is kept, a failure at
// any step leaves neither the file nor its work file.
TEST_F(WorkFilesTest, OpenOrCreateSaysWhichAndLeavesNoPartMadeFile) {
  const std::vector<uint8_t> content = {'a', 'b', 'c', 'd', 'e', 'f'};
  RecordFile f(3);
  f.assign("ANNAANNA.dat");
  EXPECT_EQ(openOrCreate(f, content), FileOpening::Created);
  EXPECT_TRUE(f.isOpen());
  EXPECT_EQ(f.size(), 2);
  f.close();
  EXPECT_EQ(get("ANNAANNA.dat"), "abcdef");
  EXPECT_FALSE(fs::exists("ANNAANNA.$$$"));

  put("ANNAANNA.dat", "xyz");
  EXPECT_EQ(openOrCreate(f, content), FileOpening::Existing);
  f.close();
  EXPECT_EQ(get("ANNAANNA.dat"), "xyz");

  f.assign("EMPTY.DAT");
  EXPECT_EQ(openOrCreate(f, {}), FileOpening::Created);
  EXPECT_EQ(f.size(), 0);
  f.close();

  auto posix = makePosixFileSystem();
  for (const char* what : {"write", "sync", "rename"}) {
    SCOPED_TRACE(what);
    Failing failing(*posix, what, ENOSPC);
    ScopedServices scoped(Services{.files = &failing});
    f.assign("NEW.dat");
    EXPECT_EQ(codeOf([&] { openOrCreate(f, content); }), 101);
    EXPECT_EQ(namesIn("."), (std::vector<std::string>{"ANNAANNA.dat", "EMPTY.DAT"}));
    EXPECT_FALSE(f.isOpen());
  }
  {
    // Another copy makes the file between the test and the rename: its
    // file is the one opened.
    Racing racing(*posix);
    ScopedServices scoped(Services{.files = &racing});
    f.assign("THEIRS.dat");
    EXPECT_EQ(openOrCreate(f, content), FileOpening::Existing);
    f.close();
    EXPECT_EQ(get("THEIRS.dat"), "theirs");
    EXPECT_FALSE(fs::exists("THEIRS.$$$"));
  }
  // A file that cannot be opened is reported, not created over.
  put("LOCKED.dat", "xyz");
  ::chmod("LOCKED.dat", 0);
  f.assign("LOCKED.dat");
  if (::geteuid() != 0) {
    EXPECT_EQ(codeOf([&] { openOrCreate(f, content); }), 5);
  }
  ::chmod("LOCKED.dat", 0644);
  EXPECT_EQ(get("LOCKED.dat"), "xyz");
}

}  // namespace
