#include "datatool/site_folder.h"

#include <algorithm>
#include <vector>

#include "datatool/command.h"
#include "datatool/data_files.h"
#include "datatool/output_file.h"
#include "datatool/site_parallel.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/files/folder_trees.h"
#include "platform/files/folders.h"
#include "platform/machine/machine.h"

namespace datatool {
namespace {

[[noreturn]] void refuse(const std::string& folder, const std::string& why) {
  throw CommandFailure{kExitUsage, folder + ": " + why + "; nothing was written"};
}

void check(int err, const std::string& path, bool writing) {
  if (err != 0) failOnFile(path, platform::codeForErrno(err, writing));
}

bool isNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isPageName(std::string_view name) { return name.ends_with(".html") && isNumber(name.substr(0, name.size() - 5)); }

// The folder as it is given, without the slashes at its end ("site/" is
// the folder "site"; "/" stays).
std::string withoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// What the folder holds that makes it no site, or nothing for an empty
// folder and a site.
std::string whyNoSite(const std::string& folder) {
  std::vector<platform::FolderEntry> entries;
  check(platform::folderTree(folder, entries), folder, false);
  if (entries.empty()) return {};
  bool marked = false;
  for (const platform::FolderEntry& e : entries) {
    const bool isFolder = e.kind == platform::EntryKind::Folder;
    if ((e.kind != platform::EntryKind::File && !isFolder) || !isSiteName(e.name, isFolder))
      return "holds " + e.name + ", which is no part of a site this command wrote";
    marked = marked || e.name == kSiteMarker;
  }
  if (!marked) return std::string("holds files but no ") + kSiteMarker + ", so it is no site this command wrote";
  return {};
}

// Refuses all but a missing folder, an empty one and a site.
void checkTarget(const std::string& folder, const std::string& dataFolder) {
  if (folder.empty()) refuse("site", "no folder named");
  if (isDataFileName(folder.substr(folder.rfind('/') + 1)))
    refuse(folder, "has the name of a data file, which Parvella would take for one");
  platform::EntryKind kind;
  check(platform::entryKindOf(folder, kind), folder, false);
  if (kind == platform::EntryKind::Missing) return;
  if (kind == platform::EntryKind::Link) refuse(folder, "is a symbolic link; name the folder itself");
  if (kind != platform::EntryKind::Folder) refuse(folder, "is no folder");
  if (platform::sameFile(folder, dataFolder.empty() ? "." : dataFolder)) refuse(folder, "is the data folder");
  if (const std::string why = whyNoSite(folder); !why.empty()) refuse(folder, why);
}

// A site's tree removed, the folders of the courses' pages side by side.
int removeSite(const std::string& folder, unsigned threads) {
  std::vector<std::string> names;
  platform::folderNames(folder + "/courses", names);
  std::vector<int> errs(names.size());
  inParallel(names.size(), threads,
             [&](size_t i) { errs[i] = platform::removeFolderTree(folder + "/courses/" + names[i]); });
  for (const int err : errs)
    if (err != 0) return err;
  return platform::removeFolderTree(folder);
}

}  // namespace

bool isSiteName(const std::string& name, bool folder) {
  const std::string_view n(name);
  const size_t slash = n.find('/', 8);
  const bool inCourses = n.starts_with("courses/") && isNumber(n.substr(8, slash - 8));
  if (folder) return n == "courses" || n == "players" || (inCourses && slash == std::string_view::npos);
  if (n == kSiteMarker || n == "index.html" || n == "site.css") return true;
  if (n.starts_with("players/")) return isPageName(n.substr(8));
  return inCourses && slash != std::string_view::npos && isPageName(n.substr(slash + 1));
}

SiteFolder::SiteFolder(const std::string& folder, const std::string& dataFolder, unsigned threads)
    : folder_(withoutTrailingSlashes(folder)), threads_(threads) {
  checkTarget(folder_, dataFolder);
  work_ = onFile(folder_, [&] { return platform::createUniqueWorkFolder(folder_); });
}

// Quiet: the failure that ended the run is the one reported.
SiteFolder::~SiteFolder() {
  if (finished_ || work_.empty()) return;
  try {
    removeSite(work_, threads_);
  } catch (...) {
    // No thread to remove it on: the work folder stays, a leftover as a killed run leaves one.
  }
}

void SiteFolder::makeFolder(const std::string& name) {
  check(platform::makeNewFolder(work_ + "/" + name), work_ + "/" + name, true);
}

void SiteFolder::write(const std::string& name, std::string_view bytes) {
  const std::string path = work_ + "/" + name;
  platform::FileSystem& fs = platform::fileSystem();
  int handle = -1;
  check(fs.open(path, platform::FileSystem::Mode::CreateNew, handle), path, true);
  const int err = bytes.empty() ? 0 : fs.write(handle, bytes.data(), bytes.size());
  const int closed = fs.close(handle);
  check(err != 0 ? err : closed, path, true);
}

void SiteFolder::finish() {
  write(kSiteMarker, "A site of a Parvella data folder, written by parvella-data site.\n");
  std::string oldAt;
  check(platform::putFolderInPlace(work_, folder_, oldAt), folder_, true);
  finished_ = true;
  if (oldAt.empty()) return;
  // Looked at once more: a file put into the old site while this run
  // wrote the new one is kept, and the old site with it.
  if (const std::string why = whyNoSite(oldAt); !why.empty())
    throw CommandFailure{kExitFileError, folder_ + ": the new site is in place; the old one, now " + oldAt + ", " +
                                             why + ", so it was kept"};
  if (const int err = removeSite(oldAt, threads_); err != 0)
    throw CommandFailure{kExitFileError, folder_ +
                                             ": the new site is in place, but the old one could not be removed "
                                             "from " +
                                             oldAt + ": " + platform::errorMessage(platform::codeForErrno(err, true))};
}

}  // namespace datatool
