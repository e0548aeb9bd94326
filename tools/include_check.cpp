// Refuses an #include that points up a floor, or a POSIX or ncurses header
// included where the operating system is not to be seen.
//
//   include_check TABLE ROOT
//
// TABLE has one line per floor (see tools/floors.txt):
//
//   FLOOR  LIBRARY  PATTERN... : FLOOR... [+system]
//
// LIBRARY is the build's concern and is passed over here. The patterns name
// the floor's files relative to ROOT ('*' stands for any part of one name,
// never for a '/'); a file belongs to the floor whose
// pattern matching it is the longest. After the colon come the floors its
// files may include, and +system when they may include POSIX and ncurses
// headers. Every .h and .cpp file a pattern matches is read; an include
// names a project file when it is found beside the including file or under
// ROOT, and that file's floor must be one of the includer's. Each refusal is
// printed as FILE:LINE: why; the exit code is 1 if there was one, 2 when the
// table cannot be used.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Floor {
  std::string name;
  std::vector<std::string> patterns;
  std::set<std::string> mayInclude;
  bool system = false;
};

struct Include {
  std::string name;
  bool quoted = false;
  size_t line = 0;
};

// POSIX's own headers (beside the C library's) and ncurses's (SDL's are
// told by their names, in isSystemHeader).
const std::vector<std::string> kSystemHeaders = {
    "aio.h",     "arpa/",   "cpio.h",    "dirent.h",    "dlfcn.h",    "fcntl.h",   "fmtmsg.h",   "fnmatch.h",
    "ftw.h",     "glob.h",  "grp.h",     "iconv.h",     "langinfo.h", "libgen.h",  "monetary.h", "mqueue.h",
    "ndbm.h",    "net/",    "netdb.h",   "netinet/",    "nl_types.h", "poll.h",    "pthread.h",  "pwd.h",
    "regex.h",   "sched.h", "search.h",  "semaphore.h", "spawn.h",    "strings.h", "stropts.h",  "sys/",
    "syslog.h",  "tar.h",   "termios.h", "trace.h",     "ulimit.h",   "unistd.h",  "utime.h",    "utmpx.h",
    "wordexp.h", "linux/",  "curses.h",  "ncurses.h",   "ncursesw/",  "term.h",    "panel.h"};

bool isSystemHeader(const std::string& name) {
  if (name.starts_with("SDL")) return true;  // SDL's headers, SDL.h and SDL_*.h, and SDL2/
  return std::any_of(kSystemHeaders.begin(), kSystemHeaders.end(), [&](const std::string& header) {
    return header.back() == '/' ? name.starts_with(header) : name == header;
  });
}

// '*' matches any run of characters other than '/'.
bool matches(std::string_view pattern, std::string_view path) {
  if (pattern.empty()) return path.empty();
  if (pattern.front() == '*') {
    for (size_t skip = 0; skip <= path.size(); ++skip) {
      if (matches(pattern.substr(1), path.substr(skip))) return true;
      if (skip < path.size() && path[skip] == '/') break;
    }
    return false;
  }
  return !path.empty() && pattern.front() == path.front() && matches(pattern.substr(1), path.substr(1));
}

std::optional<Floor> parseFloor(const std::string& text, std::string& why) {
  std::istringstream words(text);
  Floor floor;
  std::string library, word;
  words >> floor.name >> library;
  bool afterColon = false;
  while (words >> word) {
    if (word == ":") afterColon = true;
    else if (!afterColon) floor.patterns.push_back(word);
    else if (word == "+system") floor.system = true;
    else floor.mayInclude.insert(word);
  }
  if (!afterColon || floor.patterns.empty()) {
    why = "expected FLOOR LIBRARY PATTERN... : FLOOR... [+system]";
    return std::nullopt;
  }
  for (const std::string& pattern : floor.patterns)
    if (pattern.find('*') < pattern.rfind('/') || pattern.rfind('/') == std::string::npos) {
      why = "a pattern needs a folder without '*': " + pattern;
      return std::nullopt;
    }
  return floor;
}

