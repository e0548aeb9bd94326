// The sort engine: sizing, sorting through the work file, and its result
// codes, in a scratch working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/core/run_time_error.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/machine/memory_budget.h"
#include "sort_services.h"
#include "sortprog/engine.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Checks a paged sort of fixed-size items that gets its input and hands over its output through
// callbacks. runSort calls an input procedure, which passes items in with submitItem, sorts them
// by a less-than function, then calls an output procedure, which draws them with takeItem until
// outputFinished. Through SortServices the tests set a memory budget, often so small that a few
// items spill to the work file, or put in a file system that fails on purpose. Items carry a
// serial beside the key, so a lost, doubled or misplaced item shows. A work file the engine
// created must be gone when runSort ends, by return or by exception.
constexpr const char* kWorkFile = "SOWRK.$$$";

// 3 slots of one block, 3 items of 40 bytes each: 9 items in memory.
constexpr int kSmallItem = 40;
// The fixed 2000 bytes and two items come off the budget first: 2580 - 2000 - 80 leaves 500 bytes,
// which is 3 whole blocks of 128, one for each of 3 pages. A block takes 3 items of 40 bytes
// (120), so the tenth item is the first that does not fit in memory.
constexpr int64_t kThreeSmallSlots = 2000 + 2 * kSmallItem + 500;

using Item = std::vector<uint8_t>;

// The key is the first four bytes, most significant first; the rest tells
// equal keys apart.
bool keyLess(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 4) < 0; }

// The key goes in high byte first so that keyLess's memcmp orders items as the numbers themselves:
// key 258 becomes 0, 0, 1, 2. The serial fills the rest low byte first, repeated every four bytes,
// so damage anywhere in the item changes its contents.
Item makeItem(uint32_t key, uint32_t serial, int size = kSmallItem) {
  Item item(static_cast<size_t>(size), 0);
  for (int k = 0; k < 4; ++k) item[static_cast<size_t>(k)] = static_cast<uint8_t>(key >> (24 - 8 * k));
  for (size_t k = 4; k < item.size(); ++k) item[k] = static_cast<uint8_t>(serial >> (8 * (k % 4)));
  return item;
}

class SortEngineTest : public ::testing::Test {
 protected:
  // Sorts items; records whether the work file existed while they were
  // taken out, and whether the output procedure ran at all.
  SortResult sort(const std::vector<Item>& items, int itemSize = kSmallItem) {
    // A test may call sort several times, so what the last run recorded is cleared first.
    out.clear();
    outputCalled = false;
    workFileDuringOutput = false;
    SortResult r = runSort(
        itemSize,
        [&] {
          for (const Item& item : items) submitItem(item.data());
        },
        keyLess,
        [&] {
          outputCalled = true;
          // Looked up before the first takeItem, so it tells whether the input and the sort needed
          // the file.
          workFileDuringOutput = fs::exists(kWorkFile);
          // Relies on outputFinished turning true after an error as well; otherwise a failed read
          // would keep this loop going for good.
          while (!outputFinished()) {
            Item item(static_cast<size_t>(itemSize));
            takeItem(item.data());
            out.push_back(item);
          }
        });
    return r;
  }

  // The output holds the input's items, in key order.
  void expectSortedPermutation(std::vector<Item> in) const {
    // A failed ASSERT here leaves this helper, not the test that called it; it keeps the checks
    // below from running on lists of different length.
    ASSERT_EQ(in.size(), out.size());
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end(),
                               [](const Item& a, const Item& b) { return keyLess(a.data(), b.data()); }));
    std::vector<Item> got = out;
    // Both lists are ordered by their whole contents, serial included, so equal keys line up and
    // an item replaced by a copy of its neighbour is still noticed. The input is taken by value
    // because it is reordered here.
    std::sort(in.begin(), in.end());
    std::sort(got.begin(), got.end());
    EXPECT_TRUE(in == got) << "the output is not the input's items";
  }

  std::vector<Item> out;
  bool outputCalled = false;
  bool workFileDuringOutput = false;
  // Stands before services, so it is set up first and torn down last. kWorkFile is a bare name and
  // is looked up in the current directory.
  testsupport::WorkingFolder work_{"parvella-sort"};
  SortServices services;
};

