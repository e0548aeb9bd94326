#pragma once
// Files of fixed-size records and text files. Every failure raises a
// RunTimeError with the code of the failing operation, placed where the
// caller called; the codes are those the program's error messages name.
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/machine/machine.h"

namespace platform {

using Where = std::source_location;

// The files go through fileSystem() (platform/machine/machine.h).

// A file of fixed-size records. Reads and appends reach the file system in
// blocks of at least kBlockBytes where that helps:
// - Read-ahead: a read that goes on a second time in a row from the record
//   read just before it (the next one, or after a seek the one before it, as
//   a scan from the end does) reads a whole block in one call, forward or
//   backward from there;
//   reads and seeks inside that block then need no call at all. Any other
//   read is one call for one record, so a read after a seek elsewhere costs
//   what it always has. A write or truncate drops the block, and a block
//   that could not be read gives way to reading the one record, so every
//   error comes from the record the program asked for.
// - Write-behind, only when asked for (setWriteBehind, for a file written
//   from start to end in one go): consecutive writes are kept and written in
//   blocks. The file then lags behind the writes, and a write error is
//   raised by the next seek, read, truncate, flush or close instead of the
//   write itself. Otherwise every write reaches the file system at once.
class RecordFile {
 public:
  static constexpr size_t kBlockBytes = 64 * 1024;

  explicit RecordFile(int recordSize = 1) : recordSize_(recordSize) {}
  ~RecordFile();  // writes what is kept and closes, quietly
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  void assign(const std::string& name) { name_ = name; }
  const std::string& name() const { return name_; }
  int recordSize() const { return recordSize_; }
  bool isOpen() const { return handle_ >= 0; }
  // Off: every read is one call for one record (for a test that watches the
  // file system's calls to see the program's own order of reads).
  void setReadAhead(bool on) { readAhead_ = on; }
  void setWriteBehind(bool on) { writeBehind_ = on; }

  // Every operation but assign, erase and rename needs the file open: 103
  // when it is not. Opening an open file closes it first; opening, erasing or
  // renaming with no name assigned is 102.
  void reset(Where w = Where::current());  // open an existing file (2 when missing)
  // The same, for reading only (files that may be write-protected, as the
  // help files); write and truncate then fail with 5.
  void resetReadOnly(Where w = Where::current());
  // Opens an existing file as reset does; false, opening nothing, when no
  // file has the name (platform/files/work_files.h's openOrCreate builds on it).
  bool resetExisting(Where w = Where::current());
  // Creates the file anew: whatever has the name is removed first, and the
  // new file is made exclusively, never through a link (FileSystem::Mode::Create).
  void rewrite(Where w = Where::current());
  void close(Where w = Where::current());  // 103 when not open
  // Records counted from 0; seek to size() is the end, beyond it is 100.
  void seek(int64_t record, Where w = Where::current());
  void read(void* record, Where w = Where::current());  // 100 past the end
  void write(const void* record, Where w = Where::current());
  // Writes what write-behind keeps.
  void flush(Where w = Where::current());
  // Whole records straight between the caller's memory and the file, one
  // call for many, for a program that moves all of a file's records (the
  // sort program):
  // - readRecords reads count records from the position into records and
  //   is true; false, leaving the position where it was, when the call fails
  //   or comes back short: the caller then reads them one by one, so that an
  //   error comes from the record it concerns. The records come from the
  //   file even where a block read ahead holds them (the block is dropped).
  // - writeRecords writes count records at the position, after what
  //   write-behind keeps, in one call whose error is raised at once.
  bool readRecords(void* records, int64_t count, Where w = Where::current());
  void writeRecords(const void* records, int64_t count, Where w = Where::current());
  int64_t position(Where w = Where::current()) const;
  int64_t size(Where w = Where::current()) const;  // whole records
  bool eof(Where w = Where::current()) const;
  // Drops everything from the position on. Nothing in the programs cuts a
  // file short today; it stays with the runtime's other calls on a record
  // file, and its tests hold how a cut drops the read-ahead block.
  void truncate(Where w = Where::current());
  // Everything written so far reaches the disk before this returns.
  void sync(Where w = Where::current());
  // An advisory lock on the file until it is closed: 5 while another copy
  // of the program holds the file locked. The lock holds the file that has
  // the name once it is taken: where another program put a new file in the
  // place of the one opened (renamed over it) before the lock was taken,
  // the name is opened again, in the same way, and locked anew; 5 when the
  // name keeps changing under the locks.
  void lock(Where w = Where::current());
  // The same, but false where lock gives 5 because another copy holds the
  // file: no lock then, the file still open.
  bool tryLock(Where w = Where::current());
  // The named file, which must be closed (5 when open). rename never
  // replaces an existing file (5); afterwards the file is assigned to `to`.
  // The programs put files in place with replaceFile and the work files
  // (platform/files/work_files.h); rename is the runtime's own call beside erase.
  void erase(Where w = Where::current());
  void rename(const std::string& to, Where w = Where::current());

