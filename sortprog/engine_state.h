#pragma once
// The sort engine's state while one runSort runs, shared by its parts: the
// pages in memory and the work file behind them.
#include <cstdint>
#include <memory>
#include <vector>

#include "sortprog/engine.h"

struct PageSlot {
  std::unique_ptr<uint8_t[]> buffer;  // pageBytes bytes
  int32_t pageNumber = 0;             // the page of the item array it holds
  bool dirty = false;                 // differs from the work file
};

struct SortEngine {
  int itemSize = 0;
  SortSizing size;
  int32_t itemCount = 0;
  int32_t inputPage = 0, inputPos = 0;  // where the next submitted item goes
  int32_t outputIndex = 0;              // the next item taken
  std::vector<PageSlot> slots;
  // The slot that holds each page, -1 for a page held by none.
  std::vector<int32_t> slotOfPage;
  std::unique_ptr<uint8_t[]> pivot, swapTemp;
  LessFunction less = nullptr;
  int workFile = -1;
  bool workFileCreated = false;
  SortResult result = kSortDone;  // once set, every further step does nothing
  SortTraffic traffic;
};

SortEngine& sortEngine();

inline int32_t pageOf(int32_t item) { return item / sortEngine().size.itemsPerPage; }
// A resident item's bytes in its slot.
uint8_t* itemAddress(int32_t item);
// Makes the page of item resident, keeping the pages of keepA and keepB;
// false after an error.
bool ensureResident(int32_t item, int32_t keepA, int32_t keepB);
void swapItems(int32_t i, int32_t j);
void quicksortItems();
