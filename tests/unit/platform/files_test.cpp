// Record files, text files and the error codes their failures raise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <source_location>
#include <string>

#include "platform/core/run_time_error.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Each test runs in a fresh empty folder made the working directory.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = replaceServices({}); }
  void TearDown() override { restoreServices(saved_); }

  static void put(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  static std::string get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testsupport::WorkingFolder work_{"parvella-files"};
  Services saved_;
};

// The run-time error the call raised, if any.
std::optional<RunTimeError> errorOf(const std::function<void()>& call) {
  // Just RunTimeError is caught. Another exception, such as std::bad_alloc, passes through and
  // fails the test instead of looking like a call that raised nothing.
  try {
    call();
  } catch (const RunTimeError& e) {
    return e;
  }
  return std::nullopt;
}

// 0 stands for "no error raised", so a table can expect success and failure through the same
// column.
int codeOf(const std::function<void()>& call) {
  auto e = errorOf(call);
  return e ? e->code : 0;
}

// A record file of 4-byte records for the tests below.
constexpr int kSize = 4;

// ----------------------------------------------------------- error mapping

struct ErrorCase {
  const char* what;
  int err;           // errno the fault injector returns (0: no fault)
  const char* only;  // the call that fails
  std::function<void(FaultInjectingFileSystem&)> act;
  int code;
};

TEST_F(FilesTest, EveryFailureRaisesItsCode) {
  auto real = makePosixFileSystem();
  const std::string data = "AAAABBBB";
  auto openData = [](RecordFile& f) {
    f.assign("DATA.DAT");
    f.reset();
  };
  // clang-format off
  const ErrorCase cases[] = {
      {"missing file", 0, "", [](auto&) { RecordFile f(kSize); f.assign("NONE.DAT"); f.reset(); }, 2},
      {"missing text file", 0, "", [](auto&) { TextFile t; t.assign("NONE.CNF"); t.reset(); }, 2},
      {"path through a file", 0, "",
       [](auto&) { RecordFile f(kSize); f.assign("DATA.DAT/X.DAT"); f.rewrite(); }, 3},
      {"too many open files", EMFILE, "open", [&](auto&) { RecordFile f(kSize); openData(f); }, 4},
      {"read-only file opened read/write", EACCES, "open",
       [&](auto&) { RecordFile f(kSize); openData(f); }, 5},
      {"not permitted", EPERM, "open", [&](auto&) { RecordFile f(kSize); openData(f); }, 5},
      {"a folder as a file", 0, "",
       [](auto&) { fs::create_directory("SUB"); RecordFile f(kSize); f.assign("SUB"); f.reset(); }, 5},
      {"bad handle", EBADF, "read",
       [&](auto&) { RecordFile f(kSize); openData(f); char r[kSize]; f.read(r); }, 6},
      {"write-protected disk", EROFS, "open",
       [](auto&) { TextFile t; t.assign("PARVELLA.CNF"); t.rewrite(); }, 150},
      {"disk full", ENOSPC, "write",
       [&](auto&) { RecordFile f(kSize); openData(f); f.write("CCCC"); }, 101},
      {"file too large", EFBIG, "write",
       [&](auto&) { RecordFile f(kSize); openData(f); f.write("CCCC"); }, 101},
      {"quota", EDQUOT, "write",
       [](auto&) { TextFile t; t.assign("PARVELLA.CNF"); t.rewrite(); t.writeLine("15"); }, 101},
      {"I/O error reading", EIO, "read",
       [&](auto&) { RecordFile f(kSize); openData(f); char r[kSize]; f.read(r); }, 100},
      {"I/O error reading text", EIO, "read", [](auto&) { TextFile t; t.assign("DATA.DAT"); t.reset(); }, 100},
      {"I/O error writing", EIO, "write",
       [&](auto&) { RecordFile f(kSize); openData(f); f.write("CCCC"); }, 101},
      {"I/O error sizing", EIO, "size", [&](auto&) { RecordFile f(kSize); openData(f); f.size(); }, 100},
      {"I/O error syncing", EIO, "sync", [&](auto&) { RecordFile f(kSize); openData(f); f.sync(); }, 101},
      {"disk full replacing", ENOSPC, "replace",
       [](auto&) { put("OTHER.DAT", "x"); replaceFile("OTHER.DAT", "DATA.DAT"); }, 101},
      {"I/O error truncating", EIO, "truncate",
       [&](auto&) { RecordFile f(kSize); openData(f); f.truncate(); }, 101},
      {"read past the end", 0, "",
       [&](auto&) { RecordFile f(kSize); openData(f); f.seek(2); char r[kSize]; f.read(r); }, 100},
      {"seek past the end", 0, "", [&](auto&) { RecordFile f(kSize); openData(f); f.seek(3); }, 100},
      {"not a number", 0, "", [](auto&) { TextFile t; t.assign("DATA.DAT"); t.reset(); t.readInteger(); }, 106},
      {"closed record file", 0, "", [](auto&) { RecordFile f(kSize); f.assign("DATA.DAT"); f.close(); }, 103},
      {"closed text file", 0, "", [](auto&) { TextFile t; t.assign("DATA.DAT"); t.readLine(); }, 103},
      {"text open for writing read", 0, "",
       [](auto&) { TextFile t; t.assign("NEW.CNF"); t.rewrite(); t.readInteger(); }, 104},
      {"text open for reading written", 0, "",
       [](auto&) { TextFile t; t.assign("DATA.DAT"); t.reset(); t.writeLine("x"); }, 105},
      {"erase a missing file", 0, "", [](auto&) { RecordFile f(kSize); f.assign("NONE.DAT"); f.erase(); }, 2},
      {"erase an open file", 0, "", [&](auto&) { RecordFile f(kSize); openData(f); f.erase(); }, 5},
      {"rename onto an existing file", 0, "",
       [](auto&) { put("OTHER.DAT", "x"); RecordFile f(kSize); f.assign("DATA.DAT"); f.rename("OTHER.DAT"); }, 5},
  };
  // clang-format on
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    put("DATA.DAT", data);
    FaultInjectingFileSystem faulty(*real);
    faulty.failCall(c.err ? 1 : 0, c.err, c.only);
    {
      ScopedServices use({.files = &faulty});
      EXPECT_EQ(codeOf([&] { c.act(faulty); }), c.code);
    }
    // No case changes the file it failed on.
    EXPECT_EQ(get("DATA.DAT"), data);
    fs::remove_all("SUB");
    fs::remove("OTHER.DAT");
  }
}

