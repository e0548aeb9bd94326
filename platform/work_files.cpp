/*
 * Resolves links, derives work names and gives finished content its real name by a rename. The new
 * content stays under the work name until that rename, and a guard is dismissed only once it has
 * succeeded, so an exception before then removes the work file and leaves the destination as it
 * was.
 */
#include "platform/work_files.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/run_time_error.h"

namespace platform {
namespace {

// Bounds the walk, so that links that point at each other cannot loop forever.
constexpr int kMostLinks = 40;

void check(int err, Where w) {
  if (err != 0) raiseRunTimeError(codeForErrno(err, true), w);
}

// The next name of a chain of links: false when `name` is no link.
bool followLink(std::string& name) {
  std::error_code error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error)) || error) return false;
  const std::filesystem::path to = std::filesystem::read_symlink(name, error);
  if (error || to.empty()) return false;
  // For example, a link "data/a" whose target reads "b" leads to "data/b", not to "b" in the
  // current folder.
  name = to.is_absolute() ? to.string() : folderOf(name) + to.string();
  return true;
}

// Writes `content` whole into the work file, on the disk, and closes it.
void writeWorkFile(const std::string& work, std::span<const uint8_t> content, Where w) {
  FileSystem& fs = fileSystem();
  int handle = -1;
  check(fs.open(work, FileSystem::Mode::Create, handle), w);
  int err = content.empty() ? 0 : fs.write(handle, content.data(), content.size());
  if (err == 0) err = fs.sync(handle);
  // Closed even after a failed write or sync, so that the handle is not leaked; a close error is
  // raised only when nothing failed before it.
  const int closeErr = fs.close(handle);
  check(err != 0 ? err : closeErr, w);
}

}  // namespace

std::string folderOf(const std::string& name) {
  const std::string::size_type slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string linkTarget(const std::string& name) {
  std::string at = name;
  for (int n = 0; n < kMostLinks && followLink(at); ++n) {
  }
  return at;
}

std::string workNameFor(const std::string& name) {
  const std::string::size_type start = folderOf(name).size();
  const std::string::size_type dot = name.rfind('.');
  // A dot in the folder part is no extension: in "my.dir/FILE" the name starts at 7 and the dot is
  // at 2, so the result is "my.dir/FILE.$$$".
  const std::string stem = dot == std::string::npos || dot < start ? name : name.substr(0, dot);
  return stem + ".$$$";
}

WorkFileGuard::~WorkFileGuard() {
  if (armed_) fileSystem().remove(name_);
}

// The guard's name is built from target_, which works because target_ is declared first in the
// class and so is initialised first.
FileReplacement::FileReplacement(const std::string& file, const std::string& workName)
    : target_(linkTarget(file)), guard_(folderOf(target_) + workName) {}

FileReplacement::FileReplacement(const std::string& file)
    : target_(linkTarget(file)), guard_(workNameFor(target_)) {}

void FileReplacement::putInPlace(Where w) {
  replaceFile(guard_.name(), target_, w);
  guard_.dismiss();
}

FileOpening openOrCreate(RecordFile& file, std::span<const uint8_t> content, Where w) {
  if (file.resetExisting(w)) return FileOpening::Existing;
  WorkFileGuard work(workNameFor(file.name()));
  writeWorkFile(work.name(), content, w);
  const int err = fileSystem().rename(work.name(), file.name());
  // A file that took the name meanwhile is the one opened; the work file goes.
  if (err != EEXIST) check(err, w);
  if (err == 0) work.dismiss();
  file.reset(w);
  return err == 0 ? FileOpening::Created : FileOpening::Existing;
}

}  // namespace platform
