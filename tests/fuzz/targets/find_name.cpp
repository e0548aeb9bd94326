// The find by course name: any key (with its operators) against any
// database file. A record found matches the key.
#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "fuzz/database_fuzz.h"
#include "fuzz/fuzz_support.h"
#include "overview/overview.h"
#include "toolkit/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterScratchFolder();
  fuzz::Input in(data, size);
  const std::string key = in.take(in.byte() % 51);
  const std::string file = in.rest();
  platform::HeadlessMachine machine;
  fuzz::runToEnd([&] {
    fuzz::startModuleOn(overviewProfile(), file);
    if (findRecordByName(key))
      FUZZ_CHECK(nameMatchesKey(upperCaseLetters(key), upperCaseLetters(std::string(currentKey()))));
  });
  fuzz::endModule();
  return 0;
}
