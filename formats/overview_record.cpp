/*
 * Runs the deletion test on an overview record's bytes and zeroes its numbers. Since resetNumbers
 * touches no text, a deletion mark already set survives it.
 */
#include "formats/overview_record.h"

#include "formats/deletion.h"

bool isDeleted(const OverviewRecord& r) {
  return isDeletedRecord({reinterpret_cast<const uint8_t*>(&r), sizeof r}, kOverviewDeletionTexts);
}

void resetNumbers(OverviewRecord& r) {
  for (Real6* rate : {&r.weekDayRate9, &r.weekDayRate18, &r.weekendRate9, &r.weekendRate18, &r.powerCartRate9,
                      &r.powerCartRate18, &r.pullCartRate9, &r.pullCartRate18})
    *rate = Real6{};
  r.par.set(0);
  r.yardage.set(0);
}
