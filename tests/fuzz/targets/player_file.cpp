// A player's file: any bytes decoded into its rounds and header, one slot
// taken out, one round deleted and one more added, and the handicap computed
// from them; the first byte steers, and a name from the rest gives a file name.
// A file that decodes describes its ring, and every handicap lies in -1..40.
#include <algorithm>
#include <span>

#include "formats/handicap_calculation.h"
#include "formats/player_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t steer = in.byte();
  const std::string name = in.take(steer % 32);
  const std::string bytes = in.rest();
  const PlayerFileName file = makePlayerFileName(name);
  FUZZ_CHECK(file.fileName.size() >= 4 && file.fileName.substr(file.fileName.size() - 4) == ".dat");
  (void)isDosFileName(name);

  std::optional<PlayerFileContents> contents =
      decodePlayerFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  if (!contents) return 0;
  RingHeader h = contents->header;
  FUZZ_CHECK(h.nextSlot >= 1 && h.nextSlot <= kRingSlots);
  FUZZ_CHECK(h.count() >= 0 && h.count() <= kRingSlots + 1);

  ScoreTable slots = contents->slots;
  const int n = std::min(h.count(), kRingSlots);
  if (n > 0) {
    sortByDifferential(std::span<ScoreRecord>(slots.data() + 1, static_cast<size_t>(n)));
    for (int i = 2; i <= n; ++i) FUZZ_CHECK(slots[i - 1].differential.get() <= slots[i].differential.get());
    const int b = differentialsUsed(n);
    FUZZ_CHECK(b >= 1 && b <= n);
    int16_t sum = 0;
    for (int i = 1; i <= b; ++i) sum = static_cast<int16_t>(sum + slots[i].differential.get());
    const int handicap = handicapFor(averageTimes100(sum, b));
    FUZZ_CHECK(handicap >= -1 && handicap <= 40);
  }

  ScoreTable compacted = contents->slots;
  const int removed = 1 + steer % kRingSlots;
  removeSlot(compacted, removed);
  for (int i = 1; i < kRingSlots; ++i)
    FUZZ_CHECK(compacted[i].score.get() == contents->slots[i < removed ? i : i + 1].score.get());
  FUZZ_CHECK(isEmptySlot(compacted[kRingSlots]));
  if (h.count() >= 1) {
    ScoreTable table = contents->slots;
    const int cursor = 1 + steer % std::min(h.count(), kRingSlots);
    DeletionResult after = deleteRound(table, h, cursor);
    FUZZ_CHECK(after.header.count() == h.count() - 1);
    FUZZ_CHECK(after.cursorSlot >= 0 && after.cursorSlot <= kRingSlots);
  }
  h = afterAddingRound(h);
  FUZZ_CHECK(h.nextSlot >= 1 && h.nextSlot <= kRingSlots);
  const PlayerHeader stored = encodeHeader(PlayerHeader{}, h);
  FUZZ_CHECK(decodeHeader(stored).has_value());
  return 0;
}
