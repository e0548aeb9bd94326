// Every header the module writes, made by the module's own steps (rounds
// added, rounds deleted from a ring full or wrapped, down to none): check
// takes the file, and export then import --replace gives its very bytes
// back, from CSV and from JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_command_run.h"
#include "formats/player_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using datatool_test::fileBytesOf;
using datatool_test::runCapturing;

// A player's file as the score form and the browser leave it: `steps` is a
// list of rounds to add (a positive number) and of deletions (a negative
// number: delete the round at that place of the browser, 1..count).
struct Player {
  const char* what;
  std::vector<int> steps;
  RingHeader header;
};

std::string playerFile(const Player& p) {
  auto bytes = newPlayerFileBytes();
  PlayerFileContents c = *decodePlayerFile(bytes);
  int added = 0;
  for (int step : p.steps) {
    for (int i = 0; i < step; ++i, ++added)
      addRound(c, scoreRecordOf("24/06/" + std::to_string(10 + added % 20), 70 + added, 72));
    if (step < 0) c.header = deleteRound(c.slots, c.header, -step).header;
  }
  encodePlayerFile(c, bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST(PlayerHeaderRoundTrip, EveryHeaderTheModuleWritesComesBack) {
  const Player players[] = {
      {"no round", {}, {1, 1, 1}},
      {"five rounds", {5}, {6, 6, 6}},
      {"nineteen rounds", {19}, {20, 20, 20}},
      {"a full ring", {20}, {1, 20, 21}},
      {"a ring wrapped to slot 6", {25}, {6, 20, 21}},
      {"one deleted from a full ring", {20, -7}, {20, 19, 20}},
      {"one deleted from a wrapped ring", {25, -3}, {20, 19, 20}},
      {"two deleted from a full ring", {20, -1, -1}, {19, 18, 19}},
      {"two deleted from a full ring, one added", {20, -1, -1, 1}, {20, 19, 20}},
      {"one deleted from a full ring, two added", {20, -20, 2}, {2, 20, 21}},
      {"a full ring deleted down to one",
       {20, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
       {2, 1, 2}},
      {"a full ring deleted down to none",
       {20, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
       {1, 1, 1}},
  };
  const testsupport::TempFolder folder("player-header-round-trip");
  const fs::path dir = folder.path();
  for (const Player& p : players) {
    SCOPED_TRACE(p.what);
    const std::string before = playerFile(p);
    ASSERT_EQ(p.header, decodePlayerFile(std::vector<uint8_t>(before.begin(), before.end()))->header);
    std::ofstream(dir / "ANNAANNA.dat", std::ios::binary) << before;
    std::string err;
    ASSERT_EQ(0, runCapturing({"check", dir.string()}, err)) << err;
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(format);
      const std::string out = (dir / (std::string("out.") + format)).string();
      ASSERT_EQ(
          0, runCapturing({"--data", dir.string(), "export", "player", "ANNAANNA.dat", "--format", format, "-o", out},
                          err))
          << err;
      ASSERT_EQ(
          0, runCapturing({"--data", dir.string(), "import", "player", out, "--replace", "--to", "ANNAANNA.dat"}, err))
          << err;
      EXPECT_EQ(before, fileBytesOf(dir / "ANNAANNA.dat"));
      fs::remove(out);
    }
  }
}

}  // namespace
