// Backup to diskettes and restore from them in the installed parvella, with
// the drives mapped to folders: a database spread over two diskettes of
// 1.44 MB and restored from them, the 1000-byte rule, drives that are not
// there or cannot be written, and a drive mapped onto the data folder.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kOverviewSize = 393;
constexpr const char* kDiskette = "1457664";

// Overview record n: its name and its number in bytes that differ from
// record to record.
std::string overviewRecord(int n) {
  std::string r(kOverviewSize, '\0');
  const std::string name = "Course " + std::to_string(n);
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  r[125] = static_cast<char>(n & 0xFF);
  r[126] = static_cast<char>(n >> 8);
  return r;
}

std::string overviewRecords(int first, int last) {
  std::string bytes;
  for (int n = first; n <= last; ++n) bytes += overviewRecord(n);
  return bytes;
}

class FloppyTest : public ParvellaTest {
 protected:
  // parvella at its main menu with these drive variables, then in the
  // overview module.
  void startOverview(const std::vector<std::string>& drives) {
    ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path(), "xterm-256color", drives));
    ASSERT_TRUE(reachMainMenu(term)) << term.dump();
    term.enter();
    ASSERT_TRUE(waitText(7, 5, "Course Overview and Costs")) << term.dump();
  }
  static std::string drive(char letter, const TempFolder& folder, const std::string& capacity = "") {
    return std::string("PARVELLA_DRIVE_") + letter + "=" + folder.path() + (capacity.empty() ? "" : ":" + capacity);
  }
  bool waitText(int column, int row, const std::string& text, int timeoutMs = 10000) {
    return term.waitForText(column, row, text, timeoutMs) && term.waitQuiet(60, 2000);
  }
  // F7 answered T and the drive letter, up to the insert prompt.
  void startBackup(const std::string& letter) {
    term.functionKey(7);
    ASSERT_TRUE(waitText(11, 6, " Copy <F>rom floppy, or <T>o floppy? ")) << term.dump();
    const int bells = term.bells();
    term.type("x");  // ignored without a sound
    term.type("t");
    ASSERT_TRUE(waitText(11, 8, " Destination drive for data? (A or B) ")) << term.dump();
    EXPECT_TRUE(term.hasText(11, 6, " Copy <F>rom floppy, or <T>o floppy?   ")) << "nothing echoed";
    term.type("c");
    term.type(letter);
    ASSERT_TRUE(waitText(11, 9, " Insert disk ")) << term.dump();
    EXPECT_EQ(bells, term.bells());
  }
  // F7 answered F and A or N (and Y to the warning), up to the drive letter.
  void startRestore(char mode) {
    term.functionKey(7);
    ASSERT_TRUE(waitText(11, 6, " Copy <F>rom floppy, or <T>o floppy? ")) << term.dump();
    term.type("f");
    ASSERT_TRUE(waitText(11, 7, " start with a   <N>ew database? (A/N) ")) << term.dump();
    term.type(std::string(1, mode));
    if (mode == 'n') {
      ASSERT_TRUE(waitText(11, 9, "WARNING! This will erase the database. Are you sure? (Y/N) ")) << term.dump();
      term.type("y");
    }
    // The warning fills its line to the edge, so the cursor is on the next.
    ASSERT_TRUE(waitText(11, mode == 'n' ? 11 : 8, " Disk to copy from? (A or B) ")) << term.dump();
  }
  // The window is closed and the status lines show this many records.
  bool windowClosedWith(int records) {
    char status[40];
    std::snprintf(status, sizeof status, "Number of records = %4d", records);
    return term.waitFor([&] { return term.hasText(7, 7, status) && term.hasText(7, 5, "Course Overview and Costs"); },
                        10000) &&
           term.waitQuiet(60, 2000);
  }
  // The red report of a run-time error.
  bool reportShown(const std::string& message, int code) {
    return waitText(11, 11, " " + message + ".") && term.hasText(11, 12, " Code    = " + std::to_string(code));
  }
  static std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder diskA, diskB, shelf;  // the shelf keeps the diskettes taken out
};

