// Record files read ahead in blocks and, when asked, write behind: the same
// records and the same errors at the same calls, with far fewer calls.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/core/run_time_error.h"
#include "platform/files/files.h"
#include "platform/machine/machine.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Does not divide 64 KB: 166 whole records fit, with 298 bytes left over.
constexpr int kSize = 393;

// The number is padded with blanks to 392 characters and closed by a bar, so a read that is off by
// a single byte no longer matches. The extra byte in the buffer is for the zero that snprintf
// adds.
std::string recordOf(int i) {
  char text[kSize + 1];
  std::snprintf(text, sizeof text, "%-392d|", i);
  return std::string(text, kSize);
}

// Counts the calls and fails a read that covers the byte `failByte`, or
// every read of more than `failAbove` bytes.
class WatchedFiles : public FileSystemWrapper {
 public:
  WatchedFiles() : FileSystemWrapper(realFileSystem()) {}
  int reads = 0, writes = 0, sizes = 0, seeks = 0;
  // Mirrors the file position so that read can tell which bytes it covers. There is one for all
  // handles, so failByte makes sense only with a single file in use.
  int64_t at = 0;
  std::optional<int64_t> failByte;
  size_t failAbove = SIZE_MAX;
  int writeErr = 0;

  int read(int handle, void* buffer, size_t n, size_t& got) override {
    ++reads;
    got = 0;
    if (n > failAbove) return EIO;
    // The read covers at up to, but not including, at + n.
    if (failByte && *failByte >= at && *failByte < at + static_cast<int64_t>(n)) return EIO;
    int err = FileSystemWrapper::read(handle, buffer, n, got);
    at += static_cast<int64_t>(got);
    return err;
  }
  int write(int handle, const void* buffer, size_t n) override {
    ++writes;
    if (writeErr) return writeErr;
    at += static_cast<int64_t>(n);
    return FileSystemWrapper::write(handle, buffer, n);
  }
  int seek(int handle, int64_t offset) override {
    ++seeks;
    at = offset;
    return FileSystemWrapper::seek(handle, offset);
  }
  int size(int handle, int64_t& bytes) override {
    ++sizes;
    return FileSystemWrapper::size(handle, bytes);
  }
  int calls() const { return reads + writes + sizes + seeks; }
};

class RecordBufferTest : public ::testing::Test {
 protected:
  // Keeps the services that were in force, so TearDown can put them back before files is
  // destroyed.
  void SetUp() override { saved_ = replaceServices({.files = &files}); }
  void TearDown() override { restoreServices(saved_); }
  // Writes through its own stream and not through the watched services, so it leaves the counters
  // alone; bytesOf likewise sees only what has reached the file.
  static void writeRecords(int count) {
    std::ofstream out("DATA.DAT", std::ios::binary);
    for (int i = 0; i < count; ++i) out << recordOf(i);
  }
  static std::string bytesOf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void openData(RecordFile& f) {
    f.assign("DATA.DAT");
    f.reset();
    // Cleared after opening, so tests count only the calls their own reads and writes cause.
    files.reads = files.writes = files.sizes = files.seeks = 0;
  }
  static std::string readOne(RecordFile& f) {
    std::string r(kSize, '\0');
    f.read(r.data());
    return r;
  }
  // Gives the code of a RunTimeError, or nothing when the call succeeds. Any other exception
  // passes through and fails the test.
  static std::optional<uint16_t> errorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const RunTimeError& e) {
      return e.code;
    }
    return std::nullopt;
  }

  WatchedFiles files;
  Services saved_;
  testsupport::WorkingFolder work_{"parvella-buffer"};
};

TEST_F(RecordBufferTest, ReadingOnReadsBlocks) {
  writeRecords(1000);  // 393,000 bytes: seven blocks
  RecordFile f(kSize);
  openData(f);
  for (int i = 0; !f.eof(); ++i) ASSERT_EQ(recordOf(i), readOne(f)) << i;
  EXPECT_EQ(1000, f.position());
  EXPECT_LE(files.reads, 9) << "the first record alone, then blocks of 64 KB";
  EXPECT_LE(files.sizes, 12) << "the end is known inside a block";
  // Reading at the end of the file is error 100, with a buffer just as without one.
  EXPECT_EQ(100, errorOf([&] { readOne(f); }));
}

TEST_F(RecordBufferTest, AScanFromTheEndReadsBlocksBackward) {
  writeRecords(1000);
  RecordFile f(kSize);
  openData(f);
  for (int i = 999; i >= 0; --i) {
    f.seek(i);
    ASSERT_EQ(recordOf(i), readOne(f)) << i;
    // The position is the caller's, one past the record just read, wherever the block left the
    // underlying file.
    ASSERT_EQ(i + 1, f.position());
  }
  EXPECT_LE(files.reads, 9);
  // Counts seeks too: a thousand calls of f.seek must mostly be answered from the block.
  EXPECT_LE(files.calls(), 30);
}

