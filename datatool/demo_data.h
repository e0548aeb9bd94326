#pragma once
// The demo folder's contents, invented: course overviews and directory
// entries with full cards (a few deleted, as Delete leaves them), and two
// players' files. The same every time.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/directory_record.h"
#include "formats/overview_record.h"
#include "formats/player_file.h"

namespace datatool {

struct DemoPlayer {
  std::string name;      // as the module asks for it: upper case
  std::string fileName;  // by the module's name rule
  std::array<uint8_t, kPlayerFileBytes> bytes{};
};

struct DemoFolder {
  std::vector<OverviewRecord> overviews;
  std::vector<DirectoryRecord> directory;
  std::vector<DemoPlayer> players;
};

DemoFolder demoFolder();

// The player with the most rounds, for the README's trend picture.
constexpr const char* kDemoTrendPlayer = "MARGARET HOLLOWAY";

}  // namespace datatool
