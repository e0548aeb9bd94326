// The engine's phases: sizing, input into the slots (the last slot rolling
// over the work file once the slots are full), the page traffic, the output
// in order, and the cleanup that runs however the sort ends.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/files/files.h"
#include "platform/machine/machine.h"
#include "platform/machine/memory_budget.h"
#include "sortprog/engine_state.h"

namespace {

constexpr int kBlockBytes = 128;
constexpr int32_t kMaxItems = 2'147'483'647;
// Items smaller than this are moved rather than sorted by reference.
constexpr int kOrderWorthItemBytes = 2 * static_cast<int>(sizeof(OrderEntry));

size_t itemBytes() { return static_cast<size_t>(sortEngine().itemSize); }

// The work file's handle placed at the page; no call when it stands there
// already (the pages of the input follow one another).
bool seekPage(int32_t page) {
  SortEngine& e = sortEngine();
  const int64_t at = static_cast<int64_t>(page) * e.size.pageBytes;
  if (e.workFileAt == at) return true;
  e.workFileAt = -1;
  if (platform::fileSystem().seek(e.workFile, at) != 0) return false;
  e.workFileAt = at;
  return true;
}

void writePage(const uint8_t* buffer, int32_t page) {
  SortEngine& e = sortEngine();
  if (e.result != kSortDone) return;
  if (!seekPage(page) || platform::fileSystem().write(e.workFile, buffer, e.size.pageBytes) != 0) {
    e.workFileAt = -1;
    e.result = kSortWriteError;
    return;
  }
  e.workFileAt += e.size.pageBytes;
  ++e.traffic.pagesWritten;
}

// A page that comes back short would put whatever the buffer held into the
// sorted items: short is as bad as nothing.
void readPage(uint8_t* buffer, int32_t page) {
  SortEngine& e = sortEngine();
  if (e.result != kSortDone) return;
  size_t got = 0;
  if (!seekPage(page) || platform::fileSystem().read(e.workFile, buffer, e.size.pageBytes, got) != 0 ||
      got != e.size.pageBytes) {
    e.workFileAt = -1;
    e.result = kSortReadError;
    return;
  }
  e.workFileAt += e.size.pageBytes;
  ++e.traffic.pagesRead;
}

bool allocateBuffers() {
  SortEngine& e = sortEngine();
  try {
    e.pivot.reset(new uint8_t[itemBytes()]);
    e.swapTemp.reset(new uint8_t[itemBytes()]);
    e.slots.resize(static_cast<size_t>(e.size.pageCount));
    e.slotOfPage.assign(static_cast<size_t>(e.size.pageCount), -1);
    // Left as the system gives it: the memory of a page is touched only
    // when items reach it.
    e.memory = platform::allocateLargeBlock(size_t{e.size.pageBytes} * e.slots.size());
    if (!e.memory) return false;
    for (int k = 0; k < e.size.pageCount; ++k) {
      e.slots[static_cast<size_t>(k)].buffer = e.memory.get() + size_t{e.size.pageBytes} * static_cast<size_t>(k);
      e.slots[static_cast<size_t>(k)].pageNumber = k;
      e.slotOfPage[static_cast<size_t>(k)] = k;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The first page beyond the slots: the work file is created and made to
// cover the pages the slots hold before the last slot goes to it.
void createWorkFile() {
  SortEngine& e = sortEngine();
  int handle = -1;
  if (platform::fileSystem().open(kSortWorkFileName, platform::FileSystem::Mode::Create, handle) != 0) {
    e.result = kSortNoWorkFile;
    return;
  }
  e.workFile = handle;
  e.workFileCreated = true;
  std::vector<uint64_t>().swap(e.inputKeys);  // the items no longer all stay
  e.workFileAt = 0;
  for (int32_t page = 0; page + 1 < e.size.pageCount; ++page)
    writePage(e.slots[static_cast<size_t>(page)].buffer, page);
}

// The last slot is full: its page goes to the work file and the slot takes
// the next page.
void rollLastSlot() {
  SortEngine& e = sortEngine();
  if (e.inputPage == e.size.pageCount) createWorkFile();
  PageSlot& last = e.slots.back();
  writePage(last.buffer, last.pageNumber);
  e.slotOfPage[static_cast<size_t>(last.pageNumber)] = -1;
  ++last.pageNumber;
  e.slotOfPage.push_back(e.size.pageCount - 1);
}

// The items are taken in an order that jumps about the pages: the one to be
// taken a few items from now is asked for ahead, so that it is near when it
// is copied.
constexpr int32_t kPrefetchAhead = 8;
void prefetchItem(int32_t index) {
  const SortEngine& e = sortEngine();
  if (index >= e.itemCount) return;
  const uint8_t* item = e.order[static_cast<size_t>(index)].item;
  for (size_t at = 0; at < itemBytes(); at += 64) __builtin_prefetch(item + at);
}

// Only while every item is in the slots and sorting by reference pays.
void keepInputKey(const uint8_t* item) {
  SortEngine& e = sortEngine();
  if (!e.key || e.itemSize < kOrderWorthItemBytes || e.workFileCreated) return;
  try {
    if (e.inputKeys.empty()) e.inputKeys.reserve(static_cast<size_t>(e.size.pageCount) * e.size.itemsPerPage);
    e.inputKeys.push_back(e.key(item));
  } catch (const std::bad_alloc&) {
    std::vector<uint64_t>().swap(e.inputKeys);  // made from the items when they are sorted
  }
}

void releaseBuffers() {
  SortEngine& e = sortEngine();
  e.slots.clear();
  e.memory.reset();
  e.slotOfPage.clear();
  std::vector<OrderEntry>().swap(e.order);
  std::vector<uint64_t>().swap(e.inputKeys);
  e.swapTemp.reset();
  e.pivot.reset();
}

void removeWorkFile() {
  SortEngine& e = sortEngine();
  if (!e.workFileCreated) return;
  platform::fileSystem().close(e.workFile);
  platform::fileSystem().remove(kSortWorkFileName);
  e.workFile = -1;
  e.workFileCreated = false;
}

// Room for the order of as many items as the slots hold, where moving a
// reference costs less than moving the item; none when it cannot be had
// (the items are then moved as they are sorted).
void allocateOrder() {
  SortEngine& e = sortEngine();
  if (e.itemSize < kOrderWorthItemBytes) return;
  const int64_t resident = int64_t{e.size.pageCount} * e.size.itemsPerPage;
  try {
    e.order.resize(static_cast<size_t>(std::min<int64_t>(resident, e.itemCount)));
  } catch (const std::bad_alloc&) {
    std::vector<OrderEntry>().swap(e.order);
  }
}

void sortPhases(const std::function<void()>& inputProcedure, const std::function<void()>& outputProcedure) {
  SortEngine& e = sortEngine();
  inputProcedure();
  if (e.result != kSortDone) return;
  for (PageSlot& slot : e.slots) slot.dirty = true;
  allocateOrder();
  quicksortItems();
  if (e.result != kSortDone) return;
  outputProcedure();
}

}  // namespace

bool bringInPage(int32_t item, int32_t keepA, int32_t keepB) {
  SortEngine& e = sortEngine();
  const int32_t page = pageOf(item);
  // Page -1 (an index below 0) is held by no slot.
  int32_t pageA = keepA >= 0 ? pageOf(keepA) : -1;
  int32_t pageB = keepB >= 0 ? pageOf(keepB) : -1;
  size_t victim = 0;
  while (e.slots[victim].pageNumber == pageA || e.slots[victim].pageNumber == pageB) ++victim;
  PageSlot& slot = e.slots[victim];
  if (slot.dirty) writePage(slot.buffer, slot.pageNumber);
  readPage(slot.buffer, page);
  e.slotOfPage[static_cast<size_t>(slot.pageNumber)] = -1;
  e.slotOfPage[static_cast<size_t>(page)] = static_cast<int32_t>(victim);
  slot.pageNumber = page;
  slot.dirty = false;
  return e.result == kSortDone;
}

SortSizing sortSizing(int itemSize, int64_t avail) {
  SortSizing s;
  // The slot table takes kSortSlotRoom pages: a larger budget is lowered to
  // the largest that makes no more pages.
  const int64_t most = int64_t{kSortSlotRoom} * 65534 - 1 + 2 * int64_t{itemSize} + 2000;
  if (avail > most) avail = most;
  double mem = static_cast<double>(avail) - itemSize - itemSize - 2000;
  s.pageCount = static_cast<int>(mem / 65534 + 1);
  if (s.pageCount < 3) s.pageCount = 3;
  // Less memory than the fixed part leaves no page at all.
  int64_t blocks = mem > 0 ? static_cast<int64_t>(mem / kBlockBytes) : 0;
  s.blocksPerPage = static_cast<int32_t>(blocks / s.pageCount);
  if (s.blocksPerPage > 20) s.blocksPerPage -= s.blocksPerPage % 4;
  s.pageBytes = static_cast<uint16_t>(s.blocksPerPage * kBlockBytes);
  s.itemsPerPage = s.pageBytes / itemSize;
  return s;
}

SortResult runSort(int itemSize, const std::function<void()>& inputProcedure, LessFunction lessFunction,
                   const std::function<void()>& outputProcedure, KeyFunction keyFunction) {
  SortEngine& e = sortEngine();
  e = SortEngine{};
  e.itemSize = itemSize;
  e.less = lessFunction;
  e.key = keyFunction;
  if (itemSize <= 1) return e.result = kSortBadItemSize;
  const uint64_t budget = platform::memoryBudget().sortMemory();
  e.size = sortSizing(itemSize, static_cast<int64_t>(std::min<uint64_t>(budget, INT64_MAX)));
  if (e.size.itemsPerPage <= 0) return e.result = kSortNoMemory;
  if (!allocateBuffers()) {
    releaseBuffers();
    return e.result = kSortNoMemory;
  }
  // A callback that raises a run-time error still leaves no work file.
  try {
    sortPhases(inputProcedure, outputProcedure);
  } catch (...) {
    removeWorkFile();
    releaseBuffers();
    throw;
  }
  removeWorkFile();
  releaseBuffers();
  return e.result;
}

int32_t nextItemRoom(uint8_t*& place) {
  SortEngine& e = sortEngine();
  place = nullptr;
  if (e.result != kSortDone) return 0;
  if (e.itemCount == kMaxItems) {
    e.result = kSortTooManyItems;
    return 0;
  }
  // A page that starts beyond the slots takes the last slot, once.
  if (e.inputPos == 0 && e.inputPage >= e.size.pageCount && e.slots.back().pageNumber != e.inputPage) {
    rollLastSlot();
    if (e.result != kSortDone) return 0;
  }
  size_t slot = e.inputPage < e.size.pageCount ? static_cast<size_t>(e.inputPage) : e.slots.size() - 1;
  place = e.slots[slot].buffer + static_cast<size_t>(e.inputPos) * itemBytes();
  return std::min(e.size.itemsPerPage - e.inputPos, kMaxItems - e.itemCount);
}

void submitPlacedItems(int32_t count) {
  SortEngine& e = sortEngine();
  if (e.result != kSortDone || count <= 0) return;
  const size_t slot = e.inputPage < e.size.pageCount ? static_cast<size_t>(e.inputPage) : e.slots.size() - 1;
  const uint8_t* item = e.slots[slot].buffer + static_cast<size_t>(e.inputPos) * itemBytes();
  for (int32_t k = 0; k < count; ++k, item += itemBytes()) keepInputKey(item);
  e.itemCount += count;
  e.inputPos += count;
  if (e.inputPos == e.size.itemsPerPage) {
    e.inputPos = 0;
    ++e.inputPage;
  }
}

void submitItem(const void* item) {
  uint8_t* place = nullptr;
  if (nextItemRoom(place) == 0) return;
  std::memcpy(place, item, itemBytes());
  submitPlacedItems(1);
}

void takeItem(void* item) {
  SortEngine& e = sortEngine();
  if (outputFinished()) return;
  if (e.orderHoldsAll) {  // every page in memory, the order beside them
    prefetchItem(e.outputIndex + kPrefetchAhead);
    std::memcpy(item, e.order[static_cast<size_t>(e.outputIndex)].item, itemBytes());
    ++e.outputIndex;
    return;
  }
  // The page of the last item stays; the second kept page is none.
  if (!ensureResident(e.outputIndex, e.itemCount - 1, -1)) return;
  std::memcpy(item, itemAddress(e.outputIndex), itemBytes());
  ++e.outputIndex;
}

bool outputFinished() {
  const SortEngine& e = sortEngine();
  return e.result != kSortDone || e.outputIndex >= e.itemCount;
}

SortTraffic lastSortTraffic() { return sortEngine().traffic; }