TEST_F(FilesTest, ErrnoMapping) {
  struct {
    int err;
    bool writing;
    uint16_t code;
  } cases[] = {
      {ENOENT, false, 2}, {ENOTDIR, false, 3}, {EMFILE, false, 4}, {EACCES, true, 5},
      {EPERM, false, 5},  {EBADF, true, 6},    {EROFS, true, 150}, {ENOSPC, true, 101},
      {EFBIG, true, 101}, {EDQUOT, true, 101}, {EIO, false, 100},  {EIO, true, 101},
  };
  for (auto c : cases) EXPECT_EQ(codeForErrno(c.err, c.writing), c.code) << c.err << " " << c.writing;
}

// The fault injector fails exactly the chosen call, and the failed write
// leaves nothing behind.
TEST_F(FilesTest, FaultInjectorFailsTheChosenCallOnly) {
  auto real = makePosixFileSystem();
  FaultInjectingFileSystem faulty(*real);
  // Counts calls of the named kind: the first write passes, the second fails with ENOSPC, and the
  // third passes again.
  faulty.failCall(2, ENOSPC, "write");
  // Stays installed until TearDown restores the saved services.
  replaceServices({.files = &faulty});
  RecordFile f(kSize);
  f.assign("DATA.DAT");
  f.rewrite();
  f.write("AAAA");
  EXPECT_EQ(codeOf([&] { f.write("BBBB"); }), 101);
  // The failed write must not move the position. It stays at 1, so "CCCC" goes where "BBBB" would
  // have gone and the file ends as AAAACCCC, without a gap.
  EXPECT_EQ(f.position(), 1);
  f.write("CCCC");
  // Three writes, the failed one included. The open done by rewrite is not in this count.
  EXPECT_EQ(faulty.calls(), 3);
  f.close();
  EXPECT_EQ(get("DATA.DAT"), "AAAACCCC");
}

// ------------------------------------------------------------ record files

