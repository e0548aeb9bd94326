#pragma once
// The files the command reads and writes, every call through the platform's
// file system. A failure ends the command with the file's name and the
// run-time error's message (exit code 3). A database or player file that
// Parvella or a sort program holds open ends an import with exit code 5;
// a command that only reads reads it all the same, and says so.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/run_time_error.h"
#include "platform/files/files.h"

namespace datatool {

// A database or player file, open and locked while the object lives, so
// that neither Parvella nor a sort program opens it meanwhile.
class HeldFile {
 public:
  enum class Use {
    // Only read: a file Parvella or a sort program holds is read as it
    // stands, with a line on standard error that it is open there.
    Read,
    // Read and replaced: a file held elsewhere ends the command (exit code
    // 5), and one the user may not write (run-time error 5, exit code 3),
    // whoever runs the command: a file no one may write is kept as it is.
    Write,
  };
  // A missing file is held as missing when mayBeMissing, else an error.
  HeldFile(const std::string& path, int recordSize, bool mayBeMissing, Use use = Use::Read);
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool exists() const { return file_.isOpen(); }
  // The file's length in bytes, a part of a record at the end included.
  int64_t bytesOnDisk();
  const std::string& path() const { return path_; }
  // Every whole record, one after another.
  std::vector<uint8_t> readAll();
  // Puts `bytes` (whole records) in the file's place: written under the
  // work name beside it, synced, and renamed over it in one step, so the
  // file is the old one or the new one at every moment. A file kept as a
  // link stays one, the file it leads to replaced (platform::FileReplacement).
  // The work file is removed after a failure. Only for a file held for
  // writing (Use::Write).
  void replaceWith(std::span<const uint8_t> bytes);

 private:
  std::string path_;
  platform::RecordFile file_;
};

// A whole file of the data folder (a plain file only); "-" is standard input.
std::string readInputFile(const std::string& path);
// A whole input the user names: standard input for "-", or anything that
// can be read, a FIFO or what a shell's <(...) gives (/dev/fd/N) as well
// as a plain file.
std::string readUserInput(const std::string& path);
// Writes the text to the output as OutputFile does (datatool/output_file.h):
// standard output for "-", a device or pipe as it is, or a file put in
// place whole.
void writeOutputFile(const std::string& path, const std::string& text);

// Runs `step` with a run-time error turned into the command's failure for
// the file.
template <class Step>
auto onFile(const std::string& path, Step&& step) -> decltype(step());
[[noreturn]] void failOnFile(const std::string& path, uint16_t code);

template <class Step>
auto onFile(const std::string& path, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const platform::RunTimeError& e) {
    failOnFile(path, e.code);
  }
}

}  // namespace datatool