 private:
  void open(FileSystem::Mode mode, Where w);
  int openHandle(FileSystem::Mode mode, Where w);
  void closeQuietly();
  void checkOpen(Where w) const;
  int moveTo(int64_t byte);
  void moveOrRaise(int64_t byte, bool writing, Where w);
  int writePending();
  void cutToWholeRecords();
  bool inBlock(int64_t record) const { return record >= blockFirst_ && record < blockFirst_ + blockCount_; }
  void dropBlock() {
    blockCount_ = 0;
    lastRead_ = -1;
  }
  bool readBlock(int64_t first, int64_t count);
  void readOne(void* record, Where w);
  int64_t recordsPerBlock() const;

  std::string name_;
  int recordSize_;
  int handle_ = -1;
  bool readOnly_ = false;
  int64_t position_ = 0;
  int64_t osAt_ = -1;                  // where the handle stands, in bytes; -1 unknown
  std::vector<unsigned char> buffer_;  // one record, read aside

  bool readAhead_ = true;
  std::vector<unsigned char> block_;  // whole records from blockFirst_
  int64_t blockFirst_ = 0, blockCount_ = 0;
  int64_t lastRead_ = -1;  // the record read last, -1 after a write
  bool seekedSinceRead_ = false;
  int runStep_ = 0, runSteps_ = 0;  // reads one record on (1) or back (-1), how many in a row
  bool blockFailed_ = false;        // one record per call until the next seek

  bool writeBehind_ = false;
  std::vector<unsigned char> pending_;  // records kept from pendingFirst_
  int64_t pendingFirst_ = 0;
};

class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Lines end with CR LF, LF or CR; a Ctrl-Z (26) ends the text. Reading a
  // file open for writing is 104, writing one open for reading 105, any of
  // them on a closed file 103. Writes reach the file at once.
  void assign(const std::string& name) { name_ = name; }
  bool isOpen() const { return handle_ >= 0; }
  void reset(Where w = Where::current());  // for reading (2 when missing)
  // For writing, created anew as RecordFile::rewrite creates a file.
  void rewrite(Where w = Where::current());
  void close(Where w = Where::current());
  bool eof(Where w = Where::current());
  // Skips blanks, tabs and line ends; true when the text ends after them.
  bool seekEof(Where w = Where::current());
  // The rest of the line, at most maxLength characters of it; the rest of
  // the line and its end are skipped. Empty at the end of the file.
  std::string readLine(size_t maxLength = 255, Where w = Where::current());
  // Skips blanks, tabs and line ends, takes the characters up to the next
  // blank, tab or line end as a number (106 when they are not one), then
  // skips the rest of the line. 0 when the file ends first. A number is an
  // optional sign and decimal digits or "$" and hexadecimal digits, within
  // 32 bits (106 beyond); callers keep as many bits as they need.
  int32_t readInteger(Where w = Where::current());
  // The text without a line end. The programs write whole lines; the tests
  // build a line in pieces with it to see every write reach the file.
  void writeText(const std::string& text, Where w = Where::current());
  void writeLine(const std::string& text, Where w = Where::current());  // CR LF after it
  // Everything written so far reaches the disk before this returns.
  void sync(Where w = Where::current());

 private:
  void checkReading(Where w) const;
  void checkWriting(Where w) const;
  // The next character, or -1 at the end of the text; reads the next piece
  // of the file when the one read before is used up.
  int peek(Where w = Where::current());
  bool readPiece(Where w);
  void skipLine();
  std::string name_;
  int handle_ = -1;
  bool writing_ = false;
  // When reading: the piece of the file read last, and where in it the
  // reading stands. Only as much of the file is read as the reading uses.
  std::vector<char> data_;
  size_t at_ = 0;
  bool ended_ = false;  // the end of the file, or a Ctrl-Z, is in data_
};

// True when the file can be opened for reading and closed again; creates
// and changes nothing, never raises.
bool fileExists(const std::string& name);
// True when no one may write the file: none of the write permissions of its
// owner, its group and the others is set, as a file marked read-only is
// kept from every program whoever runs it (the file a link leads to counts).
// False when it cannot be found; never raises.
bool writeProtected(const std::string& name);
// Removes the file where it can and never raises: what is left of a file
// that could not be finished, cleared away on the way to reporting why.
void eraseFileQuietly(const std::string& name);
// True when both names lead to one file on the disk (one name, a link,
// or a folder reached two ways); false when either cannot be found.
bool sameFile(const std::string& a, const std::string& b);
// True when the name leads (through any links) to a device, a FIFO, a pipe
// or a socket: something written to as it is, not a file to replace.
// False for a plain file, a folder, or a name that cannot be found.
bool isDeviceOrPipe(const std::string& name);
// Renames `from` over `to` in one step: at every moment, even across a crash,
// `to` names the old file or the new one. 5 when `to` is a folder.
void replaceFile(const std::string& from, const std::string& to, Where w = Where::current());

}  // namespace platform
