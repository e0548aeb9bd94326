// Any bytes as COURSE.DAT: every record read and shown on the directory form
// with its hole card and sums, and the first one edited.
#include "directory/directory.h"
#include "fuzz/database_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::runRecordsOf(directoryProfile(), data, size);
  return 0;
}