TEST_F(FloppyTest, ADatabaseLargerThanOneDisketteIsBackedUpAndRestored) {
  const std::string database = overviewRecords(1, 5000);
  dir.write("OVERVIEW.DAT", database);
  startOverview({drive('A', diskA, kDiskette)});
  ASSERT_TRUE(waitText(7, 7, "Number of records = 5000")) << term.dump();
  const fs::path onA = fs::path(diskA.path()) / "OVERVIEW.DAT";

  // 3707 records leave 813 bytes of 1457664 free, 3706 would leave 1206.
  startBackup("a");
  EXPECT_TRUE(term.hasText(11, 8, " Destination drive for data? (A or B) A:"));
  EXPECT_TRUE(term.hasText(11, 9, " Insert disk A: and press any key or ESC to abort..."));
  const int bells = term.bells();
  term.type(" ");
  ASSERT_TRUE(waitText(11, 9, " Diskette full!")) << term.dump();
  EXPECT_TRUE(term.hasText(12, 8, "Copying Record 3707")) << term.dump();
  EXPECT_TRUE(term.hasText(11, 10, " Insert next diskette and press any key,"));
  EXPECT_TRUE(term.hasText(11, 11, " or ESC to abort..."));
  EXPECT_EQ(bells + 1, term.bells());
  EXPECT_EQ(overviewRecords(1, 3707), bytesOf(onA)) << "the first diskette, whole records";
  fs::rename(onA, fs::path(shelf.path()) / "DISK1");
  term.type(" ");
  ASSERT_TRUE(windowClosedWith(5000)) << term.dump();
  EXPECT_EQ(overviewRecords(3708, 5000), bytesOf(onA)) << "the second diskette goes on from there";
  fs::rename(onA, fs::path(shelf.path()) / "DISK2");
  EXPECT_EQ(database, dir.read("OVERVIEW.DAT")) << "a backup only reads the database";

  // Restored with New from the two diskettes: the database as it was.
  fs::copy_file(fs::path(shelf.path()) / "DISK1", onA);
  startRestore('n');
  term.type("a");
  ASSERT_TRUE(waitText(11, 15, " to abort...")) << term.dump();
  EXPECT_TRUE(term.hasText(11, 11, " Disk to copy from? (A or B) A:"));
  EXPECT_TRUE(term.hasText(11, 12, " Insert each disk in sequence to copy. Make sure"));
  term.type(" ");
  ASSERT_TRUE(waitText(11, 6, " Insert next diskette and press any, key or ESC")) << term.dump();
  EXPECT_EQ(database, dir.read("OVERVIEW.DAT")) << "the database untouched until the last diskette is in";
  fs::remove(onA);
  fs::copy_file(fs::path(shelf.path()) / "DISK2", onA);
  term.type(" ");
  ASSERT_TRUE(waitText(11, 6, " Insert next diskette and press any, key or ESC")) << term.dump();
  term.esc();
  ASSERT_TRUE(waitText(11, 9, " Do you want to sort the new file? (Y/N) ")) << term.dump();
  term.type("n");
  ASSERT_TRUE(windowClosedWith(5000)) << term.dump();
  EXPECT_EQ(database, dir.read("OVERVIEW.DAT")) << "byte for byte";

  // Added from the second diskette, inserted twice: its records twice more,
  // then sorted.
  startRestore('a');
  EXPECT_TRUE(term.hasText(11, 7, " start with a   <N>ew database? (A/N) Add"));
  term.type("a");
  ASSERT_TRUE(waitText(11, 12, " to abort...")) << term.dump();
  term.type(" ");
  ASSERT_TRUE(waitText(11, 6, " Insert next diskette and press any, key or ESC")) << term.dump();
  term.type(" ");
  ASSERT_TRUE(waitText(11, 6, " Insert next diskette and press any, key or ESC")) << term.dump();
  term.esc();
  ASSERT_TRUE(waitText(11, 9, " Do you want to sort the new file? (Y/N) ")) << term.dump();
  term.type("y");  // the installed sort program, beside parvella
  ASSERT_TRUE(windowClosedWith(7586)) << term.dump();
  std::vector<std::string> sorted;
  for (int n = 1; n <= 5000; ++n) sorted.push_back(overviewRecord(n));
  for (int n = 3708; n <= 5000; ++n) sorted.insert(sorted.end(), 2, overviewRecord(n));
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return a.substr(1, static_cast<uint8_t>(a[0])) < b.substr(1, static_cast<uint8_t>(b[0]));
  });
  std::string expected;
  for (const std::string& r : sorted) expected += r;
  EXPECT_EQ(expected, dir.read("OVERVIEW.DAT")) << "the records and their copies, in name order";
}

