// The in-place quicksort over the paged item array: iterative, the larger
// part of each partition kept on a stack of 32 ranges and the smaller sorted
// first, so the stack never holds more than 32.
#include <array>
#include <cstring>

#include "sortprog/engine_state.h"

namespace {

struct Range {
  int32_t low, high;
};

// One partition of [low, high] around a copy of its middle item; i and j
// end where the two parts start and end.
bool partition(int32_t low, int32_t high, int32_t& i, int32_t& j) {
  SortEngine& e = sortEngine();
  i = low;
  j = high;
  const int32_t m = static_cast<int32_t>((int64_t{low} + high) >> 1);
  if (!ensureResident(m, i, j)) return false;
  std::memcpy(e.pivot.get(), itemAddress(m), static_cast<size_t>(e.itemSize));
  const uint8_t* pivot = e.pivot.get();
  do {
    if (!ensureResident(i, j, m)) return false;
    while (e.less(itemAddress(i), pivot))
      if (!ensureResident(++i, j, m)) return false;
    if (!ensureResident(j, i, m)) return false;
    while (e.less(pivot, itemAddress(j)))
      if (!ensureResident(--j, i, m)) return false;
    if (i <= j) {
      if (i != j) swapItems(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  return true;
}

}  // namespace

void quicksortItems() {
  SortEngine& e = sortEngine();
  std::array<Range, 32> stack;
  size_t depth = 0;
  if (e.itemCount > 0) stack[depth++] = {0, e.itemCount - 1};
  while (depth > 0) {
    Range r = stack[--depth];
    do {
      int32_t i = 0, j = 0;
      if (!partition(r.low, r.high, i, j)) return;
      if (j - r.low < r.high - i) {
        if (i < r.high) stack[depth++] = {i, r.high};
        r.high = j;
      } else {
        if (r.low < j) stack[depth++] = {r.low, j};
        r.low = i;
      }
    } while (r.low < r.high);
  }
}
