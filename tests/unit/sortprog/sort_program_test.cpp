// The sort programs' flow on the headless machine: the screen line by line,
// the database written back in name order, and a database that is never
// left half-written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/machine/memory_budget.h"
#include "platform/screen/headless.h"
#include "sort_services.h"
#include "sortprog/sort_program.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kLine = "\xC4\xC4";

// A record of the given size that begins with the course name; the rest is
// filled from the seed, so records with equal names still differ.
std::string record(const std::string& name, int size, int seed = 0) {
  std::string r(static_cast<size_t>(size), '\0');
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  for (size_t k = 51; k < r.size(); ++k) r[k] = static_cast<char>((seed * 31 + static_cast<int>(k)) & 0xFF);
  return r;
}

std::string join(const std::vector<std::string>& records) {
  std::string all;
  for (const std::string& r : records) all += r;
  return all;
}

class SortProgramTest : public ::testing::Test {
 protected:
  static void put(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  static std::string get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The row's text with the trailing blanks dropped.
  std::string row(int r) const {
    std::string text = m.row(r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  int run(const SortProgram& program = kOverviewSort) {
    ScreenDisplay display;
    return sortProgramMain(program, display);
  }
  // The files in the folder, but for the ones named.
  static std::vector<std::string> filesBut(std::vector<std::string> expected) {
    std::vector<std::string> others;
    for (const auto& e : fs::directory_iterator("."))
      if (std::find(expected.begin(), expected.end(), e.path().filename().string()) == expected.end())
        others.push_back(e.path().filename().string());
    return others;
  }

  platform::HeadlessMachine m;
  testsupport::WorkingFolder work_{"parvella-sortprog"};
  fs::path dir_ = work_.path();
  SortServices services;
};

TEST_F(SortProgramTest, ScreenWithRecords) {
  put("OVERVIEW.DAT", join({record("Pine", 393), record("Elm", 393), record("Oak", 393)}));
  EXPECT_EQ(0, run());
  const std::vector<std::string> expected = {
      "Sorting...",
      "",
      "Opening data file",
      "",
      "Input routine " + kLine + " sending 3 records to sort:",
      "",
      "         3",
      "",
      "Done with input " + kLine + " sorting 3 records . . .",
      "Rewriting file . . .",
      "",
      "         2",
      "",
      "Done with sort.",
      "",
  };
  for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(expected[r], row(static_cast<int>(r + 1))) << "row " << r + 1;
  EXPECT_EQ(join({record("Elm", 393), record("Oak", 393), record("Pine", 393)}), get("OVERVIEW.DAT"));
  EXPECT_TRUE(filesBut({"OVERVIEW.DAT"}).empty());
}

TEST_F(SortProgramTest, EmptyDatabase) {
  put("OVERVIEW.DAT", "");
  EXPECT_EQ(0, run());
  EXPECT_EQ("Input routine " + kLine + " sending 0 records to sort:", row(5));
  EXPECT_EQ("", row(7));  // no counter
  EXPECT_EQ("Done with input " + kLine + " sorting 0 records . . .", row(8));
  EXPECT_EQ("Rewriting file . . .", row(9));
  EXPECT_EQ("Done with sort.", row(12));
  EXPECT_TRUE(fs::exists("OVERVIEW.DAT"));
  EXPECT_EQ(0u, fs::file_size("OVERVIEW.DAT"));
}

TEST_F(SortProgramTest, MissingDatabase) {
  EXPECT_EQ(0, run(kDirectorySort));
  EXPECT_EQ("Opening data file", row(3));
  EXPECT_EQ("  " + kLine + " Cannot find COURSE.DAT", row(4));
  EXPECT_EQ(std::vector<int>{220}, m.tones());
  EXPECT_EQ(200, m.totalSleptMs());
  EXPECT_TRUE(filesBut({}).empty());  // nothing created
}

TEST_F(SortProgramTest, NamesInCharacterOrderShorterFirst) {
  // " " is a deleted record's name.
  const std::vector<std::string> names = {"abc", "Abc", "ab", " ", "9 holes", "a", "Abc"};
  std::vector<std::string> records;
  for (size_t k = 0; k < names.size(); ++k) records.push_back(record(names[k], 249, static_cast<int>(k)));
  put("COURSE.DAT", join(records));
  put("OVERVIEW.DAT", "untouched");
  EXPECT_EQ(0, run(kDirectorySort));
  std::string sorted = get("COURSE.DAT");
  ASSERT_EQ(records.size() * 249, sorted.size());
  std::vector<std::string> got;
  for (size_t k = 0; k < names.size(); ++k)
    got.push_back(sorted.substr(k * 249 + 1, static_cast<unsigned char>(sorted[k * 249])));
  EXPECT_EQ((std::vector<std::string>{" ", "9 holes", "Abc", "Abc", "a", "ab", "abc"}), got);
  EXPECT_EQ("untouched", get("OVERVIEW.DAT"));
}

TEST_F(SortProgramTest, NameLengthByteBeyondTheCapacityComparesFiftyCharacters) {
  std::string a = record(std::string(50, 'x'), 393), b = a;
  b[0] = static_cast<char>(200);  // damaged: only 50 characters count
  EXPECT_FALSE(courseNameLess(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<const uint8_t*>(b.data())));
  EXPECT_FALSE(courseNameLess(reinterpret_cast<const uint8_t*>(b.data()), reinterpret_cast<const uint8_t*>(a.data())));
}

// The key never contradicts the comparison: a name before another has a
// key no greater, and equal names (after the capacity) have equal keys.
TEST(CourseNameKey, OrdersAsTheComparisonDoes) {
  std::vector<std::string> records;
  for (const std::string& name :
       {std::string(""), std::string(" "), std::string("a"), std::string("a\0", 2), std::string("a\0b", 3),
        std::string("ab"), std::string("abcdefgh"), std::string("abcdefgh "), std::string("abcdefghi"),
        std::string("abcdefgi"), std::string("\xFF"), std::string("Abc"), std::string(60, 'z')})
    records.push_back(record(name.substr(0, 50), 393));
  records.push_back(record(std::string(50, 'z'), 393));
  records.back()[0] = static_cast<char>(200);  // damaged: only 50 characters count
  for (const std::string& a : records) {
    for (const std::string& b : records) {
      const auto* pa = reinterpret_cast<const uint8_t*>(a.data());
      const auto* pb = reinterpret_cast<const uint8_t*>(b.data());
      SCOPED_TRACE(a.substr(1, 12) + " / " + b.substr(1, 12));
      if (courseNameLess(pa, pb)) {
        EXPECT_LE(courseNameKey(pa), courseNameKey(pb));
      }
      if (!courseNameLess(pa, pb) && !courseNameLess(pb, pa)) {
        EXPECT_EQ(courseNameKey(pa), courseNameKey(pb));
      }
    }
  }
}

TEST_F(SortProgramTest, RecordsInOrderComeBackUnchanged) {
  std::vector<std::string> records;
  for (int k = 0; k < 600; ++k) records.push_back(record("Course " + std::to_string(1000 + k), 393, k));
  put("OVERVIEW.DAT", join(records));
  services.setSortMemoryBudget(100'000);  // through the work file
  EXPECT_EQ(0, run());
  EXPECT_TRUE(get("OVERVIEW.DAT") == join(records));
  EXPECT_EQ("Done with sort.", row(14));
}

// More records than a 16-bit record number reaches (32,767) are refused
// whole: a file another program grew, or a sparse one of 2 GB that would be
// read and written back in full. The database stays as it was, nothing is
// written beside it, and the exit code is the engine's for too many items.
// At the limit itself the sort runs and counts to the end.
TEST_F(SortProgramTest, MoreRecordsThanADatabaseHoldsAreRefused) {
  struct Case {
    const char* what;
    int64_t records;
    bool sparse;
  } cases[] = {
      {"one over the limit", 32'768, false},
      {"40,000", 40'000, false},
      {"a sparse file of 2 GB", (int64_t{1} << 31) / 249, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string all;
    if (c.sparse) {
      put("COURSE.DAT", record("ZZ", 249) + record("AA", 249));
      fs::resize_file("COURSE.DAT", static_cast<uintmax_t>(c.records) * 249);
    } else {
      for (int64_t k = 0; k < c.records; ++k)
        all += record("C" + std::to_string(c.records - k), 249, static_cast<int>(k));
      put("COURSE.DAT", all);
    }
    const auto before = fs::last_write_time("COURSE.DAT");
    EXPECT_EQ(9, run(kDirectorySort));
    EXPECT_EQ("Opening data file", row(3));
    EXPECT_EQ("Error:  " + std::to_string(c.records) + " records, more than a database holds (32767)", row(6));
    EXPECT_EQ("", row(5));
    EXPECT_EQ(static_cast<uintmax_t>(c.records) * 249, fs::file_size("COURSE.DAT"));
    EXPECT_EQ(before, fs::last_write_time("COURSE.DAT"));
    if (!c.sparse) {
      EXPECT_TRUE(all == get("COURSE.DAT"));
    }
    EXPECT_TRUE(filesBut({"COURSE.DAT"}).empty());
  }

  const int n = 32'767;
  std::string all;
  for (int k = 0; k < n; ++k) all += record("C" + std::to_string(n - k), 249, k);
  put("COURSE.DAT", all);
  EXPECT_EQ(0, run(kDirectorySort));
  EXPECT_EQ("Input routine " + kLine + " sending 32767 records to sort:", row(5));
  EXPECT_EQ("     32767", row(7));
  EXPECT_EQ("     32766", row(12));
  EXPECT_EQ("Done with sort.", row(14));
  EXPECT_EQ(all.size(), fs::file_size("COURSE.DAT"));
  EXPECT_LT(m.presents(), 40);  // the counters do not reach the terminal per record
}

// The work files a stopped sort of this database left in the folder go
// before it sorts: its work name and the engine's pages. Those of the other
// database and of other programs (a unique work name of the same stem may
// be an export being written now), and names that only look alike, stay.
TEST_F(SortProgramTest, LeftoverWorkFilesOfTheDatabaseAreRemoved) {
  put("OVERVIEW.DAT", join({record("Pine", 393), record("Elm", 393)}));
  const std::vector<std::string> leftovers = {"OVERVIEW.$$$", "SOWRK.$$$"};
  const std::vector<std::string> kept = {"COURSE.$$$",          "COURSE.x9Y8z7.$$$", "SCATCH.DAT",
                                         "PARVELLA.$$$",        "OVERVIEW.TXT",      "OVERVIEW.abc.$$$",
                                         "OVERVIEW.a1B2c3.$$$", "OVERVIEW.a1B2c3.$$"};
  for (const std::string& name : leftovers) put(name, "left");
  for (const std::string& name : kept) put(name, "kept");
  EXPECT_EQ(0, run());
  EXPECT_EQ("Done with sort.", row(14));
  EXPECT_EQ(join({record("Elm", 393), record("Pine", 393)}), get("OVERVIEW.DAT"));
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(name)) << name;
  for (const std::string& name : kept) EXPECT_EQ("kept", get(name)) << name;

  // A database that another copy holds is not sorted, and nothing is removed.
  put("OVERVIEW.$$$", "left");
  platform::RecordFile other(393);
  other.assign("OVERVIEW.DAT");
  other.reset();
  other.lock();
  EXPECT_EQ(5, run());
  EXPECT_EQ("left", get("OVERVIEW.$$$"));
}

// The records are read a page of the engine at a time (165 of 393 bytes);
// a read that fails gives way to reading that page's records one by one, so
// the sort goes on when they can be read, and an error is met, counted, at
// its record.
TEST_F(SortProgramTest, AFailedReadOfManyRecordsIsReadAgainRecordByRecord) {
  std::vector<std::string> records;
  for (int k = 0; k < 500; ++k) records.push_back(record("C" + std::to_string(1000 - k), 393, k));
  std::vector<std::string> sorted = records;
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return a.substr(1, static_cast<size_t>(a[0])) < b.substr(1, static_cast<size_t>(b[0]));
  });
  // Fails the read calls numbered from `first` to `last`.
  struct FailingReads : platform::FileSystemWrapper {
    using FileSystemWrapper::FileSystemWrapper;
    int read(int handle, void* buffer, size_t n, size_t& got) override {
      ++calls;
      if (calls >= first && calls <= last) return EIO;
      return FileSystemWrapper::read(handle, buffer, n, got);
    }
    int first = 0, last = 0, calls = 0;
  };
  struct Case {
    const char* what;
    int first, last;
    int exitCode;
    std::string count;  // on row 7
  } cases[] = {
      {"the first page's read, then its records one by one", 1, 1, 0, "       500"},
      {"the second page's read and its first record's", 2, 100, 100, "       166"},
  };
  auto real = platform::makePosixFileSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("OVERVIEW.DAT", join(records));
    FailingReads failing(*real);
    failing.first = c.first;
    failing.last = c.last;
    services.setFileSystem(&failing);
    EXPECT_EQ(c.exitCode, run());
    services.setFileSystem(nullptr);
    EXPECT_EQ(c.count, row(7));
    EXPECT_TRUE(get("OVERVIEW.DAT") == (c.exitCode == 0 ? join(sorted) : join(records)));
    EXPECT_TRUE(filesBut({"OVERVIEW.DAT"}).empty());
  }
}

TEST_F(SortProgramTest, WorkFileThatCannotBeCreatedLeavesTheDatabase) {
  std::string all;
  for (int k = 0; k < 700; ++k) all += record("C" + std::to_string(700 - k), 393, k);
  put("OVERVIEW.DAT", all);
  fs::create_directory("SOWRK.$$$");
  services.setSortMemoryBudget(100'000);
  EXPECT_EQ(0, run());
  EXPECT_EQ("Done with input " + kLine + " sorting 700 records . . .", row(9));
  EXPECT_EQ("Error:  directory full or invalid path name", row(12));
  EXPECT_TRUE(get("OVERVIEW.DAT") == all);
  EXPECT_TRUE(filesBut({"OVERVIEW.DAT", "SOWRK.$$$"}).empty());
}

// Failures once the sorted file is being written: the database keeps its
// old records, the sorted file is gone.
TEST_F(SortProgramTest, FailureWhileRewritingLeavesTheDatabase) {
  std::string all;
  for (int k = 0; k < 700; ++k) all += record("C" + std::to_string(700 - k), 393, k);
  struct Case {
    const char* what;
    const char* call;
    int err;
    int failAt;  // counted over that call, from the start of the run
    int exitCode;
    std::string message;
  } cases[] = {
      {"work file read during the output", "read", EIO, -3, 0, "Error:  disk error during read."},
      {"sorted file full", "write", ENOSPC, -1, 101, "Runtime error 101 at "},
      {"sorted file not synced", "sync", EIO, 1, 101, "Runtime error 101 at "},
      {"name not replaced", "replace", EACCES, 1, 5, "Runtime error 5 at "},
  };
  auto real = platform::makePosixFileSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("OVERVIEW.DAT", all);
    services.setSortMemoryBudget(100'000);
    platform::FaultInjectingFileSystem faulty(*real);
    services.setFileSystem(&faulty);
    int failAt = c.failAt;
    if (failAt < 0) {
      // Counted from the first call of the output phase: a dry run finds it.
      faulty.failCall(0, 0, c.call);
      int before = 0;
      {
        ScreenDisplay display;
        sortProgramMain(kOverviewSort, display);
      }
      before = faulty.calls();
      put("OVERVIEW.DAT", all);
      // The last write is the sorted file's last; the last reads are the
      // work file's, during the output.
      failAt = std::string(c.call) == "write" ? before : before + failAt;
    }
    faulty.failCall(failAt, c.err, c.call);
    EXPECT_EQ(c.exitCode, run());
    bool shown = false;
    for (int r = 1; r <= 25; ++r) shown = shown || row(r).rfind(c.message, 0) == 0;
    EXPECT_TRUE(shown) << c.message;
    services.setFileSystem(nullptr);
    EXPECT_TRUE(get("OVERVIEW.DAT") == all);
    EXPECT_TRUE(filesBut({"OVERVIEW.DAT"}).empty());
  }
}

// A database the user may not write (a write-protected file) is not
// replaced by its sorted copy either: the rewrite fails as it would in place.
TEST_F(SortProgramTest, WriteProtectedDatabaseStaysAsItWas) {
  class WriteProtected : public platform::FileSystemWrapper {
   public:
    using FileSystemWrapper::FileSystemWrapper;
    int open(const std::string& name, Mode mode, int& handle) override {
      if (name == "OVERVIEW.DAT" && mode != Mode::ReadOnly) return EACCES;
      return FileSystemWrapper::open(name, mode, handle);
    }
  };
  const std::string all = join({record("b", 393), record("a", 393)});
  put("OVERVIEW.DAT", all);
  auto real = platform::makePosixFileSystem();
  WriteProtected protectedFiles(*real);
  services.setFileSystem(&protectedFiles);
  EXPECT_EQ(5, run());
  services.setFileSystem(nullptr);
  EXPECT_EQ("Rewriting file . . .", row(10));
  EXPECT_EQ(0u, row(12).rfind("Runtime error 5 at ", 0)) << row(12);
  EXPECT_TRUE(get("OVERVIEW.DAT") == all);
  EXPECT_TRUE(filesBut({"OVERVIEW.DAT"}).empty());
}

// While a module (another copy of the program) holds the database locked,
// the sort ends with run-time error 5 and changes nothing; once it lets go,
// the sort runs.
TEST_F(SortProgramTest, ALockedDatabaseIsNotSorted) {
  const std::string all = join({record("b", 393), record("a", 393)});
  put("OVERVIEW.DAT", all);
  {
    platform::RecordFile module(393);
    module.assign("OVERVIEW.DAT");
    module.reset();
    module.lock();
    EXPECT_EQ(5, run());
    EXPECT_EQ("Opening data file", row(3));
    EXPECT_EQ(0u, row(5).rfind("Runtime error 5 at ", 0)) << row(5);
    EXPECT_NE(std::string::npos, row(5).find("File access denied.")) << row(5);
    EXPECT_TRUE(get("OVERVIEW.DAT") == all);
    EXPECT_TRUE(filesBut({"OVERVIEW.DAT"}).empty());
  }
  EXPECT_EQ(0, run());
  EXPECT_TRUE(get("OVERVIEW.DAT") == join({record("a", 393), record("b", 393)}));
}

// The work names held by links to a file outside the folder (a killed run's
// leftovers, or planted): the file outside stays as it was, the links are
// gone, the database is sorted. A database kept as a link (here into a
// folder of its own) stays a link, the file it leads to sorted, and no work
// file is left in either folder.
TEST_F(SortProgramTest, LinksUnderWorkNamesAndADatabaseKeptAsALink) {
  std::vector<std::string> records;
  for (int k = 0; k < 700; ++k) records.push_back(record("C" + std::to_string(1000 + 700 - k), 393, k));
  const std::string all = join(records);
  std::vector<std::string> sorted(records.rbegin(), records.rend());
  const testsupport::TempFolder outside("parvella-sortprog-outside");
  put((outside / "VICTIM").string(), "precious");
  services.setSortMemoryBudget(100'000);  // through the work file
  for (const char* work : {"OVERVIEW.$$$", "SOWRK.$$$"}) {
    SCOPED_TRACE(work);
    put("OVERVIEW.DAT", all);
    fs::create_symlink(outside / "VICTIM", work);
    EXPECT_EQ(0, run());
    EXPECT_EQ("Done with sort.", row(14));
    EXPECT_TRUE(get("OVERVIEW.DAT") == join(sorted));
    EXPECT_EQ("precious", get((outside / "VICTIM").string()));
    EXPECT_TRUE(filesBut({"OVERVIEW.DAT"}).empty());
  }
  fs::create_directory("real");
  fs::rename("OVERVIEW.DAT", "real/OVERVIEW.DAT");
  put("real/OVERVIEW.DAT", all);
  fs::create_symlink("real/OVERVIEW.DAT", "OVERVIEW.DAT");
  EXPECT_EQ(0, run());
  EXPECT_TRUE(fs::is_symlink("OVERVIEW.DAT"));
  EXPECT_TRUE(get("real/OVERVIEW.DAT") == join(sorted));
  EXPECT_TRUE(filesBut({"OVERVIEW.DAT", "real"}).empty());
  EXPECT_EQ(1, std::distance(fs::directory_iterator("real"), fs::directory_iterator()));
}

// A counter for every record, shown on the terminal every 40 ms: what is
// shown is a recent count, and what the page holds when anything else is
// written (or the run ends) is the last count, with the cursor after it.
TEST_F(SortProgramTest, CountersShownAsIfEveryCountWereWritten) {
  struct TickingClock : platform::Clock {
    platform::DateTime now() override { return {}; }
    int64_t monotonicMs() override { return ms++; }  // a millisecond a reading
    int64_t ms = 0;
  } clock;
  platform::ScopedServices ticking({.clock = &clock});
  ScreenDisplay display;
  display.clear();
  const int before = m.presents();
  for (int32_t k = 1; k <= 10'000; ++k) display.showCount(7, k);
  const int shown = m.presents() - before;
  EXPECT_GE(shown, 2);
  EXPECT_LE(shown, 10'000 / ScreenDisplay::kCountIntervalMs + 1);
  const int latest = std::stoi(m.presentedRow(7));
  EXPECT_GT(latest, 10'000 - ScreenDisplay::kCountIntervalMs * ScreenDisplay::kCountsPerClockRead);
  EXPECT_LE(latest, 10'000);
  display.showCount(12, 5);
  display.write("x");
  EXPECT_EQ("     10000", row(7));
  EXPECT_EQ("         5x", row(12));
  display.showCount(14, 77);
  display.finish();
  EXPECT_EQ("        77", m.presentedRow(14).substr(0, 10));
}

TEST_F(SortProgramTest, PlainLinesWithoutCountersOrCursorMovement) {
  put("OVERVIEW.DAT", join({record("b", 393), record("a", 393)}));
  std::string out;
  LineDisplay display([&](std::string_view text) { out += text; });
  EXPECT_EQ(0, sortProgramMain(kOverviewSort, display));
  EXPECT_EQ("Sorting...\n\nOpening data file\n\nInput routine " + kLine +
                " sending 2 records to sort:\n\n\nDone with input " + kLine +
                " sorting 2 records . . .\nRewriting file . . .\n\n\nDone with sort.\n",
            out);
}

// Notes which calls are removals, numbered as the fault injector below it
// counts them.
struct RemovalLog : platform::FileSystemWrapper {
  using FileSystemWrapper::FileSystemWrapper;
  std::vector<bool> removal;  // by call, from 0
  int note(bool isRemoval, int err) {
    removal.push_back(isRemoval);
    return err;
  }
  int open(const std::string& n, Mode m, int& h) override { return note(false, target().open(n, m, h)); }
  int read(int h, void* b, size_t n, size_t& got) override { return note(false, target().read(h, b, n, got)); }
  int write(int h, const void* b, size_t n) override { return note(false, target().write(h, b, n)); }
  int seek(int h, int64_t o) override { return note(false, target().seek(h, o)); }
  int size(int h, int64_t& b) override { return note(false, target().size(h, b)); }
  int truncate(int h, int64_t b) override { return note(false, target().truncate(h, b)); }
  int close(int h) override { return note(false, target().close(h)); }
  int remove(const std::string& n) override { return note(true, target().remove(n)); }
  int rename(const std::string& f, const std::string& t) override { return note(false, target().rename(f, t)); }
  int sync(int h) override { return note(false, target().sync(h)); }
  int replace(const std::string& f, const std::string& t) override { return note(false, target().replace(f, t)); }
  int freeSpace(const std::string& f, uint64_t& b) override { return note(false, target().freeSpace(f, b)); }
  int lock(int h) override { return note(false, target().lock(h)); }
  int isNamedBy(int h, const std::string& n, bool& named) override {
    return note(false, target().isNamedBy(h, n, named));
  }
};

// The sort's rewrite in the fault matrix: every file call of a run that pages
// to the work file, failed in turn with each error of a disk that is full,
// broken, forbidden or read-only: the database is as it was or sorted, whole,
// and nothing else is left in the folder.
TEST_F(SortProgramTest, EveryFileCallFailedInTurnLeavesTheDatabaseWhole) {
  std::vector<std::string> records;
  for (int k = 0; k < 300; ++k) records.push_back(record("C" + std::to_string(1000 - k), 393, k));
  const std::string all = join(records);
  auto real = platform::makePosixFileSystem();
  platform::FaultInjectingFileSystem faulty(*real);
  RemovalLog log(faulty);
  services.setSortMemoryBudget(40'000);  // a work file of its pages
  services.setFileSystem(&log);
  put("OVERVIEW.DAT", all);
  faulty.failCall(0, 0);
  ASSERT_EQ(0, run());
  const std::vector<bool> removal = log.removal;
  const int calls = faulty.calls();
  const std::string sorted = get("OVERVIEW.DAT");
  ASSERT_NE(all, sorted);
  for (int err : {ENOSPC, EIO, EACCES, EROFS}) {
    for (int call = 1; call <= calls; ++call) {
      SCOPED_TRACE(testing::Message() << "call " << call << " of " << calls << " with errno " << err);
      put("OVERVIEW.DAT", all);
      faulty.failCall(call, err);
      faulty.setPartialWrite(err == ENOSPC || err == EIO ? 200 : 0);
      run();
      const std::string now = get("OVERVIEW.DAT");
      EXPECT_TRUE(now == all || now == sorted) << "the database is neither as it was nor sorted";
      // A file stays behind only where its removal is the call that failed.
      if (!removal[static_cast<size_t>(call - 1)]) {
        EXPECT_TRUE(filesBut({"OVERVIEW.DAT"}).empty()) << "a work or new file left behind";
      }
      for (const std::string& name : filesBut({"OVERVIEW.DAT"})) fs::remove(name);
    }
  }
  services.setFileSystem(nullptr);
}

}  // namespace