TEST_F(FilesTest, RecordPositionsCountWholeRecords) {
  // Positions and sizes are in records, not bytes: after three writes of 4 bytes the position is
  // 3, not 12.
  RecordFile f(kSize);
  f.assign("DATA.DAT");
  f.rewrite();
  EXPECT_EQ(f.size(), 0);
  EXPECT_TRUE(f.eof());
  f.write("AAAA");
  f.write("BBBB");
  f.write("CCCC");
  EXPECT_EQ(f.position(), 3);
  EXPECT_EQ(f.size(), 3);
  EXPECT_TRUE(f.eof());

  // One byte more than a record, all zero. A read fills kSize bytes, so the last zero stays and
  // ends the string for EXPECT_STREQ.
  char r[kSize + 1] = {};
  f.seek(1);
  f.read(r);
  EXPECT_STREQ(r, "BBBB");
  EXPECT_EQ(f.position(), 2);
  EXPECT_FALSE(f.eof());
  f.write("cccc");  // overwrites record 2
  EXPECT_EQ(f.size(), 3);
  f.seek(3);        // the end
  f.write("DDDD");  // appends
  EXPECT_EQ(f.size(), 4);
  // With four records, seek(4) would be the end and allowed; 5 and -1 are outside. Both refusals
  // leave the position at 4, as checked below.
  EXPECT_EQ(codeOf([&] { f.seek(5); }), 100);
  EXPECT_EQ(codeOf([&] { f.seek(-1); }), 100);
  EXPECT_EQ(f.position(), 4);
  EXPECT_EQ(get("DATA.DAT"), "AAAABBBBccccDDDD");  // written through at once

  // truncate cuts at the current position: from record 1 on everything goes, so one record is left
  // and the position is at the end.
  f.seek(1);
  f.truncate();
  EXPECT_EQ(f.size(), 1);
  EXPECT_TRUE(f.eof());
  f.close();
  EXPECT_EQ(get("DATA.DAT"), "AAAA");
  EXPECT_EQ(codeOf([&] { f.close(); }), 103);

  // The assigned name outlives the close, so the file can be opened again without another assign.
  f.reset();  // reopened at its first record
  EXPECT_EQ(f.position(), 0);
  f.read(r);
  EXPECT_STREQ(r, "AAAA");
  // Called while the file is still open: rewrite accepts that and starts the file over as empty.
  f.rewrite();  // emptied
  EXPECT_EQ(f.size(), 0);
}

TEST_F(FilesTest, TrailingPartialRecordIsNotARecord) {
  // Ten bytes hold two whole records of 4 and a rest of 2 bytes. The rest counts neither for size
  // nor as something to read, so the end is at record 2.
  put("DATA.DAT", "AAAABBBBCC");
  RecordFile f(kSize);
  f.assign("DATA.DAT");
  f.reset();
  EXPECT_EQ(f.size(), 2);
  f.seek(2);
  EXPECT_TRUE(f.eof());
  // Filled beforehand, so that a failed read which copied the two loose bytes would show as
  // "CCzz".
  char r[kSize + 1] = "zzzz";
  EXPECT_EQ(codeOf([&] { f.read(r); }), 100);
  EXPECT_STREQ(r, "zzzz");  // a failed read leaves the record as it was
  EXPECT_EQ(f.position(), 2);
  EXPECT_EQ(codeOf([&] { f.seek(3); }), 100);
  // Record 2 starts at byte 8, exactly where the loose "CC" lies, so the write covers it and the
  // file grows from 10 to 12 bytes.
  f.write("DDDD");  // over the partial record
  f.close();
  EXPECT_EQ(get("DATA.DAT"), "AAAABBBBDDDD");
}

