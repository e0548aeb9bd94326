/*
 * Reads the sort budget from the environment at each call, with the default when it is unset or
 * does not parse.
 */
#include "platform/memory_budget.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/byte_count.h"

namespace platform {

uint64_t MemoryBudget::sortMemory() {
  const char* value = std::getenv("PARVELLA_SORT_MEMORY");
  if (value == nullptr) return kDefaultSortMemory;
  std::optional<uint64_t> bytes = parseByteCount(value);
  return bytes ? *bytes : kDefaultSortMemory;
}

}  // namespace platform
