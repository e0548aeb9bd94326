#pragma once
// Which file a subcommand works on: a course database or a player's file.
#include <optional>
#include <string>

#include "datatool/command.h"
#include "formats/layout.h"

namespace datatool {

enum class FileKind { Overview, Directory, Player };

struct Target {
  FileKind kind;
  std::string path;                       // in the data folder, unless given as an absolute path
  std::optional<std::string> playerName;  // a player named by name: the name in upper case
};

// The kinds as the command line names them.
FileKind fileKindNamed(const std::string& name);
inline const char* kFileKindNames[] = {"overview", "directory", "player"};

// The database's file when `file` is empty (OVERVIEW.DAT, COURSE.DAT). A
// player's file is named by its file name (ending in ".dat"), by a path to
// it (a "/" in it; the file then stands in its own folder) or by the
// player's name, which gives the file name as the program derives it. A
// relative path is taken from the data folder, as every name is.
Target resolveTarget(const Invocation& invocation, FileKind kind, const std::string& file);

// The layout of the records: an overview, a directory entry, a player
// file's slot.
const formats::Layout& layoutOf(FileKind kind);

}  // namespace datatool
