// Backup and restore on the headless machine, the drives a table of
// folders: the diskettes' records, Esc and N at each question, and the
// errors of the disks during a copy.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "coursedb_fixture.h"
#include "maintenance/floppy.h"
#include "maintenance/shrink.h"
#include "platform/core/run_time_error.h"
#include "platform/files/drives.h"
#include "platform/files/file_system.h"

namespace {

namespace fs = std::filesystem;
using dbkeys::kEsc;

// A small diskette in the folder: a file system of `capacity` bytes whose
// free space is the capacity less the bytes of the files in the folder, as
// they are written, and where a write that goes past it writes what fits
// and fails with ENOSPC.
class SmallDiskette : public platform::FileSystemWrapper {
 public:
  SmallDiskette(platform::FileSystem& inner, std::string folder, int64_t capacity)
      : FileSystemWrapper(inner), folder_(std::move(folder)), capacity_(capacity) {}

  int open(const std::string& name, Mode mode, int& handle) override {
    const int err = target().open(name, mode, handle);
    if (err == 0) onDiskette_[handle] = name.rfind(folder_ + "/", 0) == 0;
    return err;
  }
  int close(int handle) override {
    onDiskette_.erase(handle);
    return target().close(handle);
  }
  int write(int handle, const void* buffer, size_t n) override {
    const int64_t free = freeBytes();
    if (!onDiskette_[handle] || static_cast<int64_t>(n) <= free) return target().write(handle, buffer, n);
    if (free > 0) target().write(handle, buffer, static_cast<size_t>(free));
    return ENOSPC;
  }
  int freeSpace(const std::string& folder, uint64_t& bytes) override {
    if (folder != folder_) return target().freeSpace(folder, bytes);
    bytes = static_cast<uint64_t>(freeBytes());
    return 0;
  }

 private:
  int64_t freeBytes() const {
    int64_t used = 0;
    for (const auto& e : fs::directory_iterator(folder_))
      if (e.is_regular_file()) used += static_cast<int64_t>(e.file_size());
    return std::max<int64_t>(0, capacity_ - used);
  }
  std::string folder_;
  int64_t capacity_;
  std::map<int, bool> onDiskette_;
};

// n records of the profile's size, record i named "Course i".
std::string records(const DatabaseProfile& p, int first, int last) {
  std::string bytes;
  for (int n = first; n <= last; ++n) {
    std::string r(static_cast<size_t>(p.recordSize), static_cast<char>(n));
    const std::string name = "Course " + std::to_string(n);
    r[0] = static_cast<char>(name.size());
    r.replace(1, name.size(), name);
    bytes += r;
  }
  return bytes;
}

class FloppyTest : public CourseDbTest {
 protected:
  void SetUp() override {
    CourseDbTest::SetUp();
    fs::create_directory("diskA");
    services_ = platform::replaceServices({.drives = &drives});
  }
  void TearDown() override {
    platform::restoreServices(services_);
    CourseDbTest::TearDown();
  }
  void mapA(std::optional<uint64_t> capacity) {
    platform::DriveMapping a;
    a.folder = "diskA";
    a.capacity = capacity;
    drives.map('A', a);
  }
  void start(const DatabaseProfile& p, const std::string& bytes) {
    writeBytes(p.fileName, bytes);
    startModule(p);
  }
  std::string onA(const DatabaseProfile& p) const { return fileBytes("diskA/" + p.fileName); }
  // The run-time error code that ends floppyTransfer, 0 for none.
  int errorOfTransfer() {
    try {
      floppyTransfer();
    } catch (const platform::RunTimeError& e) {
      return e.code;
    }
    return 0;
  }

