// Shrink in both course modules: the records kept and their order, the
// window's texts and counts, the answer N, and failing disks that leave the
// database as it was.
#include <cerrno>
#include <filesystem>

#include "coursedb_fixture.h"
#include "maintenance/shrink.h"
#include "platform/core/run_time_error.h"

namespace {

const DatabaseProfile* const kProfiles[] = {&overviewProfile(), &directoryProfile()};

// A record of the profile's size named after its number, with a number
// field and a byte behind every text that are not zero.
std::string namedRecord(const DatabaseProfile& p, int n) {
  std::string r(static_cast<size_t>(p.recordSize), '\0');
  const std::string name = "Course " + std::to_string(n);
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  r[static_cast<size_t>(p.recordSize) - 1] = static_cast<char>(n);
  r[125] = static_cast<char>(n);  // par in the overview, a hole's yards in the directory
  return r;
}

// The record as Delete leaves it: every text " ", the numbers kept here to
// show that only the texts count.
std::string deleted(const DatabaseProfile& p, std::string r) {
  for (int offset : p.deletionTexts) {
    r[static_cast<size_t>(offset)] = 1;
    r[static_cast<size_t>(offset) + 1] = ' ';
  }
  return r;
}

// Passes every call on, and notes any moment at which the database file
// is not there.
class WatchingFileSystem : public platform::FileSystemWrapper {
 public:
  WatchingFileSystem(platform::FileSystem& inner, std::string watched)
      : FileSystemWrapper(inner), watched_(std::move(watched)) {}
  bool everMissing = false;
  void look() { everMissing = everMissing || !std::filesystem::exists(watched_); }
  int remove(const std::string& name) override {
    int err = FileSystemWrapper::remove(name);
    look();
    return err;
  }
  int rename(const std::string& from, const std::string& to) override {
    int err = FileSystemWrapper::rename(from, to);
    look();
    return err;
  }
  int replace(const std::string& from, const std::string& to) override {
    int err = FileSystemWrapper::replace(from, to);
    look();
    return err;
  }
  int close(int handle) override {
    int err = FileSystemWrapper::close(handle);
    look();
    return err;
  }

