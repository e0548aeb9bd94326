/*
 * Puts new content in a file's place by way of a work file beside it. A replacement first settles
 * its target, following links where asked, then picks a work name in the target's folder and holds
 * it in a guard; the caller writes and closes that file before it is renamed over the target.
 * Opening a missing file goes a similar way, but its rename gives way to a file that appeared
 * meanwhile. Until the rename succeeds, the guard removes the work file on the way out.
 */
#include "platform/files/work_files.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/core/run_time_error.h"

namespace platform {
namespace {

// Bounds the walk, since links that lead to each other in a ring would keep it going for ever.
constexpr int kMostLinks = 40;
constexpr int kUniqueLetters = 6;
constexpr int kMostDraws = 100;
constexpr char kUniqueAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

void check(int err, Where w) {
  if (err != 0) raiseRunTimeError(codeForErrno(err, true), w);
}

// The next name of a chain of links: false when `name` is no link.
bool followLink(std::string& name) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose target is missing is still followed.
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error)) || error) return false;
  const std::filesystem::path to = std::filesystem::read_symlink(name, error);
  if (error || to.empty()) return false;
  name = to.is_absolute() ? to.string() : folderOf(name) + to.string();
  return true;
}

// Writes `content` whole into the work file, on the disk, and closes it.
void writeWorkFile(const std::string& work, std::span<const uint8_t> content, Where w) {
  FileSystem& fs = fileSystem();
  int handle = -1;
  check(fs.open(work, FileSystem::Mode::Create, handle), w);
  int err = content.empty() ? 0 : fs.write(handle, content.data(), content.size());
  // Synced before the caller renames it, so the final name is not given to content still on its
  // way to the disk.
  if (err == 0) err = fs.sync(handle);
  const int closeErr = fs.close(handle);
  check(err != 0 ? err : closeErr, w);
}

std::string stemOf(const std::string& name) {
  // A dot before the last component belongs to a folder: "a.b/report" has its dot at 1 and its
  // start at 4, and stays whole.
  const std::string::size_type start = folderOf(name).size();
  const std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos || dot < start ? name : name.substr(0, dot);
}

std::string randomLetters() {
  static std::mt19937 draw{std::random_device{}()};
  // Both bounds are included and sizeof counts the closing zero: 62 characters give a size of 63
  // and a last index of 61.
  std::uniform_int_distribution<size_t> pick(0, sizeof kUniqueAlphabet - 2);
  std::string letters;
  for (int i = 0; i < kUniqueLetters; ++i) letters += kUniqueAlphabet[pick(draw)];
  return letters;
}

// The work file for a replacement of `target`, reached from `file`.
std::string workFileFor(const std::string& file, const std::string& target, const std::string& workName,
                        WorkName naming, Where w) {
  std::string beside = folderOf(target) + workName;
  if (naming == WorkName::Fixed && target == file) return beside;
  return createUniqueWorkFile(beside, w);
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

std::string workNameFor(const std::string& name) { return stemOf(name) + ".$$$"; }

std::string createUniqueWorkFile(const std::string& name, Where w) {
  FileSystem& fs = fileSystem();
  // Starting from EEXIST lets the loop run; any other error ends it at once, and a clash on the
  // last draw is raised below.
  int err = EEXIST;
  for (int n = 0; n < kMostDraws && err == EEXIST; ++n) {
    std::string candidate = drawUniqueWorkName(name);
    int handle = -1;
    err = fs.open(candidate, FileSystem::Mode::CreateNew, handle);
    if (err == 0) {
      WorkFileGuard made(candidate);
      check(fs.close(handle), w);
      made.dismiss();
      return candidate;
    }
  }
  check(err, w);
  return {};
}

std::string drawUniqueWorkName(const std::string& name) { return stemOf(name) + "." + randomLetters() + ".$$$"; }

bool isUniqueWorkName(const std::string& name, const std::string& stem) {
  const std::string tail = ".$$$";
  // With the length settled first, the indexes below stay inside the name: for the stem "report",
  // 6 + 1 + 6 + 4 = 17.
  if (name.size() != stem.size() + 1 + kUniqueLetters + tail.size()) return false;
  if (name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.') return false;
  if (name.compare(name.size() - tail.size(), tail.size(), tail) != 0) return false;
  const std::string letters = name.substr(stem.size() + 1, kUniqueLetters);
  return letters.find_first_not_of(kUniqueAlphabet) == std::string::npos;
}

WorkFileGuard::~WorkFileGuard() {
  if (armed_) fileSystem().remove(name_);
}

FileReplacement::FileReplacement(const std::string& file, const std::string& workName, Where w)
    : FileReplacement(file, workName, Links::Followed, w) {}

// target_ must stay declared before guard_, whose initialiser reads it.
FileReplacement::FileReplacement(const std::string& file, const std::string& workName, Links links, Where w)
    : target_(links == Links::Followed ? linkTarget(file) : file),
      guard_(workFileFor(file, target_, workName, WorkName::Fixed, w)) {}

FileReplacement::FileReplacement(const std::string& file, WorkName naming, Where w)
    : target_(linkTarget(file)),
      guard_(workFileFor(file, target_, workNameFor(target_.substr(folderOf(target_).size())), naming, w)) {}

void FileReplacement::putInPlace(Where w) {
  replaceFile(guard_.name(), target_, w);
  // Dismissed only now, so an error raised by the replacement still removes the work file.
  guard_.dismiss();
}

FileOpening openOrCreate(RecordFile& file, std::span<const uint8_t> content, Where w) {
  if (file.resetExisting(w)) return FileOpening::Existing;
  WorkFileGuard work(workNameFor(file.name()));
  writeWorkFile(work.name(), content, w);
  const int err = fileSystem().rename(work.name(), file.name());
  // A file that took the name meanwhile is the one opened; the work file goes.
  if (err != EEXIST) check(err, w);
  // After the rename the work name is no longer ours, and an armed guard would remove whatever
  // took it next.
  if (err == 0) work.dismiss();
  file.reset(w);
  return err == 0 ? FileOpening::Created : FileOpening::Existing;
}

}  // namespace platform
