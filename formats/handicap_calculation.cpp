/*
 * Supplies the steps from a list of rounds to a handicap: sort, choose how many count, average,
 * convert. Adding up the chosen differentials is left to the caller.
 */
#include "formats/handicap_calculation.h"

#include <utility>

int differentialsUsed(int n) {
  //                                n: 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20
  static constexpr int kUsed[kRingSlots + 1] = {1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10};
  // Counts outside the table are clamped to its ends; 9 rounds give 3.
  return kUsed[n < 0 ? 0 : n > kRingSlots ? kRingSlots : n];
}

void sortByDifferential(std::span<ScoreRecord> entries) {
  const size_t n = entries.size();
  // Written as i + 1 < n because n is unsigned and n - 1 would wrap around for an empty span.
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (entries[j].differential.get() < entries[i].differential.get()) std::swap(entries[i], entries[j]);
}

// b must not be 0; differentialsUsed returns at least 1. A sum of 31 over 3 gives 1033.
int32_t averageTimes100(int16_t sum, int b) { return static_cast<int32_t>(sum) * 100 / b; }

int handicapFor(int32_t average) {
  // The largest average (times 100) of each handicap from 0 to 39: the
  // nearest whole number to 0.96 * average / 100 changes one above each.
  static constexpr int32_t kBounds[] = {52,   156,  260,  364,  468,  572,  677,  781,  885,  989,
                                        1093, 1197, 1302, 1406, 1510, 1614, 1718, 1822, 1927, 2031,
                                        2135, 2239, 2343, 2447, 2552, 2656, 2760, 2864, 2968, 3072,
                                        3177, 3281, 3385, 3489, 3593, 3697, 3802, 3906, 4010, 4114};
  if (average <= -54) return -1;
  // The bounds ascend, so the first one not below the average gives the handicap: 1000 is above
  // 989 but not above 1093, so the result is 10.
  for (int h = 0; h < 40; ++h)
    if (average <= kBounds[h]) return h;
  return 40;
}