TEST_F(FloppyTest, TheDirectoryIsShrunkBackedUpAndRestored) {
  auto course = [](int n) {
    std::string r(249, '\0');
    const std::string name = "Links " + std::to_string(n);
    r[0] = static_cast<char>(name.size());
    r.replace(1, name.size(), name);
    r[149] = static_cast<char>(n);  // the first hole's yards
    return r;
  };
  std::string gone = course(2);
  for (size_t offset : {0, 51, 82, 108, 119, 132, 145, 233}) {
    gone[offset] = 1;
    gone[offset + 1] = ' ';
  }
  dir.write("COURSE.DAT", course(1) + gone + course(3));
  ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path(), "xterm-256color", {drive('A', diskA, kDiskette)}));
  ASSERT_TRUE(reachMainMenu(term)) << term.dump();
  term.down();
  term.enter();
  ASSERT_TRUE(waitText(7, 5, "Golf Course Directory")) << term.dump();

  term.functionKey(6);
  ASSERT_TRUE(waitText(11, 12, " Do you want to dump deleted records? (Y/N) ")) << term.dump();
  term.type("y");
  ASSERT_TRUE(waitText(11, 14, " Press any key...")) << term.dump();
  EXPECT_TRUE(term.hasText(11, 13, " Number of records deleted =    1"));
  EXPECT_TRUE(term.hasText(15, 12, "Reading record      3"));
  term.type(" ");
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(7, 7, "Number of records =    2"); })) << term.dump();
  EXPECT_TRUE(term.hasText(7, 8, "Database size =      498 bytes"));
  const std::string shrunk = course(1) + course(3);
  EXPECT_EQ(shrunk, dir.read("COURSE.DAT"));
  EXPECT_FALSE(dir.exists("CRATCH.DAT"));

  startBackup("a");
  term.type(" ");
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(11, 9, " Insert disk"); })) << term.dump();
  ASSERT_TRUE(term.waitQuiet(100, 2000));
  EXPECT_EQ(shrunk, diskA.read("COURSE.DAT"));

  dir.write("COURSE.DAT", course(9));
  term.functionKey(7);
  ASSERT_TRUE(waitText(11, 6, " Copy <F>rom floppy, or <T>o floppy? ")) << term.dump();
  term.type("fny");
  ASSERT_TRUE(waitText(11, 11, " Disk to copy from? (A or B) ")) << term.dump();
  term.type("a ");
  ASSERT_TRUE(waitText(11, 6, " Insert next diskette and press any, key or ESC")) << term.dump();
  term.esc();
  ASSERT_TRUE(waitText(11, 9, " Do you want to sort the new file? (Y/N) ")) << term.dump();
  term.type("n");
  ASSERT_TRUE(term.waitFor([&] { return term.hasText(7, 7, "Number of records =    2"); })) << term.dump();
  EXPECT_EQ(shrunk, dir.read("COURSE.DAT"));
}

TEST_F(FloppyTest, ADisketteWithAThousandBytesLeftIsFull) {
  dir.write("OVERVIEW.DAT", overviewRecords(1, 2));
  // A: one record leaves exactly 1000 bytes; B: one record leaves 1001.
  startOverview({drive('A', diskA, std::to_string(kOverviewSize + 1000)),
                 drive('B', diskB, std::to_string(kOverviewSize + 1001))});
  startBackup("a");
  term.type(" ");
  ASSERT_TRUE(waitText(11, 9, " Diskette full!")) << term.dump();
  EXPECT_TRUE(term.hasText(12, 8, "Copying Record    1"));
  EXPECT_EQ(overviewRecords(1, 1), diskA.read("OVERVIEW.DAT"));
  term.esc();
  ASSERT_TRUE(windowClosedWith(2)) << term.dump();

  startBackup("b");
  term.type(" ");
  ASSERT_TRUE(waitText(11, 9, " Diskette full!")) << term.dump();
  EXPECT_TRUE(term.hasText(12, 8, "Copying Record    2"));
  EXPECT_EQ(overviewRecords(1, 2), diskB.read("OVERVIEW.DAT")) << "the first record left 1001 bytes";
  term.esc();
  ASSERT_TRUE(windowClosedWith(2)) << term.dump();
}

TEST_F(FloppyTest, AnUnmappedDriveIsNotReadyAndHoldsNoFiles) {
  dir.write("OVERVIEW.DAT", overviewRecords(1, 3));
  startOverview({drive('A', diskA, kDiskette)});
  // Restore from B and from Q, neither of them mapped: the file is looked
  // for again after every key until Esc.
  for (const char* letter : {"b", "q"}) {
    startRestore('a');
    term.type(letter);
    ASSERT_TRUE(waitText(11, 12, " to abort...")) << term.dump();
    const int bells = term.bells();
    term.type(" ");
    const std::string upper(1, static_cast<char>(letter[0] - 'a' + 'A'));
    ASSERT_TRUE(waitText(11, 14, " File not found on " + upper + ":")) << term.dump();
    EXPECT_TRUE(term.hasText(11, 15, " Insert new disk or press ESC to abort."));
    EXPECT_EQ(bells + 1, term.bells());
    term.type("x");
    ASSERT_TRUE(waitText(11, 17, " File not found on " + upper + ":")) << term.dump();
    term.esc();
    ASSERT_TRUE(waitText(11, 19, " Do you want to sort the new file? (Y/N) ")) << term.dump();
    term.type("n");
    ASSERT_TRUE(windowClosedWith(3)) << term.dump();
  }

  startBackup("b");
  term.type(" ");
  ASSERT_TRUE(reportShown("Drive not ready", 152)) << term.dump();
  term.enter();
  ASSERT_TRUE(windowClosedWith(3)) << "the module afresh:\n" << term.dump();
  EXPECT_EQ(overviewRecords(1, 3), dir.read("OVERVIEW.DAT"));
}

