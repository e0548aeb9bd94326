/*
 * Supplies the sort engine's memory: the budget figure from the environment, and large blocks
 * mapped straight from the system, whose owning pointer unmaps them.
 */
#include "platform/machine/memory_budget.h"

#include <sys/mman.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/machine/byte_count.h"

namespace platform {

uint64_t MemoryBudget::sortMemory() {
  const char* value = std::getenv("PARVELLA_SORT_MEMORY");
  if (value == nullptr) return kDefaultSortMemory;
  std::optional<uint64_t> bytes = parseByteCount(value);
  return bytes ? *bytes : kDefaultSortMemory;
}

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}

// Mapped with room to start on a huge-page boundary, the rest given back.
LargeBlock allocateLargeBlock(size_t bytes) {
  if (bytes == 0) return LargeBlock(nullptr, {});
  // One huge page extra guarantees an aligned start with the full size behind it.
  const size_t mapped = bytes + kHugePage;
  void* at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return LargeBlock(nullptr, {});
  auto* first = static_cast<uint8_t*>(at);
  const uintptr_t address = reinterpret_cast<uintptr_t>(first);
  // At address 5 MiB the remainder is 1 MiB, so the start moves up 1 MiB; the outer remainder
  // turns a full 2 MiB into 0 for an address already aligned.
  auto* start = first + ((kHugePage - address % kHugePage) % kHugePage);
  if (start > first) ::munmap(first, static_cast<size_t>(start - first));
  const size_t tail = mapped - static_cast<size_t>(start - first) - bytes;
  if (tail > 0) ::munmap(start + bytes, tail);
  ::madvise(start, bytes, MADV_HUGEPAGE);  // advice only: small pages do as well
  // The deleter carries the size because munmap needs it.
  return LargeBlock(start, {bytes});
}

void LargeBlockRelease::operator()(uint8_t* block) const {
  if (block) ::munmap(block, bytes);
}

}  // namespace platform
