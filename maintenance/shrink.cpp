#include "maintenance/shrink.h"

#include "coursedb/database_file.h"
#include "platform/files/files.h"
#include "platform/files/work_files.h"
#include "platform/screen/crt.h"
#include "toolkit/clock.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

// Places inside the window (10, 10, 70, 15), whose interior starts at
// screen cell (11, 11): "Reading record" from (15, 13), its count at (31, 13).
constexpr int kReadingColumn = 5, kCountColumn = 21, kReadingRow = 3;

// Copies the records that are not deleted into the scratch file, the
// database standing at its first record, and shows the count of records
// read; returns the number left out.
int copyRecordsKept(platform::RecordFile& scratch) {
  const std::span<uint8_t> record = currentRecordBytes();
  int dropped = 0;
  const int count = recordCount();
  for (int n = 1; n <= count; ++n) {
    readRecord();
    crt::gotoXY(kCountColumn, kReadingRow);
    crt::write(n, 5);
    crt::presentProgress();
    if (currentRecordDeleted()) ++dropped;
    else scratch.write(record.data());
  }
  return dropped;
}

}  // namespace

void shrinkDatabase() {
  const DatabaseProfile& p = activeProfile();
  const ColorScheme& c = screenColors();
  openWindow(10, 10, 70, 15, c.messageFrame, c.messageBackground);
  crt::writeln();
  crt::write(" Do you want to dump deleted records? (Y/N) ");
  if (!askYesNo()) {
    closeWindow();
    return;
  }

  seekRecord(0);
  // Whatever ends the shrink before its end leaves no scratch file.
  platform::FileReplacement replacement(p.fileName, p.scratchFile);
  platform::RecordFile scratch(p.recordSize);
  scratch.assign(replacement.workFile());
  scratch.setWriteBehind(true);  // written from start to end in one go
  scratch.rewrite();
  crt::gotoXY(kReadingColumn, kReadingRow);
  crt::write("Reading record");
  const int dropped = copyRecordsKept(scratch);
  closeDatabaseFile();
  // The new records on the disk, then one step from the old database to
  // the new: never erased first, so there is no moment without a database
  // file, and a crash leaves the old one or the whole new one.
  scratch.sync();
  scratch.close();
  replacement.putInPlace();
  reopenDatabaseFile();  // locked again
  showDatabaseStatus();

  crt::writeln();
  crt::write(" Number of records deleted =");
  crt::write(dropped, 5);
  crt::writeln();
  crt::write(" Press any key...");
  showDatabaseStatus();
  waitForKey();
  crt::readWholeKey();
  closeWindow();
}