TEST_F(FloppyTest, AFolderThatCannotBeWrittenIsWriteProtected) {
  dir.write("OVERVIEW.DAT", overviewRecords(1, 3));
  ::chmod(diskA.path().c_str(), 0555);
  startOverview({drive('A', diskA, kDiskette)});
  startBackup("a");
  term.type(" ");
  ASSERT_TRUE(reportShown("Disk is write protected", 150)) << term.dump();
  term.enter();
  ASSERT_TRUE(windowClosedWith(3)) << term.dump();
  EXPECT_FALSE(diskA.exists("OVERVIEW.DAT"));
  ::chmod(diskA.path().c_str(), 0755);
}

TEST_F(FloppyTest, ADriveMappedOntoTheDataFolderLeavesTheDatabaseAlone) {
  const std::string database = overviewRecords(1, 3);
  dir.write("OVERVIEW.DAT", database);
  startOverview({std::string("PARVELLA_DRIVE_A=") + dir.path()});
  // The backup would empty the database it is about to copy.
  startBackup("a");
  term.type(" ");
  ASSERT_TRUE(reportShown("File access denied", 5)) << term.dump();
  EXPECT_EQ(database, dir.read("OVERVIEW.DAT"));
  term.enter();
  ASSERT_TRUE(windowClosedWith(3)) << term.dump();

  // Adding from it would read what it appends without end: not a diskette.
  startRestore('a');
  term.type("a");
  ASSERT_TRUE(waitText(11, 12, " to abort...")) << term.dump();
  term.type(" ");
  ASSERT_TRUE(waitText(11, 14, " File not found on A:")) << term.dump();
  term.esc();
  ASSERT_TRUE(waitText(11, 17, " Do you want to sort the new file? (Y/N) ")) << term.dump();
  term.type("n");
  ASSERT_TRUE(windowClosedWith(3)) << term.dump();
  EXPECT_EQ(database, dir.read("OVERVIEW.DAT"));
}

// Two backups onto drive A: the first with the drive's work name
// OVERVIEW.$$$ held by a link to a file elsewhere, which stays as it was;
// the second onto a diskette file that the user keeps as a link into
// another folder, which stays a link to the file now holding the copy.
TEST_F(FloppyTest, BackupThroughLinksOnTheDiskette) {
  TempFolder elsewhere;
  dir.write("OVERVIEW.DAT", overviewRecords(1, 3));
  elsewhere.write("VICTIM", "precious");
  fs::create_symlink(elsewhere.path() + "/VICTIM", diskA.path() + "/OVERVIEW.$$$");
  startOverview({drive('A', diskA, kDiskette)});
  startBackup("a");
  term.type(" ");
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(11, 9, " Insert disk"); })) << term.dump();
  ASSERT_TRUE(term.waitQuiet(100, 2000));
  EXPECT_EQ(overviewRecords(1, 3), diskA.read("OVERVIEW.DAT"));
  EXPECT_FALSE(fs::is_symlink(diskA.path() + "/OVERVIEW.DAT"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(diskA.path() + "/OVERVIEW.$$$")));
  EXPECT_EQ("precious", elsewhere.read("VICTIM"));

  fs::rename(diskA.path() + "/OVERVIEW.DAT", elsewhere.path() + "/BACKUP.DAT");
  fs::create_symlink(elsewhere.path() + "/BACKUP.DAT", diskA.path() + "/OVERVIEW.DAT");
  dir.write("OVERVIEW.DAT", overviewRecords(4, 5));
  startBackup("a");
  term.type(" ");
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(11, 9, " Insert disk"); })) << term.dump();
  ASSERT_TRUE(term.waitQuiet(100, 2000));
  // A diskette's file that is a link is replaced, never written through:
  // the link may lead to any file the user can write.
  EXPECT_FALSE(fs::is_symlink(diskA.path() + "/OVERVIEW.DAT")) << "the link itself replaced";
  EXPECT_EQ(overviewRecords(4, 5), diskA.read("OVERVIEW.DAT"));
  EXPECT_EQ(overviewRecords(1, 3), elsewhere.read("BACKUP.DAT")) << "the file the link led to untouched";
  EXPECT_EQ(2, std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()))
      << "VICTIM and BACKUP.DAT, no work file";
  EXPECT_EQ(1, std::distance(fs::directory_iterator(diskA.path()), fs::directory_iterator()));
}

}  // namespace
}  // namespace e2e
