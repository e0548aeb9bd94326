// A new round stored in the player's file. The slot and the header are one
// change: the file's new content is written whole to a work file beside it,
// on the disk, which then takes the file's place in one step, so that
// whenever the program stops the file holds the rounds before the add or
// after it, never the new round under the old header (which the next add
// would overwrite).
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "handicap/state.h"
#include "platform/core/run_time_error.h"
#include "platform/files/work_files.h"

namespace {


// Every whole record of the open player file.
std::vector<uint8_t> playerFileRecords() {
  platform::RecordFile& file = *handicapState().playerFile;
  const int64_t records = file.size();
  std::vector<uint8_t> bytes(static_cast<size_t>(records) * kSlotSize);
  file.seek(0);
  for (int64_t r = 0; r < records; ++r) file.read(bytes.data() + r * kSlotSize);
  return bytes;
}

// The player file replaced by these records, and the module's file the new
// one, open and locked. The work file is locked before it takes the name,
// so no other copy of the program can take the new file in between; it
// stays open through the rename, which moves the name, not the file.
void replacePlayerFile(const std::vector<uint8_t>& bytes) {
  HandicapModuleState& s = handicapState();
  platform::FileReplacement replacement(s.playerFileName);
  auto next = std::make_unique<platform::RecordFile>(kSlotSize);
  next->assign(replacement.workFile());
  next->rewrite();
  next->lock();
  next->writeRecords(bytes.data(), static_cast<int64_t>(bytes.size() / kSlotSize));
  next->sync();
  replacement.putInPlace();
  next->assign(s.playerFileName);
  std::swap(s.playerFile, next);
  next->close();  // the old file, which no name holds any more
}

}  // namespace

void storeRound(const ScoreRecord& round) {
  HandicapModuleState& s = handicapState();
  std::vector<uint8_t> bytes = playerFileRecords();
  std::optional<PlayerFileContents> contents = decodePlayerFile(bytes);
  // A file too short for its header, or one whose header cannot describe
  // the ring, is damaged, as readPlayerHeader finds it.
  if (!contents) platform::raiseRunTimeError(platform::errors::kDamagedFile);
  addRound(*contents, round);
  const std::span<uint8_t, kPlayerFileBytes> whole(bytes.data(), kPlayerFileBytes);
  encodePlayerFile(*contents, whole);
  replacePlayerFile(bytes);
  s.header = contents->header;
  std::memcpy(&s.headerBuffer, bytes.data() + kHeaderSlot * kSlotSize, kSlotSize);
}