TEST_F(RecordBufferTest, AReadAfterASeekElsewhereIsOneRecord) {
  writeRecords(1000);
  RecordFile f(kSize);
  openData(f);
  // The jumps of a binary search. Blocks would be wasted on them, so each costs one read of a
  // single record.
  for (int i : {500, 250, 375, 312, 343}) {
    f.seek(i);
    ASSERT_EQ(recordOf(i), readOne(f));
  }
  EXPECT_EQ(5, files.reads);
  f.seek(344);  // the next one, but after a seek: still one record
  ASSERT_EQ(recordOf(344), readOne(f));
  EXPECT_EQ(6, files.reads);
  f.seek(343);  // one step back is a neighbour, not yet a scan
  ASSERT_EQ(recordOf(343), readOne(f));
  EXPECT_EQ(7, files.reads);
  f.seek(342);  // the second step back: a block ending here
  ASSERT_EQ(recordOf(342), readOne(f));
  EXPECT_EQ(8, files.reads);
  for (int i = 341; i >= 200; --i) {
    f.seek(i);
    ASSERT_EQ(recordOf(i), readOne(f));
  }
  // A block of 166 records ending at 342 begins at 177, so 200 is still inside it.
  EXPECT_EQ(8, files.reads) << "all of them in that block";
}

TEST_F(RecordBufferTest, AWriteIsSeenByTheNextRead) {
  writeRecords(300);
  RecordFile f(kSize);
  openData(f);
  readOne(f);
  readOne(f);  // records 1 on are in a block now
  f.seek(5);
  const std::string changed(kSize, 'N');
  f.write(changed.data());
  // The write moved the position on to 6, as an unbuffered file would.
  EXPECT_EQ(recordOf(6), readOne(f));
  f.seek(5);
  EXPECT_EQ(changed, readOne(f));
  f.seek(299);
  // Cuts off record 299, where the seek left the position. The file now holds 299 records, and 298
  // is the last.
  f.truncate();
  f.seek(2);
  EXPECT_EQ(recordOf(2), readOne(f));
  EXPECT_EQ(299, f.size());
  f.seek(298);
  readOne(f);
  EXPECT_TRUE(f.eof()) << "a truncated file ends where it was cut";
}

TEST_F(RecordBufferTest, AReadErrorComesFromTheRecordThatHoldsIt) {
  writeRecords(400);
  const int bad = 250;
  // Byte 250 * 393 + 10 = 98,260. Blocks that cover it fail as a whole, though the records before
  // it are readable, so the error must wait until record 250 itself is asked for.
  files.failByte = static_cast<int64_t>(bad) * kSize + 10;
  RecordFile f(kSize);
  openData(f);
  for (int i = 0; i < bad; ++i) ASSERT_EQ(recordOf(i), readOne(f)) << "record " << i << " reads";
  EXPECT_EQ(100, errorOf([&] { readOne(f); })) << "the record with the bad byte";
  // A failed read does not move past the record.
  EXPECT_EQ(bad, f.position());
  // Backward, the same record fails, and only it.
  f.seek(399);
  for (int i = 399; i > bad; --i) {
    f.seek(i);
    ASSERT_EQ(recordOf(i), readOne(f)) << "record " << i << " reads";
  }
  f.seek(bad);
  EXPECT_EQ(100, errorOf([&] { readOne(f); }));
}

TEST_F(RecordBufferTest, BlocksThatCannotBeReadLeaveRecordsThatCan) {
  writeRecords(300);
  // Single records still read, so a failed block must lead to a smaller read and not to an error.
  files.failAbove = kSize;  // every read of more than one record fails
  RecordFile f(kSize);
  openData(f);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(recordOf(i), readOne(f)) << i;
  EXPECT_TRUE(f.eof());
}

TEST_F(RecordBufferTest, WriteBehindWritesInBlocksAndOnlyWhenAsked) {
  RecordFile f(kSize);
  f.assign("OUT.DAT");
  f.rewrite();
  f.setWriteBehind(true);
  files.writes = 0;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    // The string dies at the end of the statement, so a record that is kept has to be a copy.
    f.write(recordOf(i).data());
    expected += recordOf(i);
  }
  EXPECT_EQ(1000, f.size()) << "kept records count";
  EXPECT_LT(bytesOf("OUT.DAT").size(), expected.size()) << "the file lags behind";
  f.close();
  EXPECT_EQ(expected, bytesOf("OUT.DAT"));
  // One thousand records at 166 to a block need seven writes.
  EXPECT_LE(files.writes, 8);

  RecordFile g(kSize);
  g.assign("NOW.DAT");
  g.rewrite();
  g.write(recordOf(1).data());
  EXPECT_EQ(recordOf(1), bytesOf("NOW.DAT")) << "without write-behind a write reaches the file at once";
  g.close();
}

TEST_F(RecordBufferTest, AKeptWriteThatFailsIsReportedByTheNextSeekOrClose) {
  for (bool byClose : {false, true}) {
    SCOPED_TRACE(byClose ? "close" : "seek");
    RecordFile f(kSize);
    f.assign("OUT.DAT");
    f.rewrite();
    f.setWriteBehind(true);
    files.writeErr = ENOSPC;
    // Called outside errorOf: an exception here would fail the test, so the error must not surface
    // while the records are only kept.
    f.write(recordOf(0).data());  // kept, nothing written yet
    f.write(recordOf(1).data());
    if (byClose) {
      EXPECT_EQ(101, errorOf([&] { f.close(); }));
      EXPECT_FALSE(f.isOpen()) << "closed all the same";
    } else {
      // A seek has to write out the kept records first, and that is where the failure shows, as
      // error 101.
      EXPECT_EQ(101, errorOf([&] { f.seek(0); }));
      files.writeErr = 0;
      // The disk works again by now; an error here could only be the old one raised a second time.
      EXPECT_EQ(std::nullopt, errorOf([&] { f.flush(); })) << "reported once";
      f.close();
    }
    files.writeErr = 0;
  }
}

}  // namespace
