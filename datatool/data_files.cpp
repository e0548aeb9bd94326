#include "datatool/data_files.h"

#include <iostream>
#include <iterator>

#include "datatool/command.h"
#include "datatool/output_file.h"
#include "platform/core/run_time_error.h"
#include "platform/files/work_files.h"
#include "platform/machine/machine.h"

namespace datatool {
namespace {

// A file held elsewhere ends a command that would replace it; one that
// only reads goes on, the file read as it stands.
void lockFor(HeldFile::Use use, platform::RecordFile& file, const std::string& path) {
  try {
    file.lock();
  } catch (const platform::RunTimeError& e) {
    if (e.code != platform::errors::kAccessDenied) throw;
    if (use == HeldFile::Use::Write)
      throw CommandFailure{kExitLocked, path + ": open in Parvella or a sort program; close it there and try again"};
    std::cerr << "parvella-data: " << path << ": open in Parvella or a sort program; read as it stands on the disk\n";
  }
}

void check(int err, const std::string& path, bool writing) {
  if (err != 0) failOnFile(path, platform::codeForErrno(err, writing));
}

}  // namespace

void failOnFile(const std::string& path, uint16_t code) {
  throw CommandFailure{kExitFileError,
                       path + ": " + platform::errorMessage(code) + " (run-time error " + std::to_string(code) + ")"};
}

// Only a file that is not there counts as missing: one that could not be
// opened for another reason (forbidden, a failing disk) ends the command
// instead of being taken as empty and written over. A file to be replaced
// is opened for writing, as the program opens a database, so that one the
// user may not write is refused before anything is done.
HeldFile::HeldFile(const std::string& path, int recordSize, bool mayBeMissing, Use use)
    : path_(path), file_(recordSize) {
  onFile(path, [&] {
    file_.assign(path);
    try {
      if (use == Use::Write) file_.reset();
      else file_.resetReadOnly();
    } catch (const platform::RunTimeError& e) {
      if (mayBeMissing && e.code == platform::errors::kFileNotFound) return;
      throw;
    }
    if (use == Use::Write && platform::writeProtected(path))
      platform::raiseRunTimeError(platform::errors::kAccessDenied);
    lockFor(use, file_, path);
  });
}

int64_t HeldFile::bytesOnDisk() {
  if (!exists()) return 0;
  return onFile(path_, [&] {
    platform::RecordFile bytes(1);
    bytes.assign(path_);
    bytes.resetReadOnly();
    return bytes.size();
  });
}

std::vector<uint8_t> HeldFile::readAll() {
  if (!exists()) return {};
  return onFile(path_, [&] {
    const auto size = static_cast<size_t>(file_.recordSize());
    std::vector<uint8_t> bytes(static_cast<size_t>(file_.size()) * size);
    file_.seek(0);
    for (size_t at = 0; at < bytes.size(); at += size) file_.read(bytes.data() + at);
    return bytes;
  });
}

// Written whole under the work name beside the file (or beside the file a
// link leads to, the link kept), then put in its place; whatever ends the
// import before, the work file goes.
void HeldFile::replaceWith(std::span<const uint8_t> bytes) {
  platform::FileReplacement replacement(path_);
  onFile(replacement.workFile(), [&] {
    platform::RecordFile out(file_.recordSize());
    out.setWriteBehind(true);
    out.assign(replacement.workFile());
    out.rewrite();
    const auto size = static_cast<size_t>(file_.recordSize());
    for (size_t at = 0; at + size <= bytes.size(); at += size) out.write(bytes.data() + at);
    out.sync();
    out.close();
    replacement.putInPlace();
  });
}

namespace {

// A whole file opened in `mode`, read in pieces.
std::string readWhole(const std::string& path, platform::FileSystem::Mode mode) {
  platform::FileSystem& fs = platform::fileSystem();
  int handle = -1;
  check(fs.open(path, mode, handle), path, false);
  std::string text;
  char piece[64 * 1024];
  for (;;) {
    size_t got = 0;
    const int err = fs.read(handle, piece, sizeof piece, got);
    if (err != 0) {
      fs.close(handle);
      check(err, path, false);
    }
    text.append(piece, got);
    if (got < sizeof piece) break;
  }
  check(fs.close(handle), path, false);
  return text;
}

}  // namespace

std::string readInputFile(const std::string& path) {
  if (path == "-") return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  return readWhole(path, platform::FileSystem::Mode::ReadOnly);
}

std::string readUserInput(const std::string& path) {
  if (path == "-") return readInputFile(path);
  return readWhole(path, platform::FileSystem::Mode::ReadAny);
}

void writeOutputFile(const std::string& path, const std::string& text) {
  OutputFile out(path);
  out.write(text);
  out.finish();
}

}  // namespace datatool
