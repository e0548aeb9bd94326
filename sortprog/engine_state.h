#pragma once
// The sort engine's state while one runSort runs, shared by its parts: the
// pages in memory and the work file behind them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/machine/memory_budget.h"
#include "sortprog/engine.h"

struct PageSlot {
  uint8_t* buffer = nullptr;  // pageBytes bytes of the engine's memory
  int32_t pageNumber = 0;     // the page of the item array it holds
  bool dirty = false;         // differs from the work file
};

// One place of a range sorted by reference: the item that goes there and
// its key (0 without a KeyFunction).
struct OrderEntry {
  uint64_t key;
  const uint8_t* item;
};

struct SortEngine {
  int itemSize = 0;
  SortSizing size;
  int32_t itemCount = 0;
  int32_t inputPage = 0, inputPos = 0;  // where the next submitted item goes
  int32_t outputIndex = 0;              // the next item taken
  platform::LargeBlock memory;          // the slots' buffers, one after the other
  std::vector<PageSlot> slots;
  // The slot that holds each page, -1 for a page held by none.
  std::vector<int32_t> slotOfPage;
  std::unique_ptr<uint8_t[]> pivot, swapTemp;
  LessFunction less = nullptr;
  KeyFunction key = nullptr;
  int workFile = -1;
  bool workFileCreated = false;
  int64_t workFileAt = -1;  // where the work file's handle stands, -1 unknown
  // Room to sort a range whose pages are all in memory by reference to its
  // items (empty when that does not pay or the memory is not there), and
  // whether it holds the whole sorted array, which is then taken from it.
  std::vector<OrderEntry> order;
  bool orderHoldsAll = false;
  // The keys of the items as they come in, while they all stay in the
  // slots (the record is at hand then; later it would be fetched again).
  std::vector<uint64_t> inputKeys;
  SortResult result = kSortDone;  // once set, every further step does nothing
  SortTraffic traffic;
};

inline SortEngine& sortEngine() {
  static SortEngine e;
  return e;
}

inline int32_t pageOf(int32_t item) { return item / sortEngine().size.itemsPerPage; }
// A resident item's bytes in its slot.
inline uint8_t* itemAddress(int32_t item) {
  SortEngine& e = sortEngine();
  const int32_t slot = e.slotOfPage[static_cast<size_t>(item / e.size.itemsPerPage)];
  return e.slots[static_cast<size_t>(slot)].buffer +
         static_cast<size_t>(item % e.size.itemsPerPage) * static_cast<size_t>(e.itemSize);
}
// The index of the resident item at address.
inline int32_t itemIndexAt(const uint8_t* address) {
  SortEngine& e = sortEngine();
  const size_t offset = static_cast<size_t>(address - e.memory.get());
  const PageSlot& slot = e.slots[offset / e.size.pageBytes];
  const size_t inPage = static_cast<size_t>(address - slot.buffer) / static_cast<size_t>(e.itemSize);
  return slot.pageNumber * e.size.itemsPerPage + static_cast<int32_t>(inPage);
}
// Reads the page of item into the lowest slot that holds neither the page
// of keepA nor that of keepB (writing that slot's page first when dirty).
bool bringInPage(int32_t item, int32_t keepA, int32_t keepB);
// Makes the page of item resident, keeping the pages of keepA and keepB;
// false after an error.
inline bool ensureResident(int32_t item, int32_t keepA, int32_t keepB) {
  SortEngine& e = sortEngine();
  if (e.result != kSortDone) return false;
  if (e.slotOfPage[static_cast<size_t>(pageOf(item))] >= 0) return true;
  return bringInPage(item, keepA, keepB);
}
inline void markDirty(int32_t item) {
  SortEngine& e = sortEngine();
  e.slots[static_cast<size_t>(e.slotOfPage[static_cast<size_t>(pageOf(item))])].dirty = true;
}
// Both pages resident: the items change places and both slots are dirty.
inline void swapItems(int32_t i, int32_t j) {
  SortEngine& e = sortEngine();
  uint8_t* a = itemAddress(i);
  uint8_t* b = itemAddress(j);
  const size_t n = static_cast<size_t>(e.itemSize);
  std::memcpy(e.swapTemp.get(), a, n);
  std::memcpy(a, b, n);
  std::memcpy(b, e.swapTemp.get(), n);
  markDirty(i);
  markDirty(j);
}
void quicksortItems();