TEST_F(FilesTest, AnAppendThatFailsPartWayIsCutBackToTheLastWholeRecord) {
  struct Case {
    const char* name;
    bool writeBehind;
    int records;             // appended before the error
    size_t written;          // bytes the failing write gets onto the disk
    bool inOneCall = false;  // writeRecords
  } cases[] = {
      {"one record, 3 of its 4 bytes on the disk", false, 1, 3},
      {"one record, 1 byte", false, 1, 1},
      {"kept records written behind, 2 whole and part of the third", true, 3, 9},
      {"records written in one call, 2 whole and part of the third", false, 3, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("DATA.DAT", "AAAABBBB");
    auto posix = makePosixFileSystem();
    FaultInjectingFileSystem faulty(*posix);
    ScopedServices services({.files = &faulty});
    RecordFile f(kSize);
    f.assign("DATA.DAT");
    f.reset();
    f.setWriteBehind(c.writeBehind);
    f.seek(f.size());
    faulty.failCall(1, ENOSPC, "write");
    faulty.setPartialWrite(c.written);
    const int code = codeOf([&] {
      if (c.inOneCall) f.writeRecords(std::string(static_cast<size_t>(c.records * kSize), 'C').data(), c.records);
      for (int i = 0; i < c.records && !c.inOneCall; ++i) f.write("CCCC");
      f.flush();
    });
    EXPECT_EQ(101, code);
    const std::string bytes = get("DATA.DAT");
    EXPECT_EQ(0u, bytes.size() % kSize) << "a piece of a record at the end: " << bytes;
    EXPECT_EQ(std::string("AAAABBBB") + std::string(c.written / kSize * kSize, 'C'), bytes);
    faulty.failCall(0, 0);
    f.close();
  }
}

// Many records in one call: read whole or not at all, so that a caller
// that reads them one by one then meets the error at its record; written
// after what write-behind kept, in the file's order.
TEST_F(FilesTest, RecordsInBulk) {
  put("DATA.DAT", "AAAABBBBCCCCDDDDEEEE");
  auto posix = makePosixFileSystem();
  FaultInjectingFileSystem faulty(*posix);
  ScopedServices services({.files = &faulty});
  RecordFile f(kSize);
  f.assign("DATA.DAT");
  f.reset();
  char three[3 * kSize + 1] = {};
  // readRecords answers with true or false where read would raise an error. On false the position
  // stays, so the caller can go on with single reads from the same record.
  ASSERT_TRUE(f.readRecords(three, 3));
  EXPECT_STREQ(three, "AAAABBBBCCCC");
  EXPECT_EQ(3, f.position());
  EXPECT_FALSE(f.readRecords(three, 3)) << "two records left";
  EXPECT_EQ(3, f.position());
  // The error is not raised but reported as false. It hits one read, so the single reads below
  // succeed and deliver the two records left.
  faulty.failCall(1, EIO, "read");
  EXPECT_FALSE(f.readRecords(three, 2)) << "a read that fails";
  EXPECT_EQ(3, f.position());
  char r[kSize + 1] = {};
  f.read(r);
  EXPECT_STREQ(r, "DDDD");
  f.read(r);
  EXPECT_STREQ(r, "EEEE");
  EXPECT_EQ(100, codeOf([&] { f.read(r); }));

  f.setWriteBehind(true);
  f.seek(1);
  // With write-behind on, this record may still be in memory when the bulk write for records 2 and
  // 3 follows. The kept record has to go out first or the order of writing would be turned around.
  f.write("bbbb");  // kept
  f.writeRecords("ccccdddd", 2);
  EXPECT_EQ(4, f.position());
  // Starts at record 4, the last one: "eeee" replaces it and "FFFF" is appended, so the size goes
  // from 5 to 6.
  f.writeRecords("eeeeFFFF", 2);  // over the last record and on past it
  EXPECT_EQ(6, f.size());
  f.seek(0);
  char all[6 * kSize + 1] = {};
  // Reads back through the same open file, so it also shows that the kept record is seen by a bulk
  // read.
  ASSERT_TRUE(f.readRecords(all, 6));
  EXPECT_STREQ(all, "AAAAbbbbccccddddeeeeFFFF");
  f.close();
  // The state of the file decides the code: 103 when it is closed, 5 when it is open for reading
  // only.
  EXPECT_EQ(codeOf([&] { f.writeRecords("GGGG", 1); }), 103);
  f.resetReadOnly();
  EXPECT_EQ(codeOf([&] { f.writeRecords("GGGG", 1); }), 5);
}

// Records read one by one have read a block ahead: a bulk read from inside
// that block still reads in one call, and from the file, and the reading
// goes on one by one after it.
TEST_F(FilesTest, RecordsInBulkFromInsideABlockReadAhead) {
  put("DATA.DAT", "AAAABBBBCCCCDDDDEEEEFFFF");
  auto posix = makePosixFileSystem();
  // Passes each read on unchanged and counts it, so the test can tell one read of the file from
  // several.
  struct CountingReads : FileSystemWrapper {
    using FileSystemWrapper::FileSystemWrapper;
    int read(int handle, void* buffer, size_t n, size_t& got) override {
      ++reads;
      return FileSystemWrapper::read(handle, buffer, n, got);
    }
    int reads = 0;
  } counting(*posix);
  ScopedServices services({.files = &counting});
  RecordFile f(kSize);
  f.assign("DATA.DAT");
  f.reset();
  char r[kSize + 1] = {};
  // Leaves the position at record 3, with later records already held in the block read ahead.
  for (const char* expected : {"AAAA", "BBBB", "CCCC"}) {
    f.read(r);
    EXPECT_STREQ(expected, r);
  }
  // Rewritten in place while f has it open, with the same length. Lower-case letters now tell
  // bytes from the file from the older ones in the block.
  put("DATA.DAT", "AAAABBBBCCCCddddeeeeFFFF");  // the same file, changed under the block
  // The test makes no claim about how many reads the single records took; it looks just at the
  // difference.
  const int before = counting.reads;
  char two[2 * kSize + 1] = {};
  ASSERT_TRUE(f.readRecords(two, 2));
  EXPECT_EQ(before + 1, counting.reads);
  EXPECT_STREQ("ddddeeee", two) << "the file's records, not the block's";
  // Record 5 follows the two read in bulk, so the position must have moved past them whatever the
  // block still held.
  f.read(r);
  EXPECT_STREQ("FFFF", r);
  EXPECT_TRUE(f.eof());
  f.close();
}

TEST_F(FilesTest, TextFileReadOnlyAsFarAsTheReadingGoes) {
  // Lines of a colour file, then 8 MB that no reading uses.
  std::string text = "Title\r\n";
  // Title and numbers together take 53 bytes: 7 for the title, 10 lines of 3 bytes and 4 lines of
  // 4.
  for (int i = 0; i < 14; ++i) text += std::to_string(i) + "\r\n";
  put("BIG.TXT", text + std::string(8 << 20, '7'));
  struct CountingReads : FileSystemWrapper {
    using FileSystemWrapper::FileSystemWrapper;
    // The count is added after the call, because got is filled in by it.
    int read(int handle, void* buffer, size_t n, size_t& got) override {
      int err = FileSystemWrapper::read(handle, buffer, n, got);
      bytes += got;
      return err;
    }
    size_t bytes = 0;
  };
  std::unique_ptr<FileSystem> real = makePosixFileSystem();
  CountingReads counting(*real);
  ScopedServices use({.files = &counting});
  TextFile t;
  t.assign("BIG.TXT");
  t.reset();
  EXPECT_EQ("Title", t.readLine(60));
  for (int i = 0; i < 14; ++i) EXPECT_EQ(i, t.readInteger());
  t.close();
  // Leaves room for reading ahead in pieces, yet is far below the 8 MB that follow. Reading the
  // whole file at reset would break it.
  EXPECT_LE(counting.bytes, 8192u) << "what was read of the file";

  // A line longer than any piece is read through to its end, and no more.
  put("LONG.TXT", std::string(100000, 'x') + "\r\nsecond\r\n" + std::string(1 << 20, 'y'));
  // Counting starts again for the second file. Its first line is cut to 60 characters, but the
  // rest must still be read to find where "second" begins, hence the larger limit below.
  counting.bytes = 0;
  t.assign("LONG.TXT");
  t.reset();
  EXPECT_EQ(std::string(60, 'x'), t.readLine(60));
  EXPECT_EQ("second", t.readLine(60));
  t.close();
  EXPECT_LE(counting.bytes, 100000u + 8192u);
}

TEST_F(FilesTest, ResetNeedsTheFileAndCreatesNothing) {
  RecordFile f(kSize);
  f.assign("NONE.DAT");
  // The failed reset leaves the object closed, and the missing file is not created, as it would be
  // by rewrite.
  EXPECT_EQ(codeOf([&] { f.reset(); }), 2);
  EXPECT_FALSE(f.isOpen());
  EXPECT_FALSE(fs::exists("NONE.DAT"));
}

TEST_F(FilesTest, ReadOnlyRecordFileRefusesWrites) {
  put("HELP.HLP", "AAAABBBB");
  RecordFile f(kSize);
  f.assign("HELP.HLP");
  f.resetReadOnly();
  char r[kSize + 1] = {};
  f.seek(1);
  f.read(r);
  EXPECT_STREQ(r, "BBBB");
  // The file itself could be written; it is the way it was opened that refuses, with the code for
  // denied access.
  EXPECT_EQ(codeOf([&] { f.write("CCCC"); }), 5);
  // From position 0 a truncate that went through would empty the file, which the last check would
  // show.
  f.seek(0);
  EXPECT_EQ(codeOf([&] { f.truncate(); }), 5);
  f.close();
  EXPECT_EQ(get("HELP.HLP"), "AAAABBBB");
}

TEST_F(FilesTest, EraseAndRenameByAssignedName) {
  put("SCATCH.DAT", "new");
  put("OVERVIEW.DAT", "old");
  RecordFile db(kSize), scratch(kSize);
  db.assign("OVERVIEW.DAT");
  scratch.assign("SCATCH.DAT");
  EXPECT_EQ(codeOf([&] { scratch.rename("OVERVIEW.DAT"); }), 5);  // never replaces
  EXPECT_EQ(get("OVERVIEW.DAT"), "old");
  db.erase();
  scratch.rename("OVERVIEW.DAT");
  EXPECT_EQ(scratch.name(), "OVERVIEW.DAT");
  EXPECT_FALSE(fs::exists("SCATCH.DAT"));
  EXPECT_EQ(get("OVERVIEW.DAT"), "new");
  EXPECT_EQ(codeOf([&] {
              db.erase();
              db.erase();
            }),
            2);
}

TEST_F(FilesTest, ReplaceTakesTheNameOverInOneStep) {
  put("OVERVIEW.$$$", "new");
  put("OVERVIEW.DAT", "old");
  // Permissions for the owner alone, so that the check after the replacement can see whether the
  // name kept them although the contents come from another file.
  fs::permissions("OVERVIEW.DAT", fs::perms::owner_read | fs::perms::owner_write);
  RecordFile out(kSize);
  out.assign("OVERVIEW.$$$");
  out.reset();
  // Contents are synced and the file closed before it takes over the name, so that the name
  // doesn't move to data still waiting to reach the disk.
  out.sync();
  out.close();
  replaceFile("OVERVIEW.$$$", "OVERVIEW.DAT");
  EXPECT_EQ(get("OVERVIEW.DAT"), "new");
  EXPECT_EQ(fs::status("OVERVIEW.DAT").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists("OVERVIEW.$$$"));
  // A source that isn't there gives 2, and the later check shows that the target kept its
  // contents.
  EXPECT_EQ(codeOf([] { replaceFile("NONE.DAT", "OVERVIEW.DAT"); }), 2);
  fs::create_directory("SUB");
  EXPECT_EQ(codeOf([] { replaceFile("OVERVIEW.DAT", "SUB"); }), 5);  // a folder is never replaced
  EXPECT_EQ(get("OVERVIEW.DAT"), "new");
}

// -------------------------------------------------------------- text files

TEST_F(FilesTest, TextLinesEndInCrLfLfOrCr) {
  // Ten characters longer than the limit of 60 used below, so the line has to be cut.
  const std::string longLine(70, 'x');
  put("T.TXT", "first\r\nsecond\nthird\r" + longLine + "\r\n\r\nlast");
  TextFile t;
  t.assign("T.TXT");
  t.reset();
  EXPECT_EQ(t.readLine(60), "first");
  EXPECT_EQ(t.readLine(60), "second");
  EXPECT_EQ(t.readLine(60), "third");
  EXPECT_EQ(t.readLine(60), std::string(60, 'x'));  // cut; the rest skipped
  // The empty line between two CR LF pairs. If CR and LF each ended a line, further empty lines
  // would turn up after "first" already.
  EXPECT_EQ(t.readLine(60), "");
  EXPECT_FALSE(t.eof());
  // The last line has no line end and still counts as a line; eof turns true after it, and reading
  // on gives empty strings rather than an error.
  EXPECT_EQ(t.readLine(60), "last");
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.readLine(60), "");
  t.close();
}

