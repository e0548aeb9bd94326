// The in-place quicksort over the paged item array: iterative, the larger
// part of each partition kept on a stack of 32 ranges and the smaller sorted
// first, so the stack never holds more than 32.
//
// A range is sorted to its end before anything outside it is touched, so a
// range whose pages are all in memory meets no page that is not: it is
// sorted by reference instead, with the same comparisons and the same
// exchanges on its entries in the order, and its items are then moved to
// their places once each. The items end where moving them at every exchange
// would have put them, equal ones included, and the slots' dirty marks and
// the work file's traffic are the same.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "sortprog/engine_state.h"

namespace {

struct Range {
  int32_t low, high;
};

// One partition of [low, high] around a copy of its middle item, moving
// the items; i and j end where the two parts start and end.
bool partitionItems(int32_t low, int32_t high, int32_t& i, int32_t& j) {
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

// Whether a's item sorts before b's: by the keys where they differ; an item
// never sorts before itself (the pivot meets its own entry in every
// partition, and reaching the item would cost a trip to memory).
inline bool entryLess(const OrderEntry& a, const OrderEntry& b, LessFunction less) {
  if (a.key != b.key) return a.key < b.key;
  return a.item != b.item && less(a.item, b.item);
}

// The same partition on the order's entries of a range that starts at
// `base`: the items stay where they are, the pivot among them. An exchange
// marks the slots of both places dirty unless they all are already.
//
// While the entries not yet passed by either scan are many, the scans go a
// block at a time: the left scan stops at each entry of its block not less
// than the pivot, the right scan at each of its block the pivot is not less
// than, and the stops are noted without a branch on the comparison. Blocks
// are taken only from entries neither scan has passed, so the two blocks
// never meet and an exchange touches only entries both scans have passed:
// the n-th stop on the left and the n-th on the right are the places the
// item-by-item loop exchanges in its n-th round. It takes over where the
// entries left are few, from the last exchange on.
constexpr int32_t kScanBlock = 128;

inline bool notLessThanPivot(const OrderEntry& a, const OrderEntry& pivot, LessFunction less) {
  if (__builtin_expect(a.key == pivot.key, 0)) return !(a.item != pivot.item && less(a.item, pivot.item));
  return a.key > pivot.key;
}
inline bool pivotNotLessThan(const OrderEntry& a, const OrderEntry& pivot, LessFunction less) {
  if (__builtin_expect(a.key == pivot.key, 0)) return !(a.item != pivot.item && less(pivot.item, a.item));
  return a.key < pivot.key;
}

// One scan's block: where it starts, its stops as distances from there the
// way the scan goes (kStep 1 or -1), and the first stop not yet exchanged.
template <int kStep>
struct ScanBlock {
  std::array<uint8_t, kScanBlock> stops;
  int count = 0, next = 0;
  int32_t start = 0;

  bool usedUp() const { return next == count; }
  int32_t place(int k) const { return start + kStep * stops[static_cast<size_t>(next + k)]; }
  // Counted in a local: a member would be stored and loaded again at each
  // entry, as a byte store may change any object.
  template <class Stop>
  void fill(const OrderEntry* at, int32_t from, Stop stop) {
    start = from;
    next = 0;
    int noted = 0;
    for (int k = 0; k < kScanBlock; ++k) {
      stops[static_cast<size_t>(noted)] = static_cast<uint8_t>(k);
      noted += stop(at[from + kStep * k]);
    }
    count = noted;
  }
};

// The exchanges of the partition of [low, high] while blocks can be had;
// i and j end after the last one's places (at low and high without one).
template <class Exchange>
void exchangeByBlocks(const OrderEntry* at, int32_t low, int32_t high, const OrderEntry& pivot, LessFunction less,
                      Exchange exchange, int32_t& i, int32_t& j) {
  ScanBlock<1> left;
  ScanBlock<-1> right;
  int32_t leftEdge = low, rightEdge = high;  // the first entries of no block
  while (true) {
    if (left.usedUp()) {
      if (rightEdge - leftEdge + 1 < kScanBlock) return;
      left.fill(at, leftEdge, [&](const OrderEntry& a) { return notLessThanPivot(a, pivot, less); });
      leftEdge += kScanBlock;
    }
    if (right.usedUp()) {
      if (rightEdge - leftEdge + 1 < kScanBlock) return;
      right.fill(at, rightEdge, [&](const OrderEntry& a) { return pivotNotLessThan(a, pivot, less); });
      rightEdge -= kScanBlock;
    }
    const int pairs = std::min(left.count - left.next, right.count - right.next);
    for (int k = 0; k < pairs; ++k) {
      const int32_t a = left.place(k), b = right.place(k);
      exchange(a, b);
      i = a + 1;
      j = b - 1;
    }
    left.next += pairs;
    right.next += pairs;
  }
}

void partitionOrder(int32_t base, int32_t low, int32_t high, bool markPages, int32_t& i, int32_t& j) {
  SortEngine& e = sortEngine();
  OrderEntry* at = e.order.data() - base;
  const LessFunction less = e.less;
  const OrderEntry pivot = at[(int64_t{low} + high) >> 1];
  auto exchange = [&](int32_t a, int32_t b) {
    std::swap(at[a], at[b]);
    if (markPages) {
      markDirty(a);
      markDirty(b);
    }
  };
  i = low;
  j = high;
  exchangeByBlocks(at, low, high, pivot, less, exchange, i, j);
  // Item by item from the last exchange (or the start): the loop as it
  // always was.
  while (i <= j) {
    while (entryLess(at[i], pivot, less)) ++i;
    while (entryLess(pivot, at[j], less)) --j;
    if (i <= j) {
      if (i != j) exchange(i, j);
      ++i;
      --j;
    }
  }
}

// The quicksort's loop from `first` on, with the stack above `depth`:
// `partition` divides a range (false stops the sort); `whole` may take a
// range and sort all of it at once (true when it did).
template <class Partition, class Whole>
void quicksortFrom(Range first, Partition partition, Whole whole) {
  std::array<Range, 32> stack;
  size_t depth = 0;
  stack[depth++] = first;
  while (depth > 0) {
    Range r = stack[--depth];
    do {
      if (whole(r)) break;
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

// Whether the order has room for the range and every page of it is in a slot.
bool sortableByOrder(Range r) {
  SortEngine& e = sortEngine();
  if (static_cast<int64_t>(r.high) - r.low + 1 > static_cast<int64_t>(e.order.size())) return false;
  for (int32_t page = pageOf(r.low); page <= pageOf(r.high); ++page)
    if (e.slotOfPage[static_cast<size_t>(page)] < 0) return false;
  return true;
}

// Each item of the range to the place its entry took, one cycle of places
// after the other; an entry that names its own place is done.
void moveToOrder(Range r) {
  SortEngine& e = sortEngine();
  const size_t n = static_cast<size_t>(e.itemSize);
  OrderEntry* at = e.order.data() - r.low;
  for (int32_t start = r.low; start <= r.high; ++start) {
    int32_t from = itemIndexAt(at[start].item);
    if (from == start) continue;
    std::memcpy(e.swapTemp.get(), itemAddress(start), n);
    int32_t place = start;
    while (from != start) {
      std::memcpy(itemAddress(place), itemAddress(from), n);
      at[place].item = itemAddress(place);
      place = from;
      from = itemIndexAt(at[place].item);
    }
    std::memcpy(itemAddress(place), e.swapTemp.get(), n);
    at[place].item = itemAddress(place);
  }
}

bool allDirty(Range r) {
  const SortEngine& e = sortEngine();
  for (int32_t page = pageOf(r.low); page <= pageOf(r.high); ++page)
    if (!e.slots[static_cast<size_t>(e.slotOfPage[static_cast<size_t>(page)])].dirty) return false;
  return true;
}

// The range sorted by reference. The whole array stays in the order, from
// which the output takes it; a part of it is moved into place.
void sortByOrder(Range r) {
  SortEngine& e = sortEngine();
  const bool markPages = !allDirty(r);
  OrderEntry* at = e.order.data() - r.low;
  // The keys kept at the input hold for the whole array, before any exchange.
  const bool keptKeys = r.low == 0 && e.inputKeys.size() == static_cast<size_t>(r.high) + 1;
  for (int32_t k = r.low; k <= r.high; ++k) {
    const uint8_t* item = itemAddress(k);
    const uint64_t key = keptKeys ? e.inputKeys[static_cast<size_t>(k)] : e.key ? e.key(item) : 0;
    at[k] = {key, item};
  }
  quicksortFrom(
      r,
      [&](int32_t low, int32_t high, int32_t& i, int32_t& j) {
        partitionOrder(r.low, low, high, markPages, i, j);
        return true;
      },
      [](Range) { return false; });
  if (r.low == 0 && r.high == e.itemCount - 1) e.orderHoldsAll = true;
  else moveToOrder(r);
}

}  // namespace

void quicksortItems() {
  SortEngine& e = sortEngine();
  if (e.itemCount == 0) return;
  quicksortFrom({0, e.itemCount - 1}, partitionItems, [](Range r) {
    if (!sortableByOrder(r)) return false;
    sortByOrder(r);
    return true;
  });
}