  platform::DriveTable drives;
  platform::Services services_;
};

TEST_F(FloppyTest, BackedUpOverTwoDiskettesAndRestoredAnew) {
  for (const DatabaseProfile* p : {&overviewProfile(), &directoryProfile()}) {
    SCOPED_TRACE(p->fileName);
    const std::string database = records(*p, 1, 5);
    start(*p, database);
    // Three records leave 1000 bytes free: full.
    mapA(static_cast<uint64_t>(p->recordSize) * 3 + 1000);
    std::string first;
    m.keys("ta ");
    m.pause([&] {
      EXPECT_EQ(" Diskette full!", at(11, 9, 15));
      EXPECT_EQ("Copying Record    3", at(12, 8, 19));
      first = onA(*p);
      fs::remove("diskA/" + p->fileName);
    });
    m.key(' ');
    EXPECT_TRUE(runUntilIdle(floppyTransfer));
    EXPECT_EQ(records(*p, 1, 3), first);
    const std::string second = onA(*p);
    EXPECT_EQ(records(*p, 4, 5), second);
    EXPECT_EQ(2, windowStack().windowDepth);

    writeBytes("diskA/" + p->fileName, first);
    m.keys("fny");
    m.pause([&] { EXPECT_EQ(" Disk to copy from? (A or B) ", at(11, 11, 29)); });
    m.keys("a ");
    m.pause([&] {
      EXPECT_EQ(" Insert next diskette and press any, key or ESC", at(11, 6, 47));
      EXPECT_EQ(database, fileBytes(p->fileName)) << "the database untouched until the last diskette";
      writeBytes("diskA/" + p->fileName, second);
    });
    m.key(' ');
    m.key(kEsc);
    m.key('n');
    EXPECT_TRUE(runUntilIdle(floppyTransfer));
    EXPECT_EQ(database, fileBytes(p->fileName));
    EXPECT_EQ(5, filePosition()) << "left at the end, not sorted";
    platform::RecordFile other(p->recordSize);
    other.assign(p->fileName);
    other.reset();
    EXPECT_THROW(other.lock(), platform::RunTimeError) << "the database made anew is held as before";
    other.close();
    closeDatabaseFile();
    fs::remove_all("diskA");
    fs::create_directory("diskA");
  }
}

// A diskette's file that is a link to a file elsewhere, as anyone who can
// write the diskette may plant it: the backup puts a plain file in the
// link's place on the drive and leaves the file elsewhere as it was, on a
// drive of a known capacity and on one whose free space is asked.
TEST_F(FloppyTest, ABackupReplacesALinkOnTheDisketteAndNotWhatItLeadsTo) {
  const std::string elsewhere = (fs::current_path() / "elsewhere").string();
  fs::create_directory(elsewhere);
  for (const std::optional<uint64_t> capacity : {std::optional<uint64_t>(1457664), std::optional<uint64_t>()}) {
    SCOPED_TRACE(capacity ? "a known capacity" : "the file system's free space");
    const std::string victim = elsewhere + "/PRECIOUS";
    writeBytes(victim, "the user's own file");
    fs::create_symlink(victim, "diskA/OVERVIEW.DAT");
    mapA(capacity);
    const std::string database = records(overviewProfile(), 1, 3);
    start(overviewProfile(), database);
    m.keys("ta ");
    EXPECT_TRUE(runUntilIdle(floppyTransfer));
    EXPECT_EQ("the user's own file", fileBytes(victim));
    EXPECT_FALSE(fs::is_symlink("diskA/OVERVIEW.DAT")) << "the link itself replaced";
    EXPECT_TRUE(fs::is_regular_file("diskA/OVERVIEW.DAT"));
    EXPECT_EQ(database, onA(overviewProfile()));
    EXPECT_EQ(std::vector<std::string>{"PRECIOUS"}, [&] {
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(elsewhere)) names.push_back(e.path().filename().string());
      return names;
    }()) << "no work file beside the link's target";
    closeDatabaseFile();
    fs::remove_all("diskA");
    fs::create_directory("diskA");
  }
}

