#include "maintenance/floppy.h"

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "maintenance/diskette.h"
#include "maintenance/sort_program.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

namespace {

// A diskette is full when a record written leaves this many bytes free or
// fewer.
constexpr uint64_t kDisketteReserve = 1000;
// Inside the window (10, 5, 70, 20), whose interior starts at screen cell
// (11, 6): "Copying Record" from (12, 8), the count at (27, 8).
constexpr int kCopyingColumn = 2, kCountColumn = 17, kCopyingRow = 3;

bool isEsc(const Key& key) { return key.isCharacter(keys::esc); }

char upperLetter(const Key& key) {
  if (key.extended) return '\0';
  const char c = static_cast<char>(key.code);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void showCopyingRecord() {
  crt::gotoXY(kCopyingColumn, kCopyingRow);
  crt::write("Copying Record");
}

void showCount(int count) {
  crt::gotoXY(kCountColumn, kCopyingRow);
  crt::write(count, 4);
}

// Copies the database to the diskettes in the drive, one after the other.
void copyToFloppy() {
  DatabaseModuleState& s = databaseState();
  crt::writeln();
  crt::write(" Destination drive for data? (A or B) ");
  const char drive = readChoiceQuietly("AB");
  crt::write(std::string(1, drive) + ":");
  crt::writeln();
  crt::write(std::string(" Insert disk ") + drive + ": and press any key or ESC to abort...");
  const Key start = crt::readWholeKey();
  crt::writeln();
  if (isEsc(start)) {
    showDatabaseStatus();
    closeWindow();
    return;
  }

  crt::clrScr();
  crt::write(" Copying Database ");
  int counter = 1;
  seekRecord(0);
  platform::RecordFile diskette(activeProfile().recordSize);
  createDisketteFile(diskette, drive);
  crt::clrScr();
  showCopyingRecord();
  const int count = recordCount();
  for (;;) {
    if (filePosition() >= count) {
      diskette.close();
      showDatabaseStatus();
      closeWindow();
      return;
    }
    showCount(counter);
    readRecord();
    diskette.write(s.currentRecord);
    ++counter;
    // Asked only once a record is on the diskette: every diskette gets one,
    // and none is split.
    if (disketteFreeSpace(drive) > kDisketteReserve) continue;

    diskette.close();
    crt::writeln();
    ringBell();
    crt::write(" Diskette full!");
    crt::writeln();
    crt::write(" Insert next diskette and press any key,");
    crt::writeln();
    crt::write(" or ESC to abort...");
    if (isEsc(crt::readWholeKey())) {
      closeWindow();
      return;
    }
    crt::clrScr();
    createDisketteFile(diskette, drive);
    showCopyingRecord();
  }
}

// Appends the records of one diskette to the database, counting on.
void copyDiskette(char drive, int& counter) {
  DatabaseModuleState& s = databaseState();
  platform::RecordFile diskette(activeProfile().recordSize);
  openDisketteFile(diskette, drive);
  crt::clrScr();
  showCopyingRecord();
  while (!diskette.eof()) {
    showCount(++counter);
    diskette.read(s.currentRecord);
    writeRecord();
  }
  diskette.close();
}

// Copies the diskettes in the drive into the database, one after the other,
// until Esc.
void copyFromFloppy() {
  DatabaseModuleState& s = databaseState();
  const DatabaseProfile& p = activeProfile();
  int counter = 0;
  crt::clrScr();
  crt::write(" Do you want to <A>dd to present database, or");
  crt::writeln();
  crt::write(" start with a   <N>ew database? (A/N) ");
  const bool replacing = readChoiceQuietly("AN") == 'N';
  if (!replacing) {
    crt::write("Add");
  } else {
    crt::write("New");
    crt::writeln();
    crt::writeln();
    if (platform::fileExists(p.fileName)) {
      ringBell();
      crt::write("WARNING! This will erase the database. Are you sure? (Y/N) ");
      if (!readYesOrNoWithBell()) {
        closeWindow();
        return;
      }
    }
  }
  crt::writeln();
  crt::write(" Disk to copy from? (A or B) ");
  const char drive = upperLetter(crt::readWholeKey());
  crt::write(std::string(1, drive) + ":");
  crt::writeln();
  for (const char* line : {" Insert each disk in sequence to copy. Make sure", " you don't insert the same one twice.",
                           " Insert first diskette and press any key, or ESC", " to abort..."}) {
    crt::write(line);
    crt::writeln();
  }

  if (replacing) {
    s.file->rewrite();  // the old records are gone from here on
  } else {
    counter = recordCount();
    seekRecord(counter);
  }

  for (;;) {
    Key key = crt::readWholeKey();
    while (!disketteFileExists(drive)) {
      ringBell();
      crt::writeln();
      crt::write(std::string(" File not found on ") + drive + ":");
      crt::writeln();
      crt::write(" Insert new disk or press ESC to abort.");
      crt::writeln();
      key = crt::readWholeKey();
      if (isEsc(key)) break;
    }
    if (isEsc(key)) {
      crt::writeln();
      crt::write(" Do you want to sort the new file? (Y/N) ");
      if (readYesOrNoWithBell()) {
        runSortProgram();
        reopenDatabaseFile();
      }
      closeWindow();
      showDatabaseStatus();
      return;
    }
    copyDiskette(drive, counter);
    crt::clrScr();
    crt::write(" Insert next diskette and press any, key or ESC");
    crt::writeln();
    crt::write(" to abort...");
    crt::writeln();
  }
}

}  // namespace

void floppyTransfer() {
  const ColorScheme& c = databaseState().colors;
  openWindow(10, 5, 70, 20, c.messageFrame, c.messageBackground);
  crt::write(" Copy <F>rom floppy, or <T>o floppy? ");
  const char direction = readChoiceQuietly("FT");
  crt::writeln();
  if (direction == 'T')
    copyToFloppy();
  else
    copyFromFloppy();
}
