/*
 * Sends a command's output through a buffer to standard output, to a device or pipe, or to a work
 * file that takes the named file's place at the end. The constructor picks the way, write()
 * gathers and passes on pieces, and finish() must be called last, since the destructor drops what
 * is still in the buffer. A separate check refuses output names that lead to the data files; it
 * opens nothing itself.
 */
#include "datatool/output_file.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "datatool/data_files.h"
#include "platform/core/run_time_error.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "platform/machine/machine.h"

namespace datatool {
namespace {

// Callers pass the name the user gave, so an error on the work file is reported under that name
// too.
void check(int err, const std::string& path) {
  if (err != 0) failOnFile(path, platform::codeForErrno(err, true));
}

[[noreturn]] void refuse(const std::string& output, const std::string& what) {
  throw CommandFailure{kExitUsage, output + ": is " + what + "; name another file for the output"};
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
  kept_.reserve(kPieceBytes);
  if (path == "-") return;
  platform::FileSystem& fs = platform::fileSystem();
  if (platform::isDeviceOrPipe(path)) {
    check(fs.open(path, platform::FileSystem::Mode::WriteDevice, handle_), path);
    return;
  }
  onFile(path, [&] { replacement_.emplace(path, platform::WorkName::Unique); });
  // onFile returns only once the replacement is made.
  check(fs.open(replacement_->workFile(), platform::FileSystem::Mode::Create,
                handle_),  // NOLINT(bugprone-unchecked-optional-access)
        path);
}

OutputFile::~OutputFile() {
  // This runs before the members are destroyed, so the work file is closed by the time
  // replacement_ goes.
  if (handle_ >= 0) platform::fileSystem().close(handle_);
}

void OutputFile::write(std::string_view text) {
  // With 60,000 bytes kept and 10,000 coming, the sum passes 65,536: the 60,000 go out first and
  // the 10,000 are kept. A text of a whole piece or more skips the buffer, which is empty by then,
  // so the order holds.
  if (kept_.size() + text.size() > kPieceBytes) {
    writeOut(kept_);
    kept_.clear();
  }
  if (text.size() >= kPieceBytes) writeOut(text);
  else kept_.append(text);
}

void OutputFile::writeOut(std::string_view text) {
  if (text.empty()) return;
  if (path_ == "-") {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!std::cout) throw CommandFailure{kExitFileError, "standard output: cannot be written"};
    return;
  }
  check(platform::fileSystem().write(handle_, text.data(), text.size()), path_);
}

void OutputFile::finish() {
  writeOut(kept_);
  kept_.clear();
  if (path_ == "-") {
    std::cout.flush();
    if (!std::cout) throw CommandFailure{kExitFileError, "standard output: cannot be written"};
    return;
  }
  platform::FileSystem& fs = platform::fileSystem();
  // A device or a pipe has nothing to sync: what it took is gone on.
  int err = replacement_ ? fs.sync(handle_) : 0;
  // The file is closed even when the sync failed, and handle_ is reset before check can throw, so
  // the destructor does not close it again. Only a file synced and closed without error is put in
  // place.
  const int closed = fs.close(handle_);
  handle_ = -1;
  check(err != 0 ? err : closed, path_);
  if (replacement_) onFile(path_, [&] { replacement_->putInPlace(); });
}

bool isDataFileName(const std::string& name) {
  // The length of 12 is that of "parvella.cnf" itself, so a longer name with that ending does not
  // match.
  return endsWithInAnyCase(name, ".dat") || (name.size() == 12 && endsWithInAnyCase(name, "parvella.cnf"));
}

void refuseDataFileAsOutput(const Invocation& invocation, const std::string& output, const std::string& source) {
  if (output.empty() || output == "-") return;
  if (!source.empty() && platform::sameFile(output, source)) refuse(output, source + ", the file being read");
  const std::string folder = invocation.dataFolder.empty() ? "." : invocation.dataFolder;
  // The folder's names, and the fixed ones should the folder not be listed.
  std::vector<std::string> names;
  if (platform::folderNames(folder, names) != 0) names.clear();
  // Sorted, so that the name in the message does not depend on the order of the listing.
  std::sort(names.begin(), names.end());
  names.insert(names.end(), {"OVERVIEW.DAT", "COURSE.DAT", "PARVELLA.CNF"});
  for (const std::string& name : names)
    if (isDataFileName(name) && platform::sameFile(output, dataPath(invocation, name)))
      refuse(output, name + ", a data file of the folder");
}

}  // namespace datatool
