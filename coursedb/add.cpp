// Adding records: each new record starts as zero bytes, is filled in on
// the form and appended to the file.
#include <cstring>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "platform/screen/crt.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

void addRecords() {
  const DatabaseProfile& profile = activeProfile();
  DatabaseModuleState& s = databaseState();
  seekRecord(recordCount());
  profile.drawForm();
  crt::textBackground(screenColors().topBackground);
  for (;;) {
    profile.paintInputAreas();
    profile.resetNumbers();
    std::memset(s.currentRecord, 0, static_cast<size_t>(profile.recordSize));
    writeDirect(10, 24, static_cast<uint8_t>(screenColors().messageFrame), "Press <ESC> When Finished");
    profile.editRecord(filePosition() + 1);
    writeRecord();
    const ColorScheme& c = screenColors();
    openWindow(20, 13, 60, 16, c.topText, c.topBackground);
    crt::write("Add another record? (Y/N) ");
    bool another = readYesOrNoQuietly();
    closeWindow();
    if (!another) break;
  }
  closeWindow();
}