std::optional<std::vector<Floor>> readTable(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << path << ": cannot read\n";
    return std::nullopt;
  }
  std::vector<Floor> floors;
  std::string text, why;
  for (size_t line = 1; std::getline(in, text); ++line) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') continue;
    std::optional<Floor> floor = parseFloor(text, why);
    if (!floor) {
      std::cerr << path << ":" << line << ": " << why << "\n";
      return std::nullopt;
    }
    floors.push_back(*floor);
  }
  return floors;
}

class Table {
 public:
  explicit Table(std::vector<Floor> floors) : floors_(std::move(floors)) {}

  // The floor of a file given relative to the root, or none.
  const Floor* floorOf(const std::string& path) const {
    const Floor* best = nullptr;
    size_t bestLength = 0;
    for (const Floor& floor : floors_)
      for (const std::string& pattern : floor.patterns)
        if (pattern.size() > bestLength && matches(pattern, path)) {
          best = &floor;
          bestLength = pattern.size();
        }
    return best;
  }

  // Every source file the patterns name, relative to the root, in order.
  std::vector<std::string> files(const fs::path& root) const {
    std::set<std::string> found;
    for (const Floor& floor : floors_)
      for (const std::string& pattern : floor.patterns) {
        const fs::path folder = root / pattern.substr(0, pattern.rfind('/'));
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
          const std::string ext = entry.path().extension().string();
          if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
          const std::string path = fs::relative(entry.path(), root).generic_string();
          if (matches(pattern, path)) found.insert(path);
        }
      }
    return {found.begin(), found.end()};
  }

 private:
  std::vector<Floor> floors_;
};

std::vector<Include> readIncludes(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Include> includes;
  std::string text;
  for (size_t line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    std::string hash, rest;
    words >> hash;
    if (hash == "#") words >> hash, hash = "#" + hash;
    if (hash != "#include") continue;
    words >> std::ws;
    std::getline(words, rest);
    if (rest.size() < 2 || (rest[0] != '"' && rest[0] != '<')) continue;
    const size_t end = rest.find(rest[0] == '"' ? '"' : '>', 1);
    if (end == std::string::npos) continue;
    includes.push_back({rest.substr(1, end - 1), rest[0] == '"', line});
  }
  return includes;
}

// The included file relative to the root, if it is a file of the project.
std::optional<std::string> projectFile(const fs::path& root, const std::string& includer, const Include& include) {
  const fs::path beside = (root / includer).parent_path() / include.name;
  for (const fs::path& candidate : {beside, root / include.name})
    if (fs::is_regular_file(candidate)) {
      const std::string path =
          fs::relative(fs::weakly_canonical(candidate), fs::weakly_canonical(root)).generic_string();
      if (!path.starts_with("..")) return path;
    }
  return std::nullopt;
}

// The refusal for one include, or an empty text.
std::string refusal(const Table& table, const fs::path& root, const std::string& path, const Floor& floor,
                    const Include& include) {
  const std::string shown = include.quoted ? "\"" + include.name + "\"" : "<" + include.name + ">";
  const std::optional<std::string> target = projectFile(root, path, include);
  if (!target) {
    if (!floor.system && isSystemHeader(include.name))
      return shown + " is a POSIX, ncurses or SDL header, which " + floor.name + " may not include";
    return {};
  }
  const Floor* targetFloor = table.floorOf(*target);
  if (!targetFloor) return shown + " is on no floor";
  if (targetFloor != &floor && !floor.mayInclude.contains(targetFloor->name))
    return shown + " is on floor " + targetFloor->name + ", which " + floor.name + " may not include";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: include_check TABLE ROOT\n";
    return 2;
  }
  std::optional<std::vector<Floor>> floors = readTable(argv[1]);
  if (!floors) return 2;
  const Table table(std::move(*floors));
  const fs::path root = argv[2];
  int refused = 0;
  for (const std::string& path : table.files(root)) {
    const Floor& floor = *table.floorOf(path);
    for (const Include& include : readIncludes(root / path)) {
      const std::string why = refusal(table, root, path, floor, include);
      if (why.empty()) continue;
      std::cout << path << ":" << include.line << ": " << why << "\n";
      ++refused;
    }
  }
  if (refused == 0) return 0;
  std::cout << refused << (refused == 1 ? " include" : " includes")
            << " refused; the floors and what they may include: " << argv[1] << "\n";
  return 1;
}