TEST_F(FilesTest, TextIntegersFollowTheConfigurationRules) {
  // A title, numbers with an empty line among them, then the file ends early.
  put("PARVELLA.CNF", "Main Menu\r\n15\r\n\r\n$1F\r\n  -7 trailing words\r\n\t+3\n12");
  TextFile t;
  t.assign("PARVELLA.CNF");
  t.reset();
  EXPECT_EQ(t.readLine(60), "Main Menu");
  EXPECT_EQ(t.readInteger(), 15);
  EXPECT_EQ(t.readInteger(), 31);  // the empty line is skipped
  EXPECT_EQ(t.readInteger(), -7);  // the rest of the line skipped
  EXPECT_EQ(t.readInteger(), 3);
  EXPECT_EQ(t.readInteger(), 12);
  EXPECT_EQ(t.readInteger(), 0);  // missing at the end
  EXPECT_EQ(t.readInteger(), 0);
  t.close();
}

TEST_F(FilesTest, TextIntegerTokens) {
  // clang-format off
  struct { const char* text; int32_t value; int code; } cases[] = {
      {"42", 42, 0},           {"-0", 0, 0},          {"$ff", 255, 0},
      {"-$1F", -31, 0},        {"$FFFFFFFF", -1, 0},  {"2147483647", 2147483647, 0},
      {"-2147483648", INT32_MIN, 0}, {"2147483648", 0, 106}, {"$100000000", 0, 106},
      {"12abc", 0, 106},       {"1.5", 0, 106},       {"$", 0, 106},
      {"-", 0, 106},           {"x", 0, 106},         {"1F", 0, 106},
      {"7\x1A" "9", 7, 0},     {"\x1A" "9", 0, 0},    // Ctrl-Z ends the text
      // Leading zeros, however many, and a long token that is no number.
      {"00000000000000000042", 42, 0}, {"-$0000000000000000001F", -31, 0}, {"0000000000000000", 0, 0},
      {"+0", 0, 0},            {"12345678901234567890x", 0, 106}, {"0000000000000x", 0, 106},
  };
  // clang-format on
  for (auto c : cases) {
    SCOPED_TRACE(c.text);
    put("N.TXT", std::string(c.text) + "\r\n");
    TextFile t;
    t.assign("N.TXT");
    t.reset();
    // A value that no row expects, so a call that returned without delivering a number would be
    // noticed.
    int32_t got = -12345;
    EXPECT_EQ(codeOf([&] { got = t.readInteger(); }), c.code);
    if (c.code == 0) {
      EXPECT_EQ(got, c.value);
    }
  }
}

