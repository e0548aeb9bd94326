#include "sortprog/memory_budget.h"

#include <cstdlib>
#include <string>

namespace {

struct BudgetState {
  int64_t chosen = 0;  // set by setSortMemoryBudget, 0 when none
};

BudgetState& budgetState() {
  static BudgetState s;
  return s;
}

// Decimal digits only, and no more than fit; anything else is no setting.
bool parseBytes(const char* text, int64_t& bytes) {
  if (text == nullptr || *text == '\0') return false;
  int64_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    if (value > (INT64_MAX - 9) / 10) return false;
    value = value * 10 + (*p - '0');
  }
  bytes = value;
  return true;
}

}  // namespace

int64_t sortMemoryBudget() {
  if (budgetState().chosen > 0) return budgetState().chosen;
  int64_t bytes = 0;
  if (parseBytes(std::getenv("PARVELLA_SORT_MEMORY"), bytes)) return bytes;
  return kDefaultSortMemory;
}

void setSortMemoryBudget(int64_t bytes) { budgetState().chosen = bytes > 0 ? bytes : 0; }