 private:
  std::string watched_;
};

class ShrinkTest : public CourseDbTest {
 protected:
  // The database of these records, the module started on it.
  void start(const DatabaseProfile& p, const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    writeBytes(p.fileName, bytes);
    startModule(p);
  }
  // Shrink answered Y; the window as it stands at " Press any key..." goes
  // into `window` (its four interior rows), the status lines of that
  // moment into `status`.
  void shrinkAnsweredYes() {
    m.key('y');
    m.pause([this] {
      window.clear();
      for (int row = 11; row <= 14; ++row) window.push_back(at(11, row, 59));
      status = {at(7, 7, 24), at(7, 8, 30)};
      statusAttr = attr(7, 7);
    });
    m.key(' ');
    EXPECT_TRUE(runUntilIdle(shrinkDatabase));
  }
  static std::string line(const std::string& text) { return text + std::string(59 - text.size(), ' '); }
  std::vector<std::string> window, status;
  uint8_t statusAttr = 0;
};

TEST_F(ShrinkTest, DeletedRecordsAreDroppedAndTheRestKeepTheirOrder) {
  for (const DatabaseProfile* p : kProfiles) {
    SCOPED_TRACE(p->fileName);
    const std::string r1 = namedRecord(*p, 1), r3 = namedRecord(*p, 3), r5 = namedRecord(*p, 5);
    start(*p, {r1, deleted(*p, namedRecord(*p, 2)), r3, deleted(*p, namedRecord(*p, 4)), r5});
    WatchingFileSystem watching(fs, p->fileName);
    {
      platform::ScopedServices use({.files = &watching});
      shrinkAnsweredYes();
    }

    EXPECT_EQ(r1 + r3 + r5, fileBytes(p->fileName));
    EXPECT_FALSE(std::filesystem::exists(p->scratchFile)) << "it has become the database";
    EXPECT_FALSE(watching.everMissing) << "the database file was never gone";
    const std::vector<std::string> expected = {line(" Do you want to dump deleted records? (Y/N) Y"),
                                               line("    Reading record      5"),
                                               line(" Number of records deleted =    2"), line(" Press any key...")};
    EXPECT_EQ(expected, window);
    const std::vector<std::string> newStatus = {
        "Number of records =    3",
        std::string("Database size =  ") + (p->recordSize == 393 ? "   1179" : "    747") + " bytes"};
    EXPECT_EQ(newStatus, status);
    EXPECT_EQ(0x70, statusAttr) << "black on light grey, the title panel's colours";
    EXPECT_EQ(2, windowStack().windowDepth) << "the shrink window is closed";
    EXPECT_EQ(0, filePosition()) << "the new database is open at its first record";
    readRecord();
    EXPECT_EQ("Course 1", currentKey());
    closeDatabaseFile();
  }
}

TEST_F(ShrinkTest, TheCountReachesTheScreenWhileTheRecordsAreRead) {
  const DatabaseProfile& p = overviewProfile();
  std::vector<std::string> records;
  for (int n = 1; n <= 500; ++n) records.push_back(namedRecord(p, n));
  start(p, records);
  std::vector<std::string> counts;  // the count as the display got it
  m.onPresent = [&counts](const platform::VideoPage& page) {
    std::string count;
    for (int column = 30; column < 35; ++column) count += static_cast<char>(page.charAt(column, 12));
    counts.push_back(count);
  };
  // Reading a record takes a millisecond: the 500 take half a second.
  databaseState().file->setReadAhead(false);
  fs.onRead = [this] { m.sleep(1); };
  shrinkAnsweredYes();
  m.onPresent = nullptr;
  fs.onRead = nullptr;
  ASSERT_GE(counts.size(), 3u);
  EXPECT_EQ("    1", counts[1]) << "shown as the first record is read";
  int shownDuringTheRead = 0;
  for (const std::string& c : counts) shownDuringTheRead += c != "    1" && c != "  500" && c != "     ";
  EXPECT_GE(shownDuringTheRead, 3) << "the count moves on the screen";
  EXPECT_LE(shownDuringTheRead, 10) << "at a bounded rate, not once per record";
  closeDatabaseFile();
}

TEST_F(ShrinkTest, OnlyRecordsWhoseTextsAreAllOneBlankAreDeleted) {
  for (const DatabaseProfile* p : kProfiles) {
    SCOPED_TRACE(p->fileName);
    const std::string empty(static_cast<size_t>(p->recordSize), '\0');  // as Add starts a record
    std::string twoBlanks = deleted(*p, namedRecord(*p, 2));
    twoBlanks[0] = 2;
    twoBlanks[2] = ' ';
    std::string oneEmpty = deleted(*p, namedRecord(*p, 3));
    oneEmpty[static_cast<size_t>(p->deletionTexts.back())] = 0;
    std::string dropped(static_cast<size_t>(p->recordSize), '\x07');
    dropped = deleted(*p, dropped);  // every number and every spare byte not zero
    start(*p, {empty, twoBlanks, dropped, oneEmpty});
    shrinkAnsweredYes();
    EXPECT_EQ(empty + twoBlanks + oneEmpty, fileBytes(p->fileName));
    EXPECT_EQ(line(" Number of records deleted =    1"), window[2]);
    closeDatabaseFile();
  }
}

TEST_F(ShrinkTest, AnEmptyDatabaseIsStillReplacedAndReportsNone) {
  // A scratch file of an earlier run is emptied first.
  writeBytes("SCATCH.DAT", namedRecord(overviewProfile(), 9));
  start(overviewProfile(), {});
  shrinkAnsweredYes();
  EXPECT_TRUE(std::filesystem::exists("OVERVIEW.DAT"));
  EXPECT_EQ("", fileBytes("OVERVIEW.DAT"));
  EXPECT_FALSE(std::filesystem::exists("SCATCH.DAT"));
  EXPECT_EQ(line("    Reading record"), window[1]) << "no record read, no number";
  EXPECT_EQ(line(" Number of records deleted =    0"), window[2]);
  EXPECT_EQ("Number of records =    0", status[0]);
  closeDatabaseFile();
}

TEST_F(ShrinkTest, AnswerNChangesNothing) {
  const DatabaseProfile& p = directoryProfile();
  const std::string bytes = deleted(p, namedRecord(p, 1)) + namedRecord(p, 2);
  writeBytes(p.fileName, bytes);
  startModule(p);
  const std::string screenBefore(reinterpret_cast<const char*>(m.page().bytes), platform::VideoPage::kSize);
  m.key('x');  // rings the bell and is asked again
  m.pause([this] {
    EXPECT_EQ(" Do you want to dump deleted records? (Y/N) ", at(11, 12, 44));
    EXPECT_EQ(1, m.bells());
  });
  m.key('n');
  EXPECT_TRUE(runUntilIdle(shrinkDatabase));
  EXPECT_EQ(bytes, fileBytes(p.fileName));
  EXPECT_FALSE(std::filesystem::exists(p.scratchFile));
  EXPECT_EQ(screenBefore, std::string(reinterpret_cast<const char*>(m.page().bytes), platform::VideoPage::kSize));
  closeDatabaseFile();
}

// A failing disk ends the shrink with its run-time error; the database
// keeps every record it had.
TEST_F(ShrinkTest, AFailureLeavesTheDatabaseAsItWas) {
  struct Case {
    const char* what;
    const char* call;
    int err, code;
  } cases[] = {
      {"disk full while the scratch file is written", "write", ENOSPC, 101},
      {"the scratch file cannot be created", "open", EROFS, 150},
      {"the scratch file cannot reach the disk", "sync", EIO, 101},
      {"the replace step fails", "replace", EIO, 101},
  };
  const DatabaseProfile& p = overviewProfile();
  const std::string bytes = namedRecord(p, 1) + deleted(p, namedRecord(p, 2)) + namedRecord(p, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(p.scratchFile);
    start(p, {bytes});
    platform::FaultInjectingFileSystem faulty(fs);
    faulty.failCall(1, c.err, c.call);
    int code = 0;
    {
      platform::ScopedServices use({.files = &faulty});
      m.key('y');
      try {
        shrinkDatabase();
      } catch (const platform::RunTimeError& e) {
        code = e.code;
      }
    }
    EXPECT_EQ(c.code, code);
    EXPECT_EQ(bytes, fileBytes(p.fileName));
    EXPECT_FALSE(std::filesystem::exists(p.scratchFile)) << "no scratch file, empty or whole, is left";
    databaseState() = DatabaseModuleState{};
    initWindowStack();
  }
}

}  // namespace
