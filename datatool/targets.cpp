#include "datatool/targets.h"

#include "formats/player_file.h"

namespace datatool {
namespace {

bool endsWithDat(const std::string& name) { return endsWithInAnyCase(name, ".dat"); }

// Upper case as the name window makes it: the letters a-z only.
std::string upperCaseLetters(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A name ending in ".dat" names the file: a file of the data folder, or,
// with a "/" in it, the file at that path. Anything else is a player's
// name.
std::string playerFileName(const std::string& file) {
  if (file.empty()) throw CommandFailure{kExitUsage, "a player's file or name is needed (see parvella-data --help)"};
  if (endsWithDat(file)) {
    if (!isDosFileName(file.substr(file.find_last_of('/') + 1)))
      throw CommandFailure{kExitUsage, "\"" + file + "\" is not a player's file name"};
    return file;
  }
  const PlayerFileName derived = makePlayerFileName(upperCaseLetters(file));
  if (derived.fileName == "needname.dat" || !isDosFileName(derived.fileName))
    throw CommandFailure{kExitUsage, "\"" + file + "\" gives no player's file name"};
  return derived.fileName;
}

// An absolute path as it is; any other name from the data folder.
std::string pathOf(const Invocation& invocation, const std::string& file) {
  return file.front() == '/' ? file : dataPath(invocation, file);
}

}  // namespace

// Any name but the two tested gives Overview; an unknown one is not reported here.
FileKind fileKindNamed(const std::string& name) {
  if (name == "directory") return FileKind::Directory;
  if (name == "player") return FileKind::Player;
  return FileKind::Overview;
}

Target resolveTarget(const Invocation& invocation, FileKind kind, const std::string& file) {
  switch (kind) {
    case FileKind::Player: {
      Target t{kind, pathOf(invocation, playerFileName(file)), std::nullopt};
      if (!endsWithDat(file)) t.playerName = upperCaseLetters(file);
      return t;
    }
    case FileKind::Overview:
    case FileKind::Directory: {
      const std::string name = !file.empty() ? file : kind == FileKind::Overview ? "OVERVIEW.DAT" : "COURSE.DAT";
      return {kind, pathOf(invocation, name), std::nullopt};
    }
  }
  return {kind, file, std::nullopt};
}

const formats::Layout& layoutOf(FileKind kind) {
  switch (kind) {
    case FileKind::Overview: return formats::overviewLayout();
    case FileKind::Directory: return formats::directoryLayout();
    case FileKind::Player: return formats::scoreLayout();
  }
  return formats::overviewLayout();
}

}  // namespace datatool
