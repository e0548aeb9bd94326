// Any bytes as OVERVIEW.DAT: every record read and shown on the overview
// form, and the first one edited.
#include "fuzz/database_fuzz.h"
#include "overview/overview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::runRecordsOf(overviewProfile(), data, size);
  return 0;
}
