#pragma once
// A general sort of fixed-size items that knows no item layout. The caller
// feeds the items in, orders them through its comparison and takes them out
// in order. The items live in a set of equal pages in memory; when they do
// not all fit, the pages beyond the memory go to the work file "SOWRK.$$$"
// in the working directory, in 128-byte blocks, and come back as the sort
// needs them. The work file exists only while a sort that needs it runs.
#include <cstdint>
#include <functional>

// The work file's name, in the working directory.
inline constexpr const char* kSortWorkFileName = "SOWRK.$$$";

// The outcome of runSort.
using SortResult = int16_t;
constexpr SortResult kSortDone = 0;
constexpr SortResult kSortNoMemory = 3;      // the pages hold no item
constexpr SortResult kSortBadItemSize = 8;   // an item size of 1 or less
constexpr SortResult kSortTooManyItems = 9;  // 2,147,483,647 items already held
constexpr SortResult kSortWriteError = 10;   // a page did not reach the work file whole
constexpr SortResult kSortReadError = 11;    // a page did not come back from it whole
constexpr SortResult kSortNoWorkFile = 12;   // the work file cannot be created

// Whether item a sorts before item b; both point to itemSize bytes.
using LessFunction = bool (*)(const uint8_t* a, const uint8_t* b);
// A number that orders items as far as it goes, for comparing without
// reaching the items: an item before another has a key no greater, and
// items neither before the other have equal keys. So a smaller key means
// "before", and only equal keys need the LessFunction.
using KeyFunction = uint64_t (*)(const uint8_t* item);

// Calls inputProcedure once (it calls submitItem for each item), sorts, then
// calls outputProcedure once (it calls takeItem while outputFinished is
// false), and returns the first error, or kSortDone. outputProcedure is not
// called when an error was met before it. Items that compare equal come out
// in no particular order. After an error every further submitItem and
// takeItem does nothing; the work file is erased in every case. keyFunction,
// where given, only saves comparisons: the order is lessFunction's.
SortResult runSort(int itemSize, const std::function<void()>& inputProcedure, LessFunction lessFunction,
                   const std::function<void()>& outputProcedure, KeyFunction keyFunction = nullptr);
// Only inside inputProcedure: copies itemSize bytes from item.
void submitItem(const void* item);
// Only inside inputProcedure, for a caller that puts the items straight
// into the engine's memory: the place of the next item, and how many items
// fit there one after the other (0 after an error). The items put there are
// submitted with submitPlacedItems(count), count at most that room;
// submitItem is the same for one item copied there.
int32_t nextItemRoom(uint8_t*& place);
void submitPlacedItems(int32_t count);
// Only inside outputProcedure: copies the next item in order into item.
void takeItem(void* item);
// True when every item has been taken, or after an error.
bool outputFinished();

// How runSort divides a memory budget of avail bytes into pages, and what a
// page holds. The budget is first lowered to what the slot table takes.
struct SortSizing {
  int pageCount = 0;          // slots in memory, 3 .. kSortSlotRoom
  int32_t blocksPerPage = 0;  // 128-byte blocks of a page
  uint16_t pageBytes = 0;
  int32_t itemsPerPage = 0;  // 0 or less: the budget holds no item
};
constexpr int kSortSlotRoom = 255;
SortSizing sortSizing(int itemSize, int64_t avail);

// The work file's traffic of the last runSort, in pages.
struct SortTraffic {
  int64_t pagesRead = 0;
  int64_t pagesWritten = 0;
};
SortTraffic lastSortTraffic();
