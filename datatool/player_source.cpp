#include "datatool/player_source.h"

#include <array>

#include "platform/files.h"
#include "platform/run_time_error.h"

namespace datatool {

namespace {
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kDamagedFile = 6;
}  // namespace

PlayerSource playerSource(const std::string& nameOrFile) {
  if (platform::fileExists(nameOrFile)) return {std::nullopt, nameOrFile};
  std::string name = nameOrFile;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  PlayerFileName rule = makePlayerFileName(name);
  // A name holding a character no file name may hold names no player file
  // (the module refuses to create one: path not found).
  if (!isDosFileName(rule.fileName)) platform::raiseRunTimeError(kPathNotFound);
  return {rule.playerName, rule.fileName};
}

PlayerFileContents readPlayerContents(const std::string& fileName) {
  std::array<uint8_t, kPlayerFileBytes> bytes{};
  platform::RecordFile file(kSlotSize);
  file.assign(fileName);
  file.resetReadOnly();
  for (int slot = 0; slot < kPlayerFileSlots; ++slot) file.read(bytes.data() + slot * kSlotSize);
  file.close();
  std::optional<PlayerFileContents> contents = decodePlayerFile(bytes);
  if (!contents) platform::raiseRunTimeError(kDamagedFile);
  return *contents;
}

}  // namespace datatool