std::vector<Item> itemsWithKeys(const std::vector<uint32_t>& keys) {
  std::vector<Item> items;
  // The serial is the position in the input, which makes items of equal keys distinct.
  for (size_t k = 0; k < keys.size(); ++k) items.push_back(makeItem(keys[k], static_cast<uint32_t>(k)));
  return items;
}

// For n = 5, "descending" gives 5 4 3 2 1 and "organ pipe" 0 1 3 2 1. "random" draws from n / 3 +
// 1 values, 11 for n = 30, so keys must repeat; the fixed seed gives the same list on each call. A
// name not listed here gives an empty list.
std::vector<uint32_t> keysInOrder(const std::string& order, int n) {
  std::vector<uint32_t> keys;
  std::mt19937 random(12345);
  for (int k = 0; k < n; ++k) {
    uint32_t u = static_cast<uint32_t>(k);
    if (order == "ascending") keys.push_back(u);
    if (order == "descending") keys.push_back(static_cast<uint32_t>(n) - u);
    if (order == "equal") keys.push_back(7);
    if (order == "random")
      keys.push_back(static_cast<uint32_t>(random() % static_cast<uint32_t>(n / 3 + 1)));  // duplicates
    if (order == "organ pipe") keys.push_back(u < static_cast<uint32_t>(n / 2) ? u : static_cast<uint32_t>(n) - u);
  }
  return keys;
}

// ------------------------------------------------------------------ sizing

struct SizingCase {
  int itemSize;
  // In bytes; 64 bits wide because one case goes up to 2^40.
  int64_t avail;
  int pageCount;
  int32_t blocksPerPage;
  // 16 bits hold at most 65535, so a page of 512 blocks (65536 bytes) would not fit; the large
  // budgets stop at 508 blocks, the highest multiple of 4 below that.
  uint16_t pageBytes;
  int32_t itemsPerPage;
};