TEST_F(FloppyTest, EscAtTheInsertPromptWritesNothingAndAnEmptyDatabaseGivesAnEmptyFile) {
  mapA(1457664);
  start(overviewProfile(), "");
  m.keys("ta");
  m.key(kEsc);
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_FALSE(fs::exists("diskA/OVERVIEW.DAT"));
  EXPECT_EQ(2, windowStack().windowDepth);

  m.keys("tb");  // B is not mapped, but nothing is written yet
  m.key(kEsc);
  EXPECT_TRUE(runUntilIdle(floppyTransfer));

  m.keys("ta ");
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_TRUE(fs::exists("diskA/OVERVIEW.DAT"));
  EXPECT_EQ("", onA(overviewProfile()));
  EXPECT_EQ(2, windowStack().windowDepth);
  closeDatabaseFile();
}

// Keys outside a choice are passed over without a sound and without an
// echo, Esc included; only the letter chosen shows.
TEST_F(FloppyTest, WrongKeysAtTheChoicesAreIgnoredSilently) {
  mapA(1457664);
  const DatabaseProfile& p = overviewProfile();
  start(p, records(p, 1, 2));
  m.keys("x1");
  m.key(kEsc);
  m.keys("t?");
  m.key(kEsc);
  m.keys("q");
  m.extended(59);  // F1
  m.keys("a");
  m.pause([&] {
    EXPECT_EQ(" Copy <F>rom floppy, or <T>o floppy? " + std::string(22, ' '), at(11, 6, 59));
    EXPECT_EQ(" Destination drive for data? (A or B) A:" + std::string(19, ' '), at(11, 8, 59));
  });
  m.key(kEsc);
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_FALSE(fs::exists("diskA/OVERVIEW.DAT"));

  m.keys("fx");
  m.key(kEsc);
  m.keys("a");
  m.pause([&] { EXPECT_EQ(" start with a   <N>ew database? (A/N) Add" + std::string(18, ' '), at(11, 7, 59)); });
  m.keys("b ");
  m.key(kEsc);
  m.keys("n");
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_EQ(1, m.bells()) << "only the bell of the diskette not found";
  EXPECT_EQ(records(p, 1, 2), fileBytes(p.fileName));
  closeDatabaseFile();
}

TEST_F(FloppyTest, TheReplaceWarningAndEscLeaveTheDatabaseAsTheyFindIt) {
  mapA(1457664);
  const DatabaseProfile& p = directoryProfile();
  const std::string database = records(p, 1, 10);
  start(p, database);
  // N to the warning: nothing changed.
  m.keys("fn");
  m.pause([&] { EXPECT_EQ("WARNING! This will erase the database. Are you sure? (Y/N) ", at(11, 9, 59)); });
  m.keys("xn");
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_EQ(2, m.bells()) << "one before the warning, one for the wrong key";
  EXPECT_EQ(database, fileBytes(p.fileName));

  // Added from a diskette of 3 records: they follow the 10.
  writeBytes("diskA/COURSE.DAT", records(p, 11, 13));
  m.keys("faa ");
  m.key(kEsc);
  m.key('n');
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_EQ(records(p, 1, 13), fileBytes(p.fileName));

  // Y, then Esc at the first prompt and at the not-found prompt: empty.
  fs::remove("diskA/COURSE.DAT");
  m.keys("fnya");
  m.key(kEsc);
  m.pause([&] { EXPECT_EQ(" File not found on A:", at(11, 17, 21)); });
  m.key(kEsc);
  m.key('n');
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_EQ("", fileBytes(p.fileName));
  EXPECT_EQ(2, windowStack().windowDepth);
  closeDatabaseFile();
}

