#pragma once
// Work files, and new content put in a file's place. The one way this
// program writes a file whole:
//
// - A work file is created anew. Whatever holds its name (a file a killed
//   run left behind, or a symbolic link planted there) is removed first, and
//   the file is then made with O_CREAT | O_EXCL | O_NOFOLLOW: nothing is ever
//   written through a link under a work file's name. RecordFile::rewrite,
//   TextFile::rewrite and FileSystem::Mode::Create all create files so.
// - A file the user keeps as a symbolic link stays a link. New content for
//   it replaces the file the link leads to: the work file is made in that
//   file's folder and renamed over that file, so nothing but the link's
//   target changes (FileReplacement). That folder is not the program's, so
//   the work file there takes a fresh name that no file holds (a unique
//   work name), and nothing in it is removed to make room.
// - An output the user names anywhere is written under a unique work name
//   beside it, so that no file of the user's is removed and two programs
//   writing beside one another never share a work file.
// - A work file that is not finished is removed, however its task ends: a
//   run-time error, a lack of memory or any other exception (WorkFileGuard,
//   and FileReplacement, which holds one).
//
// For example, a record file's new content:
//
//   platform::FileReplacement replacement("OVERVIEW.DAT", "SCATCH.DAT");
//   platform::RecordFile scratch(393);
//   scratch.assign(replacement.workFile());
//   scratch.rewrite();
//   ... scratch.write(...); scratch.sync(); scratch.close();
//   replacement.putInPlace();  // OVERVIEW.DAT (or its link's target) replaced
//
// Every call goes through fileSystem() (platform/machine/machine.h), but for the
// reading of symbolic links, which changes nothing.
#include <cstdint>
#include <span>
#include <string>

#include "platform/files/files.h"

namespace platform {

// The file that `name` leads to: `name` itself when it is no symbolic link,
// or the end of the chain of links that starts there (a link's relative
// target counted from the link's folder), whether that file exists or not.
// A chain of more than 40 links ends where it stands.
std::string linkTarget(const std::string& name);

// `name`'s folder with its last "/" ("" for a name without one).
std::string folderOf(const std::string& name);

// The work name that goes with a file: its name with the extension (the
// part from the last "." of its last component on) replaced by ".$$$".
std::string workNameFor(const std::string& name);

// A unique work name: `name`'s stem (its extension dropped), a "." and six
// letters and digits drawn at random, then ".$$$" ("report.csv" gives
// "report.q7Xk2m.$$$"). Made in `name`'s folder as an empty file, created
// exclusively and never through a link, drawing again while a file holds
// the name; nothing is removed. A failure is a run-time error.
std::string createUniqueWorkFile(const std::string& name, Where w = Where::current());
// A name drawn as createUniqueWorkFile draws one, but nothing made: for a
// work folder, which its maker creates exclusively itself.
std::string drawUniqueWorkName(const std::string& name);
// True for a name that createUniqueWorkFile makes from `stem` (no folder).
bool isUniqueWorkName(const std::string& name, const std::string& stem);

// How a replacement's work file is named.
enum class WorkName {
  Fixed,   // the work name given (or workNameFor), but beside a link's target
  Unique,  // always a unique work name (createUniqueWorkFile)
};

// Removes the named work file when it goes out of scope, unless dismissed
// first: whatever ends the task (an exception of any type) leaves no work
// file behind. Quiet: the error that ended the task is the one reported.
class WorkFileGuard {
 public:
  explicit WorkFileGuard(std::string name) : name_(std::move(name)) {}
  ~WorkFileGuard();
  WorkFileGuard(const WorkFileGuard&) = delete;
  WorkFileGuard& operator=(const WorkFileGuard&) = delete;

  const std::string& name() const { return name_; }
  // The work file is finished with (put in place, or erased by its owner).
  void dismiss() { armed_ = false; }

 private:
  std::string name_;
  bool armed_ = true;
};

// Whether new content for a name that is a symbolic link replaces the file
// the link leads to (a file the user keeps as a link), or the link itself
// (a name on a drive, whose link may lead to any file the user can write).
enum class Links { Followed, Replaced };

// New content for the file `file`, written under the work name `workName`
// (a name without a folder) in the folder of the file that `file` leads to,
// then put in that file's place in one step. Where `file` is a link, the
// work file beside its target takes a unique work name made from
// `workName` instead, created here. Not put in place, the work file is
// removed when the replacement goes out of scope. The caller creates the
// work file (rewrite) and closes it before putInPlace.
class FileReplacement {
 public:
  FileReplacement(const std::string& file, const std::string& workName, Where w = Where::current());
  // The same, but where links are Replaced the new file takes `file`'s own
  // name, in its folder, and nothing a link leads to is touched.
  FileReplacement(const std::string& file, const std::string& workName, Links links, Where w = Where::current());
  // The work name that goes with the file replaced (workNameFor), or a
  // unique one.
  explicit FileReplacement(const std::string& file, WorkName naming = WorkName::Fixed, Where w = Where::current());

  // Where the new content is written.
  const std::string& workFile() const { return guard_.name(); }
  // The file it replaces: `file`, or the end of its chain of links.
  const std::string& target() const { return target_; }
  // Renames the work file over the target in one step (replaceFile): the
  // target is the old file or the new one at every moment.
  void putInPlace(Where w = Where::current());

 private:
  std::string target_;
  WorkFileGuard guard_;
};

enum class FileOpening { Existing, Created };

// Opens the file assigned to `file` for reading and writing. Only where no
// file has its name is one created first, holding `content`: written whole
// under its work name (workNameFor) beside it, on the disk, then given the
// name without replacing anything, so a failure at any point leaves no
// part-made file under the name, and a file that took the name meanwhile is
// kept. A file that is there but cannot be opened (forbidden, a disk error)
// is reported, never written over. Says which of the two it did.
FileOpening openOrCreate(RecordFile& file, std::span<const uint8_t> content, Where w = Where::current());

}  // namespace platform