TEST_F(FilesTest, TextWritesReachTheFileAtOnce) {
  // These 28 bytes are more than the 15 written below, so anything left of the old contents would
  // show after the new text.
  put("PARVELLA.CNF", "old contents that are longer");
  TextFile t;
  t.assign("PARVELLA.CNF");
  t.rewrite();
  t.writeLine("Main Menu");
  t.writeText("1");
  t.writeLine("5");
  EXPECT_EQ(get("PARVELLA.CNF"), "Main Menu\r\n15\r\n");  // before the close
  t.close();
  EXPECT_EQ(codeOf([&] { t.close(); }), 103);
}

TEST_F(FilesTest, FileExistsOpensAndChangesNothing) {
  put("THERE.DAT", "abc");
  fs::create_directory("FOLDER");
  EXPECT_TRUE(fileExists("THERE.DAT"));
  EXPECT_FALSE(fileExists("there.dat"));  // exact names
  EXPECT_FALSE(fileExists("NONE.DAT"));
  EXPECT_FALSE(fileExists("FOLDER"));
  EXPECT_FALSE(fileExists(""));
  // Asking for a missing file must not have created it.
  EXPECT_FALSE(fs::exists("NONE.DAT"));
  EXPECT_EQ(get("THERE.DAT"), "abc");

  auto real = makePosixFileSystem();
  FaultInjectingFileSystem faulty(*real);
  replaceServices({.files = &faulty});
  // The answer comes from opening and closing the file, so a failure of either makes it false
  // although THERE.DAT is there.
  faulty.failCall(1, EIO, "close");
  EXPECT_FALSE(fileExists("THERE.DAT"));  // a close that fails counts
  faulty.failCall(1, EACCES, "open");
  EXPECT_FALSE(fileExists("THERE.DAT"));
}