TEST_F(FloppyTest, DiskErrorsDuringACopyAreRunTimeErrors) {
  mapA(1457664);
  const DatabaseProfile& p = overviewProfile();
  const std::string database = records(p, 1, 4);
  struct Case {
    const char* what;
    const char* keys;
    const char* call;
    int err, code;
  } cases[] = {
      {"the hard disk full during a restore", "faa ", "write", ENOSPC, 101},
      {"a diskette that cannot be read", "fnya ", "read", EIO, 100},  // New: the diskette's read is the first
      {"a diskette that cannot be written", "ta ", "write", EIO, 101},
      {"a drive that names no folder", "tb ", "", 0, 152},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes("diskA/OVERVIEW.DAT", records(p, 5, 6));
    start(p, database);
    platform::FaultInjectingFileSystem faulty(fs);
    faulty.failCall(c.err ? 1 : 0, c.err, c.call);
    platform::ScopedServices use({.files = &faulty});
    m.keys(c.keys);
    EXPECT_EQ(c.code, errorOfTransfer());
    EXPECT_EQ(database, fileBytes(p.fileName).substr(0, database.size()));
    databaseState() = DatabaseModuleState{};
    initWindowStack();
  }
}

// A second backup onto a small diskette that holds the first: the old file
// counts as free for the split rule, and where the disk itself cannot hold
// the new copy beside it, the old file is emptied first. The diskettes come
// out as they did the first time: the same records, full at the same record.
TEST_F(FloppyTest, SecondBackupOntoASmallDisketteHoldingTheFirst) {
  const DatabaseProfile& p = overviewProfile();
  mapA(std::nullopt);  // the file system's free space
  struct Case {
    int64_t capacity;
    int records;
    int full;  // the record after which the diskette is full, 0 for none
  } const cases[] = {
      {64 * 1024, 100, 0},
      {64 * 1024, 200, 165},      // 65,536 - 165 x 393 = 691 bytes free, 1,084 after 164
      {1024 * 1024, 3000, 2666},  // 838 bytes free, 1,231 after 2665
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    fs::remove_all("diskA");
    fs::create_directory("diskA");
    start(p, records(p, 1, c.records));
    SmallDiskette diskette(fs, "diskA", c.capacity);
    platform::ScopedServices use({.files = &diskette});
    for (int backup = 1; backup <= 2; ++backup) {
      SCOPED_TRACE(backup);
      m.keys("ta ");
      if (c.full) {
        m.pause([&] {
          EXPECT_EQ(" Diskette full!", at(11, 9, 15));
          EXPECT_EQ("Copying Record " + std::string(c.full < 1000 ? " " : "") + std::to_string(c.full), at(12, 8, 19));
          EXPECT_EQ(records(p, 1, c.full), onA(p));
        });
        m.key(kEsc);
      }
      EXPECT_EQ(0, errorOfTransfer());
      EXPECT_EQ(records(p, 1, c.full ? c.full : c.records), onA(p));
      EXPECT_FALSE(fs::exists("diskA/OVERVIEW.$$$"));
      initWindowStack();
      drawDatabaseFrame();
    }
    closeDatabaseFile();
  }
}

// A database of several megabytes goes in batches while the diskette
// surely has room and record by record near its end: the diskette is full
// at the record the rule gives, whether its free space is counted down from
// a capacity or asked of the file system, and the restore gives back every
// record.
TEST_F(FloppyTest, ALargeDatabaseFillsTheDisketteAtTheSameRecord) {
  const DatabaseProfile& p = overviewProfile();
  constexpr int64_t kCapacity = 4 * 1024 * 1024;
  constexpr int kRecords = 12000, kFull = 10670;  // 994 bytes free after 10670, 1,387 after 10669
  const std::string database = records(p, 1, kRecords);
  for (const bool counted : {true, false}) {
    SCOPED_TRACE(counted ? "a drive with a capacity" : "the file system's free space");
    fs::remove_all("diskA");
    fs::create_directory("diskA");
    mapA(counted ? std::optional<uint64_t>(kCapacity) : std::nullopt);
    start(p, database);
    SmallDiskette diskette(fs, "diskA", counted ? INT64_MAX / 4 : kCapacity);
    platform::ScopedServices use({.files = &diskette});
    std::string first;
    m.keys("ta ");
    m.pause([&] {
      EXPECT_EQ(" Diskette full!", at(11, 9, 15));
      EXPECT_EQ("Copying Record " + std::to_string(kFull), at(12, 8, 20));
      first = onA(p);
      fs::remove("diskA/" + p.fileName);
    });
    m.key(' ');
    EXPECT_EQ(0, errorOfTransfer());
    EXPECT_EQ(records(p, 1, kFull), first);
    const std::string second = onA(p);
    EXPECT_EQ(records(p, kFull + 1, kRecords), second);

    writeBytes("diskA/" + p.fileName, first);
    m.keys("fnya ");
    m.pause([&] { writeBytes("diskA/" + p.fileName, second); });
    m.key(' ');
    m.key(kEsc);
    m.key('n');
    EXPECT_EQ(0, errorOfTransfer());
    EXPECT_EQ(database, fileBytes(p.fileName));
    closeDatabaseFile();
    initWindowStack();
  }
}

