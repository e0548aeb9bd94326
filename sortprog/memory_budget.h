#pragma once
// The memory a sort may use, in bytes: PARVELLA_SORT_MEMORY when it is set to
// a number, otherwise kDefaultSortMemory, which holds a course database of
// 32,767 records of either size without a work file.
#include <cstdint>

constexpr int64_t kDefaultSortMemory = 16'000'000;

int64_t sortMemoryBudget();
// This budget instead of the setting (0: back to the setting).
void setSortMemoryBudget(int64_t bytes);