// ----------------------------------------------------- where errors come from

// clang-format off
TEST_F(FilesTest, ErrorPlaceIsTheCallersCall) {
  RecordFile f(kSize);
  f.assign("DATA.DAT");
  TextFile t;
  // Taken in this source file, it gives the segment that errors raised by calls from here must
  // carry.
  const ErrorPlace thisFile = ErrorPlace::of(std::source_location::current());

  // The constant and the call share one line on purpose: offset is the line of the call, so
  // splitting the statement would make the comparison fail.
  const uint16_t line1 = __LINE__; auto a = errorOf([&] { f.close(); });
  const uint16_t line2 = __LINE__; auto b = errorOf([&] { f.eof(); });
  const uint16_t line3 = __LINE__; auto c = errorOf([&] { t.readInteger(); });
  // Stops the test here if one of the calls raised nothing, because the lines below look into all
  // three results.
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->place.segment, thisFile.segment);
  EXPECT_EQ(a->place.offset, line1);
  EXPECT_EQ(b->place.segment, thisFile.segment);
  EXPECT_EQ(b->place.offset, line2);
  EXPECT_EQ(c->place.offset, line3);
  EXPECT_NE(a->place.offset, b->place.offset);

  // An operating-system failure too; one call site gives one place, every time.
  for (int i = 0; i < 3; ++i) {
    // A new object each round, so the place can't come from something an earlier round left in it.
    RecordFile missing(1);
    missing.assign("NONE.DAT");
    const uint16_t line4 = __LINE__; auto e = errorOf([&] { missing.erase(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, 2);
    EXPECT_EQ(e->place.segment, thisFile.segment);
    EXPECT_EQ(e->place.offset, line4);
  }
}

}  // namespace

// Memory that runs out while a text file is read in leaves no handle open.
TEST_F(FilesTest, TextFileNotReadInForLackOfMemoryIsClosedAgain) {
  put("T.TXT", "line\r\n");
  // Reads end in std::bad_alloc instead of data, while open and close pass through and keep count
  // of the handles in use.
  struct OutOfMemory : FaultInjectingFileSystem {
    using FaultInjectingFileSystem::FaultInjectingFileSystem;
    int open(const std::string& name, Mode mode, int& handle) override {
      int err = FaultInjectingFileSystem::open(name, mode, handle);
      // A failed open hands out no handle, so it isn't counted.
      if (err == 0) ++openHandles;
      return err;
    }
    int read(int, void*, size_t, size_t&) override { throw std::bad_alloc(); }
    int close(int handle) override {
      --openHandles;
      return FaultInjectingFileSystem::close(handle);
    }
    int openHandles = 0;
  };
  std::unique_ptr<FileSystem> real = makePosixFileSystem();
  OutOfMemory faulty(*real);
  replaceServices({.files = &faulty});
  TextFile t;
  t.assign("T.TXT");
  // The exception arrives unchanged, not turned into a RunTimeError, and reset must have closed
  // the file on the way out.
  EXPECT_THROW(t.reset(), std::bad_alloc);
  EXPECT_FALSE(t.isOpen());
  // Zero means one close for each successful open; 1 would be a handle left open, -1 a second
  // close.
  EXPECT_EQ(0, faulty.openHandles);
}

namespace {

// Another program putting a new file in the place of the one opened, just
// before the lock is taken: the first `times` locks find a new file renamed
// over the name, as an import or a sort finishing at that moment leaves it.
class RenamedBeforeTheLock : public FileSystemWrapper {
 public:
  RenamedBeforeTheLock(FileSystem& target, std::string name, int times)
      : FileSystemWrapper(target), name_(std::move(name)), times_(times) {}
  int lock(int handle) override {
    if (locks_++ < times_) {
      const std::string next = "NEW" + std::to_string(locks_);
      std::ofstream(next, std::ios::binary) << "NEW" << locks_;
      fs::rename(next, name_);
    }
    return FileSystemWrapper::lock(handle);
  }
  int locks() const { return locks_; }