// The third case in full: 100000 - 2000 - 2 * 393 leaves 97214 bytes, or 759 blocks; over 3 pages
// that is 253, lowered to 252; 252 * 128 = 32256 bytes hold 82 items of 393.
TEST(SortSizing, FormulasOverBudgets) {
  const SizingCase cases[] = {
      {393, 200'000, 4, 384, 49'152, 125},  // 1540 div 4 = 385, lowered to a multiple of 4
      {249, 200'000, 4, 384, 49'152, 197},
      {393, 100'000, 3, 252, 32'256, 82},  // 2 pages by the formula, raised to 3
      {40, kThreeSmallSlots, 3, 1, 128, 3},
      {40, 2000 + 80 + 60 * 128, 3, 20, 2560, 64},  // 20 blocks: not lowered
      {40, 2000 + 80 + 63 * 128, 3, 20, 2560, 64},  // 21 blocks, lowered to 20
      {393, 2000 + 786 + 128 * 3 - 1, 3, 0, 0, 0},  // no whole block per page
      {393, 1000, 3, 0, 0, 0},                      // less than the fixed part
      {393, platform::kDefaultSortMemory, 245, 508, 65'024, 165},
      {249, platform::kDefaultSortMemory, 245, 508, 65'024, 261},
      {393, int64_t{1} << 40, kSortSlotRoom, 508, 65'024, 165},  // capped at the slot table
      {393, int64_t{kSortSlotRoom} * 65534 + 786 + 2000, kSortSlotRoom, 508, 65'024, 165},
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.itemSize) + ", budget " + std::to_string(c.avail));
    SortSizing s = sortSizing(c.itemSize, c.avail);
    EXPECT_EQ(c.pageCount, s.pageCount);
    EXPECT_EQ(c.blocksPerPage, s.blocksPerPage);
    EXPECT_EQ(c.pageBytes, s.pageBytes);
    EXPECT_EQ(c.itemsPerPage, s.itemsPerPage);
  }
}

TEST(SortSizing, DefaultBudgetHoldsAFullCourseDatabase) {
  for (int recordSize : {393, 249}) {
    SortSizing s = sortSizing(recordSize, platform::kDefaultSortMemory);
    // With 245 pages, 165 items of 393 bytes each make 40425, and 261 items of 249 bytes make
    // 63945, both above 32767. The product is taken in 64 bits.
    EXPECT_GE(int64_t{s.pageCount} * s.itemsPerPage, 32'767) << recordSize;
  }
}

// ------------------------------------------------------------ sorting

TEST_F(SortEngineTest, SortsEveryOrderThroughTheWorkFile) {
  services.setSortMemoryBudget(kThreeSmallSlots);
  for (const char* order : {"ascending", "descending", "equal", "random", "organ pipe"}) {
    // Nine items fit in memory: 2 and 5 stay inside the slots, 10 is the first size to overflow
    // them, and the larger ones have many more pages than slots.
    for (int n : {2, 5, 10, 30, 101, 400}) {
      SCOPED_TRACE(std::string(order) + " " + std::to_string(n));
      std::vector<Item> items = itemsWithKeys(keysInOrder(order, n));
      ASSERT_EQ(kSortDone, sort(items));
      expectSortedPermutation(items);
      EXPECT_FALSE(fs::exists(kWorkFile));
    }
  }
}

// The output procedure runs even when nothing was submitted; outputFinished is then true from the
// start and takeItem is not called.
TEST_F(SortEngineTest, NoItemsAndOneItem) {
  services.setSortMemoryBudget(kThreeSmallSlots);
  EXPECT_EQ(kSortDone, sort({}));
  EXPECT_TRUE(outputCalled);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(workFileDuringOutput);

  std::vector<Item> one = {makeItem(42, 1)};
  EXPECT_EQ(kSortDone, sort(one));
  EXPECT_TRUE(out == one);
  EXPECT_FALSE(workFileDuringOutput);
}

// The cases come in pairs on either side of the limit: 3 * 3 = 9, 4 * 125 = 500 and 4 * 197 = 788
// items stay in memory, and one more brings in the work file.
TEST_F(SortEngineTest, WorkFileOnlyWhenTheSlotsAreFull) {
  struct Case {
    int itemSize;
    int64_t budget;
    int items;
    bool workFile;
  } cases[] = {
      {kSmallItem, kThreeSmallSlots, 9, false},  // pageCount x itemsPerPage
      {kSmallItem, kThreeSmallSlots, 10, true},
      {393, 200'000, 500, false},
      {393, 200'000, 501, true},
      {249, 200'000, 788, false},
      {249, 200'000, 789, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.itemSize) + " x " + std::to_string(c.items));
    services.setSortMemoryBudget(c.budget);
    std::vector<Item> items;
    // 7919 is a prime larger than any of the item counts, so k * 7919 modulo the count gives each
    // key once, out of order.
    for (int k = 0; k < c.items; ++k)
      items.push_back(makeItem(static_cast<uint32_t>((k * 7919) % c.items), static_cast<uint32_t>(k), c.itemSize));
    ASSERT_EQ(kSortDone, sort(items, c.itemSize));
    EXPECT_EQ(c.workFile, workFileDuringOutput);
    EXPECT_FALSE(fs::exists(kWorkFile));
    expectSortedPermutation(items);
    // Describes the latest run, so it is read before the next case sorts.
    SortTraffic t = lastSortTraffic();
    if (c.workFile) {
      EXPECT_GT(t.pagesWritten, 0);
    } else {
      EXPECT_EQ(0, t.pagesRead + t.pagesWritten);
    }
  }
}

// The quicksort as it moves whole items, on a vector: where the engine
// leaves items of equal keys, however it gets there.
std::vector<Item> movingQuicksort(std::vector<Item> a) {
  // Ranges still to be sorted, both ends inclusive.
  std::vector<std::pair<int32_t, int32_t>> stack;
  // The loop body runs before its range is tested, so an empty vector must not push {0, -1}, which
  // would index before the start.
  if (!a.empty()) stack.push_back({0, static_cast<int32_t>(a.size()) - 1});
  while (!stack.empty()) {
    auto [low, high] = stack.back();
    stack.pop_back();
    do {
      int32_t i = low, j = high;
      // A copy, because the exchanges below may move the middle item while it is still being
      // compared against.
      const Item pivot = a[static_cast<size_t>((low + high) >> 1)];
      do {
        while (keyLess(a[static_cast<size_t>(i)].data(), pivot.data())) ++i;
        while (keyLess(pivot.data(), a[static_cast<size_t>(j)].data())) --j;
        // Both scans stop at items equal to the pivot, so equal keys are exchanged too: a, b, c
        // with one key end as c, b, a. That is the placement the engine has to reproduce. Stepping
        // both indexes after an exchange keeps the scans from stopping at the same pair again.
        if (i <= j) {
          if (i != j) std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
          ++i;
          --j;
        }
      } while (i <= j);
      // The larger part is pushed and the smaller one done next, so the stack grows no deeper than
      // about log2 of the item count.
      if (j - low < high - i) {
        if (i < high) stack.push_back({i, high});
        high = j;
      } else {
        if (low < j) stack.push_back({low, j});
        low = i;
      }
    } while (low < high);
  }
  return a;
}

// The same order as keyLess, as a number. The first byte is widened before its shift, since a
// value of 128 or more moved up 24 places would not fit a 32-bit int.
uint64_t fullKey(const uint8_t* item) { return uint64_t{item[0]} << 24 | item[1] << 16 | item[2] << 8 | item[3]; }
uint64_t firstByteKey(const uint8_t* item) { return item[0]; }  // most keys equal: the comparison decides

// Items large enough to be sorted by reference, in memory, through the work
// file and in between, with a key that decides most comparisons, one that
// decides few, and none: every item where moving them would have put it.
TEST_F(SortEngineTest, SortedByReferenceAsIfMoved) {
  constexpr int kItem = 64;
  // The two small budgets leave 1152 and 12288 bytes for pages, far less than the 262336 bytes of
  // 4099 items, so the long runs page to the work file.
  const int64_t budgets[] = {int64_t{platform::kDefaultSortMemory}, 2000 + 2 * kItem + 3 * 384,
                             2000 + 2 * kItem + 12 * 1024};
  const KeyFunction keys[] = {fullKey, firstByteKey, nullptr};
  for (int64_t budget : budgets) {
    services.setSortMemoryBudget(static_cast<uint64_t>(budget));
    for (const char* order : {"random", "equal", "descending", "organ pipe"}) {
      for (int n : {1, 7, 300, 1000, 4099}) {
        std::vector<Item> items;
        const std::vector<uint32_t> k = keysInOrder(order, n);
        for (size_t x = 0; x < k.size(); ++x)
          items.push_back(makeItem(k[x] * 0x01010101u % 0x3FFFFFu, static_cast<uint32_t>(x), kItem));
        // Worked out once for the three key functions: a key may save comparisons but must not
        // change where an item ends up.
        const std::vector<Item> expected = movingQuicksort(items);
        for (KeyFunction key : keys) {
          SCOPED_TRACE(std::to_string(budget) + " " + order + " " + std::to_string(n) + (key ? "" : " no key"));
          // runSort is called directly here to pass the key, so the clearing that sort() does has
          // to be done by hand.
          out.clear();
          ASSERT_EQ(kSortDone, runSort(
                                   kItem,
                                   [&] {
                                     for (const Item& i : items) submitItem(i.data());
                                   },
                                   keyLess,
                                   [&] {
                                     while (!outputFinished()) {
                                       Item item(kItem);
                                       takeItem(item.data());
                                       out.push_back(item);
                                     }
                                   },
                                   key));
          // Compares position by position, serials included, which is stricter than
          // expectSortedPermutation: two items of equal key in swapped places fail.
          EXPECT_TRUE(out == expected);
          EXPECT_FALSE(fs::exists(kWorkFile));
        }
      }
    }
  }
}

// The work file is created when the first item that needs it is submitted.
TEST_F(SortEngineTest, WorkFileCreatedAtTheFirstItemBeyondTheSlots) {
  services.setSortMemoryBudget(kThreeSmallSlots);
  std::vector<bool> existedAfter;
  runSort(
      kSmallItem,
      [&] {
        for (uint32_t k = 0; k < 11; ++k) {
          Item item = makeItem(k, k);
          submitItem(item.data());
          existedAfter.push_back(fs::exists(kWorkFile));
        }
      },
      keyLess, [] {});
  std::vector<bool> expected(11, false);
  // Indexes count from 0, so 9 and 10 are the tenth and eleventh items; the nine before them fill
  // the slots.
  expected[9] = expected[10] = true;
  EXPECT_EQ(expected, existedAfter);
  // The output procedure took none of the items, and the file is erased all the same.
  EXPECT_FALSE(fs::exists(kWorkFile));
}

// ------------------------------------------------------------ failures

TEST_F(SortEngineTest, IllegalItemSizeCallsNothing) {
  // An item of one byte is refused just like zero or a negative size, before either procedure is
  // called.
  for (int size : {0, 1, -5}) {
    bool called = false;
    SortResult r = runSort(
        size, [&] { called = true; }, keyLess, [&] { called = true; });
    EXPECT_EQ(kSortBadItemSize, r) << size;
    EXPECT_FALSE(called) << size;
  }
}

TEST_F(SortEngineTest, BudgetTooSmallForOneItemCallsNothing) {
  services.setSortMemoryBudget(2000 + 2 * 393 + 3 * 128);  // 3 pages of one block: 128 bytes hold no 393-byte item
  bool called = false;
  EXPECT_EQ(kSortNoMemory, runSort(
                               393, [&] { called = true; }, keyLess, [&] { called = true; }));
  EXPECT_FALSE(called);
}

TEST_F(SortEngineTest, WorkFileThatCannotBeCreated) {
  services.setSortMemoryBudget(kThreeSmallSlots);
  // A directory under the work file's name makes its creation fail, which happens at the tenth
  // item.
  fs::create_directory(kWorkFile);
  int submitted = 0;
  bool outputCalledHere = false;
  SortResult r = runSort(
      kSmallItem,
      [&] {
        for (uint32_t k = 0; k < 20; ++k) {
          Item item = makeItem(20 - k, k);
          submitItem(item.data());
          ++submitted;
        }
      },
      keyLess, [&] { outputCalledHere = true; });
  EXPECT_EQ(kSortNoWorkFile, r);
  // submitItem gives the input procedure no sign of the failure; it comes out as runSort's result.
  EXPECT_EQ(20, submitted);  // the input runs to its end; the items beyond go nowhere
  EXPECT_FALSE(outputCalledHere);
  EXPECT_TRUE(fs::is_directory(kWorkFile));  // not ours to erase
}

// Reads that bring back part of a page from the work file.
class ShortReadFileSystem : public platform::FaultInjectingFileSystem {
 public:
  using FaultInjectingFileSystem::FaultInjectingFileSystem;
  // Reports success with 64 bytes fewer than were read, so a page of 256 bytes counts as 192. The
  // engine has to compare the count, as the error code stays 0.
  int read(int handle, void* buffer, size_t n, size_t& got) override {
    int err = FaultInjectingFileSystem::read(handle, buffer, n, got);
    if (err == 0 && got > 64) got -= 64;
    return err;
  }
};

TEST_F(SortEngineTest, ShortPageReadIsAReadError) {
  services.setSortMemoryBudget(2000 + 2 * kSmallItem + 2 * 384);  // 3 pages of 2 blocks
  std::unique_ptr<platform::FileSystem> real = platform::makePosixFileSystem();
  ShortReadFileSystem shortReads(*real);
  services.setFileSystem(&shortReads);
  std::vector<Item> items = itemsWithKeys(keysInOrder("descending", 60));
  EXPECT_EQ(kSortReadError, sort(items));
  // With 60 items and room for 18, pages are read back during the sort itself, so the error comes
  // before the output could begin.
  EXPECT_FALSE(outputCalled);
  EXPECT_FALSE(fs::exists(kWorkFile));
}

TEST_F(SortEngineTest, FailedPageWriteIsAWriteError) {
  std::unique_ptr<platform::FileSystem> real = platform::makePosixFileSystem();
  platform::FaultInjectingFileSystem faulty(*real);
  services.setFileSystem(&faulty);
  services.setSortMemoryBudget(kThreeSmallSlots);
  std::vector<Item> items = itemsWithKeys(keysInOrder("random", 60));
  // The first write (a filler page at the creation) and one during the sort.
  for (int failAt : {1, 12}) {
    SCOPED_TRACE(failAt);
    // Counts write calls from here on, so each pass of the loop has its own failure.
    faulty.failCall(failAt, ENOSPC, "write");
    EXPECT_EQ(kSortWriteError, sort(items));
    EXPECT_FALSE(outputCalled);
    EXPECT_FALSE(fs::exists(kWorkFile));
  }
}

// An error in the middle of the output: nothing more comes out.
TEST_F(SortEngineTest, ErrorDuringOutputEndsTheOutput) {
  std::unique_ptr<platform::FileSystem> real = platform::makePosixFileSystem();
  platform::FaultInjectingFileSystem faulty(*real);
  services.setFileSystem(&faulty);
  services.setSortMemoryBudget(kThreeSmallSlots);
  std::vector<Item> items = itemsWithKeys(keysInOrder("random", 60));
  faulty.failCall(0, 0, "read");  // only counts the reads
  int reads = 0;
  runSort(
      kSmallItem,
      [&] {
        for (const Item& i : items) submitItem(i.data());
      },
      keyLess, [&] { reads = faulty.calls(); });
  // Makes sure the sort really paged before the output, so that the failing call is worked out
  // from a real count.
  ASSERT_GT(reads, 3);
  // The same run again, failing the third read of the output.
  faulty.failCall(reads + 3, EIO, "read");
  EXPECT_EQ(kSortReadError, sort(items));
  EXPECT_TRUE(outputCalled);
  EXPECT_LT(out.size(), items.size());
  EXPECT_TRUE(outputFinished());
  EXPECT_FALSE(fs::exists(kWorkFile));
}

TEST_F(SortEngineTest, RunTimeErrorInTheInputStillErasesTheWorkFile) {
  services.setSortMemoryBudget(kThreeSmallSlots);
  EXPECT_THROW(runSort(
                   kSmallItem,
                   [] {
                     // Thirty items are well past the nine in memory, so the work file exists when
                     // the error is raised and has to be erased as the exception passes through
                     // runSort.
                     for (uint32_t k = 0; k < 30; ++k) {
                       Item item = makeItem(k, k);
                       submitItem(item.data());
                     }
                     platform::raiseRunTimeError(100);
                   },
                   keyLess, [] {}),
               platform::RunTimeError);
  EXPECT_FALSE(fs::exists(kWorkFile));
}

}  // namespace
