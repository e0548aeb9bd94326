#pragma once
// Folders written whole and put in place: a work folder made beside a
// folder under a unique work name, what a folder holds listed without
// following a link, the work folder put in the folder's place in one step,
// and a tree removed. Calls return 0 or an errno value and never throw,
// but createUniqueWorkFolder, which raises a run-time error.
//
// No call follows a symbolic link: a link in a tree is listed as a link
// and removed as one (what it leads to stays as it is), and a folder named
// by a link is no folder here.
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace platform {

enum class EntryKind { Missing, File, Folder, Link, Other };

struct FolderEntry {
  std::string name;  // from the listed folder on: "index.html", "courses/1.html"
  EntryKind kind;
};

// What the name is, a link taken as a link (EntryKind::Missing when
// nothing has the name).
int entryKindOf(const std::string& name, EntryKind& kind);

// Everything under `folder`, each folder before what it holds; the names
// of one folder in no particular order.
int folderTree(const std::string& folder, std::vector<FolderEntry>& entries);

// A new empty folder beside `name`, under a unique work name of `name`
// (drawUniqueWorkName): made only where nothing has the name, drawing
// again while something has it. A failure is a run-time error.
std::string createUniqueWorkFolder(const std::string& name, Where w = Where::current());

// Makes the folder only where nothing has the name (EEXIST otherwise, a
// link too).
int makeNewFolder(const std::string& name);

// Puts the folder `work` in the place of `target`. Where nothing has the
// name `target`, `work` is renamed to it and `oldAt` is empty. Where a
// folder has it, the two are exchanged in one step, so that `target` names
// the old folder or the new one at every moment and never nothing; the old
// one then has the name `work`, given in `oldAt`. A file system that cannot
// exchange (EINVAL) takes two renames: the old folder to a unique work name
// of its own (in `oldAt`), then `work` to `target`; should the second fail,
// the old folder is given its name back.
int putFolderInPlace(const std::string& work, const std::string& target, std::string& oldAt);

// Removes `folder` and everything under it: files and links are unlinked,
// folders removed once empty. A link is never followed. 0 when nothing
// has the name.
int removeFolderTree(const std::string& folder);

}  // namespace platform