 private:
  std::string name_;
  int times_;
  int locks_ = 0;
};
// clang-format on

}  // namespace

// The lock holds the file that has the name once it is taken, opened as the
// first was (a file opened to read stays one that is not written).
TEST_F(FilesTest, TheLockHoldsTheFileThatHasTheNameAfterIt) {
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read only" : "read and write");
    put("DATA.DAT", "OLD1");
    auto posix = makePosixFileSystem();
    RenamedBeforeTheLock racing(*posix, "DATA.DAT", 2);
    ScopedServices services({.files = &racing});
    RecordFile f(kSize);
    f.assign("DATA.DAT");
    if (readOnly) f.resetReadOnly();
    else f.reset();
    f.lock();
    EXPECT_EQ(3, racing.locks()) << "locked again after each new file";
    char r[kSize + 1] = {};
    f.read(r);
    EXPECT_STREQ("NEW2", r) << "the records of the file under the name";
    if (readOnly) {
      EXPECT_EQ(5, codeOf([&] { f.write("XXXX"); }));
    } else {
      f.seek(0);
      f.write("MINE");
    }
    // Another copy that opens the name now is refused: the lock is on it.
    RecordFile other(kSize);
    other.assign("DATA.DAT");
    other.resetReadOnly();
    EXPECT_FALSE(other.tryLock());
    other.close();
    f.close();
    EXPECT_EQ(readOnly ? "NEW2" : "MINE", get("DATA.DAT"));
  }
}

// A name that never stops changing under the locks is given up with 5.
TEST_F(FilesTest, ANameThatKeepsChangingUnderTheLockIsRefused) {
  put("DATA.DAT", "OLD1");
  auto posix = makePosixFileSystem();
  RenamedBeforeTheLock racing(*posix, "DATA.DAT", 1000);
  ScopedServices services({.files = &racing});
  RecordFile f(kSize);
  f.assign("DATA.DAT");
  f.reset();
  EXPECT_EQ(5, codeOf([&] { f.lock(); }));
  EXPECT_LT(racing.locks(), 10) << "a bounded number of tries";
}

// What a user names as an input or an output: a FIFO or a device is read or
// written as it is; a data file's modes still take plain files only, and a
// plain file is never opened as a device to be written over in place.
TEST_F(FilesTest, InputsAndOutputsThatAreNoPlainFiles) {
  put("plain.txt", "abc");
  fs::create_directory("folder");
  ASSERT_EQ(0, ::mkfifo("fifo", 0644));
  fs::create_symlink("fifo", "link-to-fifo");
  const struct {
    const char* name;
    bool device;
  } kinds[] = {{"/dev/null", true},  {"fifo", true},    {"link-to-fifo", true},
               {"plain.txt", false}, {"folder", false}, {"missing", false}};
  for (const auto& k : kinds) EXPECT_EQ(k.device, isDeviceOrPipe(k.name)) << k.name;

  const std::unique_ptr<FileSystem> owned = makePosixFileSystem();
  FileSystem& files = *owned;
  int handle = -1;
  EXPECT_EQ(0, files.open("/dev/null", FileSystem::Mode::WriteDevice, handle));
  EXPECT_EQ(0, files.write(handle, "x", 1));
  EXPECT_EQ(0, files.close(handle));
  EXPECT_EQ(EEXIST, files.open("plain.txt", FileSystem::Mode::WriteDevice, handle));
  EXPECT_EQ(-1, handle);
  EXPECT_EQ(EISDIR, files.open("folder", FileSystem::Mode::WriteDevice, handle));
  EXPECT_EQ(ENOENT, files.open("missing", FileSystem::Mode::WriteDevice, handle));
  EXPECT_EQ("abc", get("plain.txt"));

  EXPECT_EQ(EACCES, files.open("fifo", FileSystem::Mode::ReadOnly, handle)) << "a data file is a plain file";
  EXPECT_EQ(EISDIR, files.open("folder", FileSystem::Mode::ReadAny, handle));
  ASSERT_EQ(0, files.open("plain.txt", FileSystem::Mode::ReadAny, handle));
  files.close(handle);
  // A FIFO opened for reading waits for its writer, then reads to its end.
  const pid_t writer = ::fork();
  if (writer == 0) {
    std::ofstream("fifo") << "through the fifo";
    ::_exit(0);
  }
  ASSERT_EQ(0, files.open("link-to-fifo", FileSystem::Mode::ReadAny, handle));
  char buffer[64] = {};
  size_t got = 0;
  EXPECT_EQ(0, files.read(handle, buffer, sizeof buffer, got));
  EXPECT_EQ("through the fifo", std::string(buffer, got));
  files.close(handle);
  int status = 0;
  ::waitpid(writer, &status, 0);
}
