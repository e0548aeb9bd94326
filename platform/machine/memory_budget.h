#pragma once
// The memory the sort engine may use for its pages, in bytes: the figure the
// engine sizes itself by in place of the largest free block of memory. The
// real budget is PARVELLA_SORT_MEMORY where that holds a byte count (digits
// with an optional K, M or G, 1024-based) and kDefaultSortMemory otherwise;
// the engine applies its own limits to the figure. A test installs a fixed
// budget (FixedMemoryBudget) through the machine's services.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// The budget when nothing is set: enough for a course database of 32,767
// records of either size to be sorted in memory, without a work file.
constexpr uint64_t kDefaultSortMemory = 16'000'000;

class MemoryBudget {
 public:
  virtual ~MemoryBudget() = default;
  virtual uint64_t sortMemory();
};

class FixedMemoryBudget : public MemoryBudget {
 public:
  explicit FixedMemoryBudget(uint64_t bytes) : bytes_(bytes) {}
  uint64_t sortMemory() override { return bytes_; }

 private:
  uint64_t bytes_;
};

// A large block for a working set that is reached all over (the sort
// engine's pages): in huge pages where the system offers them, which saves
// the faults and address-translation misses of small ones. The memory is
// not touched before it is used. Empty when it cannot be had.
struct LargeBlockRelease {
  size_t bytes = 0;
  void operator()(uint8_t* block) const;
};
using LargeBlock = std::unique_ptr<uint8_t[], LargeBlockRelease>;
LargeBlock allocateLargeBlock(size_t bytes);

}  // namespace platform
