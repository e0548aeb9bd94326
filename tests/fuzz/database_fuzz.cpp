/*
 * Runs one course-database module, picked by the profile, against a file built from fuzz input.
 * The module's work happens inside runToEnd, so its own ways of stopping end that input quietly.
 * The module state is shared across inputs, which is why each run finishes by resetting it.
 */
#include "fuzz/database_fuzz.h"

#include <algorithm>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "fuzz/fuzz_support.h"
#include "toolkit/windows.h"

namespace fuzz {

void startModuleOn(const DatabaseProfile& profile, const std::string& file) {
  std::string colors = profile.title + "\r\n";
  for (int v : {15, 1, 15, 11, 4, 15, 1, 0, 7, 4, 11, 15, 2, 1}) colors += std::to_string(v) + "\r\n";
  writeFile("PARVELLA.CNF", reinterpret_cast<const uint8_t*>(colors.data()), colors.size());
  writeFile(profile.fileName, reinterpret_cast<const uint8_t*>(file.data()), file.size());
  initWindowStack();
  startDatabaseModule(profile);
  drawDatabaseFrame();
  showDatabaseStatus();
}

void endModule() { databaseState() = DatabaseModuleState{}; }

void runRecordsOf(const DatabaseProfile& profile, const uint8_t* data, size_t size) {
  enterScratchFolder();
  Input in(data, size);
  const uint8_t steer = in.byte();
  const std::string file = in.rest();
  platform::HeadlessMachine machine;
  runToEnd([&] {
    startModuleOn(profile, file);
    profile.drawForm();
    const int count = std::min(recordCount(), 64);
    for (int i = 0; i < count; ++i) {
      seekRecord(i);
      readRecord();
      (void)currentRecordDeleted();
      profile.showRecord();
    }
    profile.paintInputAreas();
    if (count > 0 && (steer & 1)) {
      seekRecord(0);
      readRecord();
      profile.showRecord();
      // The keys are queued before editRecord starts reading them. A steer of 7 has bit 0 set and
      // 7 >> 1 gives 3 tabs, then Esc.
      for (int i = 0; i < steer >> 1; ++i) machine.key(9);
      machine.key(27);
      profile.editRecord(1);
    }
  });
  // Also reached when runToEnd has absorbed an early stop.
  endModule();
}

}  // namespace fuzz