// Memory that runs out in the middle of a shrink, a restore or a backup
// (here once its work file is made) ends the task with
// std::bad_alloc, not a run-time error: the database and the diskette stay
// as they were, and no work file is left, where only a run-time error
// removed one before.
TEST_F(FloppyTest, RunningOutOfMemoryLeavesNoWorkFile) {
  // Memory runs out just after a work file is made.
  class NoMemoryForWorkFiles : public platform::FileSystemWrapper {
   public:
    using FileSystemWrapper::FileSystemWrapper;
    int open(const std::string& name, Mode mode, int& handle) override {
      const int err = FileSystemWrapper::open(name, mode, handle);
      if (err != 0 || mode != Mode::Create) return err;
      FileSystemWrapper::close(handle);
      throw std::bad_alloc();
    }
  };
  mapA(1457664);
  const DatabaseProfile& p = overviewProfile();
  const std::string database = records(p, 1, 4) + records(p, 1, 1);
  const std::string diskette = records(p, 5, 6);
  struct Case {
    const char* what;
    void (*task)();
    const char* keys;
  } cases[] = {
      {"shrink", shrinkDatabase, "y"},
      {"restore added", floppyTransfer, "faa "},
      {"restore anew", floppyTransfer, "fnya "},
      {"backup", floppyTransfer, "ta "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes("diskA/OVERVIEW.DAT", diskette);
    start(p, database);
    NoMemoryForWorkFiles files(fs);
    {
      platform::ScopedServices use({.files = &files});
      m.keys(c.keys);
      EXPECT_THROW(c.task(), std::bad_alloc);
    }
    EXPECT_EQ(database, fileBytes(p.fileName));
    EXPECT_EQ(diskette, fileBytes("diskA/OVERVIEW.DAT"));
    EXPECT_FALSE(fs::exists(p.scratchFile));
    EXPECT_FALSE(fs::exists("diskA/OVERVIEW.$$$"));
    databaseState() = DatabaseModuleState{};
    initWindowStack();
  }
}

}  // namespace

// With no folder named for A, a backup goes to the first removable medium
// mounted for the user, and a restore comes back from it; with the medium
// taken out, the backup stops with "Drive not ready".
TEST_F(FloppyTest, ABackupFindsTheMountedStickWhenNoFolderIsNamed) {
  fs::create_directories("media/user/STICK");
  platform::Drives media({(fs::current_path() / "media/user").string()});
  platform::ScopedServices use({.drives = &media});
  const DatabaseProfile& p = overviewProfile();
  const std::string database = records(p, 1, 3);
  start(p, database);
  m.keys("ta ");
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_EQ(database, fileBytes("media/user/STICK/" + p.fileName));

  m.keys("fnya ");
  m.key(kEsc);
  m.keys("n");
  EXPECT_TRUE(runUntilIdle(floppyTransfer));
  EXPECT_EQ(database, fileBytes(p.fileName)) << "restored from the stick";

  fs::remove_all("media/user/STICK");
  m.keys("ta ");
  EXPECT_EQ(152, errorOfTransfer());
  closeDatabaseFile();
}
