#pragma once
// Files of fixed-size records and text files. Every failure raises a
// RunTimeError with the code of the failing operation, placed where the
// caller called; the codes are those the program's error messages name.
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/machine.h"

namespace platform {

using Where = std::source_location;

// The files go through fileSystem() (platform/machine.h).

class RecordFile {
 public:
  explicit RecordFile(int recordSize = 1) : recordSize_(recordSize) {}
  ~RecordFile();  // closes quietly
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  void assign(const std::string& name) { name_ = name; }
  const std::string& name() const { return name_; }
  void setRecordSize(int size) { recordSize_ = size; }
  int recordSize() const { return recordSize_; }
  bool isOpen() const { return handle_ >= 0; }

  // Every operation but assign, erase and rename needs the file open: 103
  // when it is not. Opening an open file closes it first; opening, erasing or
  // renaming with no name assigned is 102.
  void reset(Where w = Where::current());    // open an existing file (2 when missing)
  // The same, for reading only (files that may be write-protected, as the
  // help files); write and truncate then fail with 5.
  void resetReadOnly(Where w = Where::current());
  void rewrite(Where w = Where::current());  // create it, or empty it
  void close(Where w = Where::current());    // 103 when not open
  // Records counted from 0; seek to size() is the end, beyond it is 100.
  void seek(int64_t record, Where w = Where::current());
  void read(void* record, Where w = Where::current());   // 100 past the end
  void write(const void* record, Where w = Where::current());
  int64_t position(Where w = Where::current()) const;
  int64_t size(Where w = Where::current()) const;  // whole records
  bool eof(Where w = Where::current()) const;
  void truncate(Where w = Where::current());       // drops everything from the position on
  // Everything written so far reaches the disk before this returns.
  void sync(Where w = Where::current());
  // The named file, which must be closed (5 when open). rename never
  // replaces an existing file (5); afterwards the file is assigned to `to`.
  void erase(Where w = Where::current());
  void rename(const std::string& to, Where w = Where::current());

 private:
  void open(FileSystem::Mode mode, Where w);
  void checkOpen(Where w) const;
  void moveTo(int64_t byte, bool writing, Where w);
  std::string name_;
  int recordSize_;
  int handle_ = -1;
  bool readOnly_ = false;
  int64_t position_ = 0;
  int64_t osAt_ = -1;  // where the handle stands, in bytes; -1 unknown
  std::vector<unsigned char> buffer_;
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
  void reset(Where w = Where::current());    // for reading (2 when missing)
  void rewrite(Where w = Where::current());  // for writing, created or emptied
  void close(Where w = Where::current());
  bool eof(Where w = Where::current());
  // The rest of the line, at most maxLength characters of it; the rest of
  // the line and its end are skipped. Empty at the end of the file.
  std::string readLine(size_t maxLength = 255, Where w = Where::current());
  // Skips blanks, tabs and line ends, takes the characters up to the next
  // blank, tab or line end as a number (106 when they are not one), then
  // skips the rest of the line. 0 when the file ends first. A number is an
  // optional sign and decimal digits or "$" and hexadecimal digits, within
  // 32 bits (106 beyond); callers keep as many bits as they need.
  int32_t readInteger(Where w = Where::current());
  void writeText(const std::string& text, Where w = Where::current());
  void writeLine(const std::string& text, Where w = Where::current());  // CR LF after it

 private:
  void checkReading(Where w) const;
  void checkWriting(Where w) const;
  int peek();  // the next character, or -1 at the end of the text
  void skipLine();
  std::string name_;
  int handle_ = -1;
  bool writing_ = false;
  std::vector<char> data_;  // the whole file, when reading
  size_t at_ = 0;
};

// True when the file can be opened for reading and closed again; creates
// and changes nothing, never raises.
bool fileExists(const std::string& name);
void eraseFile(const std::string& name, Where w = Where::current());
// Never replaces an existing file: 5 when `to` exists.
void renameFile(const std::string& from, const std::string& to, Where w = Where::current());
// Renames `from` over `to` in one step: at every moment, even across a crash,
// `to` names the old file or the new one. 5 when `to` is a folder.
void replaceFile(const std::string& from, const std::string& to, Where w = Where::current());

}  // namespace platform
