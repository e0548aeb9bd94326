#pragma once
// The copy of the module's database on a diskette: the file named by the
// drive letter, ":" and the database file's name, in the folder the drive
// letter stands for. A letter that names no folder (or a character that is
// no letter) is a drive that holds no files.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/files/files.h"
#include "platform/files/work_files.h"

// "A:OVERVIEW.DAT" for drive A and the overview database.
std::string disketteFileName(char drive);
// True when the drive holds the diskette file. The database file itself,
// reached through a drive mapped onto its folder, is no diskette file.
bool disketteFileExists(char drive);
// A diskette file being written. Its records go to `file`, under a work
// name beside the diskette file ("A:OVERVIEW.$$$"), which is put in its
// place only when whole, so that a copy that fails leaves the diskette's
// old file, or none, never a part of a new one. A diskette file kept as a
// symbolic link stays one: the work file is made beside the file it leads
// to and replaces that file. A copy given up for any reason removes its
// work file when it goes out of scope.
struct DisketteCopy {
  explicit DisketteCopy(int recordSize) : file(recordSize) {}
  std::optional<platform::FileReplacement> replacement;  // while a work file is being written
  platform::RecordFile file;                             // closed before the replacement goes
};
// Creates the work file anew in `copy.file`, written behind in blocks (a
// write error comes at the next flush, sync or close): 152 when the drive
// names no folder, 150 when its folder cannot be written, 5 when the
// diskette file would be the database file itself (nothing is written then).
void createDisketteFile(DisketteCopy& copy, char drive, platform::Where w = platform::Where::current());
// Syncs and closes the work file and puts it in place of the diskette file
// in one step.
void finishDisketteFile(DisketteCopy& copy, platform::Where w = platform::Where::current());
// The bytes of the diskette file already on the drive, 0 where there is
// none or it cannot be seen: space that is free again once the new file
// takes its place.
uint64_t disketteFileBytes(char drive);
// Opens the diskette file for reading in `file`.
void openDisketteFile(platform::RecordFile& file, char drive, platform::Where w = platform::Where::current());
// Free bytes on the drive; its run-time error when it cannot tell.
uint64_t disketteFreeSpace(char drive, platform::Where w = platform::Where::current());

// The split rule's figure while a diskette is written: the drive's free
// space after each record, with the bytes of the diskette's old file
// counted as free (the new file takes its place), read as the drive would
// give it after every record without asking it every time:
// - a drive with a capacity is asked once; afterwards its free space is
//   that less the bytes written since, as the drive would count them;
// - a drive on a real file system is asked once, then again once the bytes
//   written since reach half the room its answer left above kNearBytes
//   over the reserve, and after every record once within kNearBytes of the
//   reserve (the file system counts in blocks and keeps a little for its
//   own bookkeeping); the file is flushed before each question, so the
//   answer is the one the question after that record would have had.
// Where the file system's real free space could not hold the copy beside
// the diskette's old file, the old file is emptied first (the database
// still holds every record); the figure is the same as with it.
class DisketteSpace {
 public:
  static constexpr int64_t kNearBytes = 64 * 1024;

  // At the start of a diskette, its work file created and empty;
  // bytesToCopy is what is left of the database.
  DisketteSpace(char drive, uint64_t bytesToCopy, platform::Where w = platform::Where::current());
  // How many records of `bytes` each can be written one after the other
  // with more than `reserve` bytes free after each, known without asking
  // the drive (roomLeft would be true for each without a call).
  int64_t recordsWithoutAsking(uint64_t bytes, uint64_t reserve) const;
  // After that many bytes of such records were written.
  void wrote(uint64_t bytes) { written_ += static_cast<int64_t>(bytes); }
  // After `bytes` were written to `file`: whether more than `reserve` bytes
  // are free.
  bool roomLeft(platform::RecordFile& file, uint64_t bytes, uint64_t reserve,
                platform::Where w = platform::Where::current());

 private:
  void ask(platform::Where w);
  char drive_;
  bool counted_ = false;   // a drive with a capacity
  int64_t known_ = 0;      // free when last asked
  int64_t written_ = 0;    // since then
  int64_t reclaimed_ = 0;  // the old file's bytes the file system does not count free
};
