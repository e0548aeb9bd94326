#include "maintenance/floppy.h"

#include <algorithm>
#include <span>
#include <vector>

#include "coursedb/database_file.h"
#include "maintenance/diskette.h"
#include "maintenance/sort_program.h"
#include "platform/core/run_time_error.h"
#include "platform/files/files.h"
#include "platform/files/work_files.h"
#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

// A diskette is full when a record written leaves this many bytes free or
// fewer.
constexpr uint64_t kDisketteReserve = 1000;
// Inside the window (10, 5, 70, 20), whose interior starts at screen cell
// (11, 6): "Copying Record" from (12, 8), the count at (27, 8).
constexpr int kCopyingColumn = 2, kCountColumn = 17, kCopyingRow = 3;

bool isEsc(const Key& key) { return key.isCharacter(keys::esc); }

// The drive letter a key names: its character in upper case; an extended
// key names none.
char driveLetterTyped(const Key& key) {
  return key.extended ? '\0' : static_cast<char>(keys::upperCaseLetter(key.code));
}

void showCopyingRecord() {
  crt::gotoXY(kCopyingColumn, kCopyingRow);
  crt::write("Copying Record");
}

void showCount(int count) {
  crt::gotoXY(kCountColumn, kCopyingRow);
  crt::write(count, 4);
  crt::presentProgress();
}

// The counts of records copied together, counted through at once: the
// first and the last, as counting through them shows them; those between
// would be on the page for no time at all.
void showCounts(int first, int last) {
  showCount(first);
  if (last != first) showCount(last);
}

// Records moved many at a time, read with one call and written with one,
// about a megabyte each time. Where a batch cannot be read in one go, its
// records are read one by one, so that an error is met, and counted, at its
// record.
class RecordBatch {
 public:
  static constexpr size_t kBytes = 1024 * 1024;
  explicit RecordBatch(int recordSize)
      : recordSize_(static_cast<size_t>(recordSize)), bytes_(std::max<size_t>(1, kBytes / recordSize_) * recordSize_) {}
  uint8_t* data() { return bytes_.data(); }
  // How many of the next `wanted` records to read in one go: 0, for the
  // next record alone, where fewer than two are wanted and while the
  // records of a batch that could not be read are read one by one.
  int next(int64_t wanted) {
    if (alone_ > 0) {
      --alone_;
      return 0;
    }
    const auto records = static_cast<int64_t>(bytes_.size() / recordSize_);
    return wanted < 2 ? 0 : static_cast<int>(std::min(wanted, records));
  }
  // The `many` records next could not be read in one go.
  void readFailed(int many) { alone_ = many - 1; }
  // The last of its first `count` records into `record`, where reading them
  // one by one would have left it.
  void keepLast(int count, std::span<uint8_t> record) const {
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(count) - 1) * recordSize_),
                recordSize_, record.begin());
  }

 private:
  size_t recordSize_;
  std::vector<uint8_t> bytes_;
  int alone_ = 0;  // records still to read one by one
};

// " Diskette full!": true when the user goes on with the next diskette,
// false after Esc.
bool nextDisketteInserted() {
  crt::writeln();
  ringBell();
  crt::write(" Diskette full!");
  crt::writeln();
  crt::write(" Insert next diskette and press any key,");
  crt::writeln();
  crt::write(" or ESC to abort...");
  return !isEsc(crt::readWholeKey());
}

// What is left of the database, from its position on, in bytes.
uint64_t bytesLeftToCopy() {
  return static_cast<uint64_t>(recordCount() - filePosition()) * static_cast<uint64_t>(activeProfile().recordSize);
}

// The records from the database's position on that surely leave the
// diskette room, at most `most`, copied in one batch and counted; false
// when the next record goes alone.
bool copiedInBatch(DisketteCopy& diskette, DisketteSpace& space, RecordBatch& batch, int most, int& counter) {
  const auto recordBytes = static_cast<uint64_t>(activeProfile().recordSize);
  const int many = batch.next(std::min<int64_t>(space.recordsWithoutAsking(recordBytes, kDisketteReserve), most));
  if (many == 0) return false;
  if (!readRecords(batch.data(), many)) {
    batch.readFailed(many);
    return false;
  }
  showCounts(counter, counter + many - 1);
  counter += many;
  diskette.file.writeRecords(batch.data(), many);
  batch.keepLast(many, currentRecordBytes());
  space.wrote(static_cast<uint64_t>(many) * recordBytes);
  return true;
}

// Copies the records from the database's position on to the diskettes in
// the drive, the first one created already; false when the user stopped
// at a full diskette.
bool copyRecordsToDiskettes(DisketteCopy& diskette, char drive) {
  const std::span<uint8_t> record = currentRecordBytes();
  const int count = recordCount();
  const auto recordBytes = static_cast<uint64_t>(activeProfile().recordSize);
  RecordBatch batch(activeProfile().recordSize);
  int counter = 1;
  DisketteSpace space(drive, bytesLeftToCopy());
  showCopyingRecord();
  while (filePosition() < count) {
    if (copiedInBatch(diskette, space, batch, count - filePosition(), counter)) continue;
    showCount(counter);
    readRecord();
    diskette.file.write(record.data());
    ++counter;
    // Asked only once a record is on the diskette: every diskette gets one,
    // and none is split.
    if (space.roomLeft(diskette.file, recordBytes, kDisketteReserve)) continue;
    finishDisketteFile(diskette);
    if (!nextDisketteInserted()) return false;
    crt::clrScr();
    createDisketteFile(diskette, drive);
    space = DisketteSpace(drive, bytesLeftToCopy());
    showCopyingRecord();
  }
  finishDisketteFile(diskette);
  return true;
}

// Copies the database to the diskettes in the drive, one after the other.
void copyToFloppy() {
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
  seekRecord(0);
  bool done = false;
  {
    DisketteCopy diskette(
        activeProfile().recordSize);  // given up, the diskette's old file stays (emptied where it had to make room)
    createDisketteFile(diskette, drive);
    crt::clrScr();
    done = copyRecordsToDiskettes(diskette, drive);
  }
  // Stopped at a full diskette, the status lines stay as they are.
  if (done) showDatabaseStatus();
  closeWindow();
}

// Reads a key, then, while the drive holds no diskette file, says so and
// reads another; the last key read, Esc when the user gave up.
Key disketteInserted(char drive) {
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
  return key;
}

// Appends the records of one diskette to the restored file, counting on,
// in batches after its first record (a diskette that cannot be read says so
// at its first read).
void copyDiskette(char drive, platform::RecordFile& restored, RecordBatch& batch, int& counter) {
  const std::span<uint8_t> record = currentRecordBytes();
  platform::RecordFile diskette(activeProfile().recordSize);
  openDisketteFile(diskette, drive);
  crt::clrScr();
  showCopyingRecord();
  for (int64_t left; (left = diskette.size() - diskette.position()) > 0;) {
    const int many = batch.next(diskette.position() > 0 ? left : 1);
    if (many > 0 && diskette.readRecords(batch.data(), many)) {
      showCounts(counter + 1, counter + many);
      counter += many;
      restored.writeRecords(batch.data(), many);
      batch.keepLast(many, record);
      continue;
    }
    if (many > 0) batch.readFailed(many);
    showCount(++counter);
    diskette.read(record.data());
    restored.write(record.data());
  }
  diskette.close();
  restored.flush();  // a write that failed is reported before the next diskette
}

// The database's records, from its first, into the restored file.
void copyDatabaseRecords(platform::RecordFile& restored, RecordBatch& batch) {
  const std::span<uint8_t> record = currentRecordBytes();
  const int count = recordCount();
  seekRecord(0);
  while (filePosition() < count) {
    const int many = batch.next(count - filePosition());
    if (many > 0 && readRecords(batch.data(), many)) {
      restored.writeRecords(batch.data(), many);
      batch.keepLast(many, record);
      continue;
    }
    if (many > 0) batch.readFailed(many);
    readRecord();
    restored.write(record.data());
  }
  restored.flush();
}

// The restore is written into the scratch file beside the database (for
// Add the database's records first), which then takes the database's place
// in one step: a restore that fails leaves the database as it was. The
// scratch file is written a batch at a time, and behind in blocks where
// records go one by one; a write that fails is reported when its batch or
// block is written, at the latest once the database's records or the
// diskette's are all in. A database kept as a link stays one, the file it
// leads to replaced.
void restoreDiskettes(char drive, bool replacing) {
  const DatabaseProfile& p = activeProfile();
  int counter = 0;
  RecordBatch batch(p.recordSize);
  {
    platform::FileReplacement replacement(p.fileName, p.scratchFile);
    platform::RecordFile restored(p.recordSize);
    restored.assign(replacement.workFile());
    restored.setWriteBehind(true);
    restored.rewrite();
    if (!replacing) {
      counter = recordCount();
      copyDatabaseRecords(restored, batch);
    }
    while (!isEsc(disketteInserted(drive))) {
      copyDiskette(drive, restored, batch, counter);
      crt::clrScr();
      crt::write(" Insert next diskette and press any, key or ESC");
      crt::writeln();
      crt::write(" to abort...");
      crt::writeln();
    }
    restored.sync();
    restored.close();
    closeDatabaseFile();
    replacement.putInPlace();
  }
  reopenDatabaseFile();  // locked again
  seekRecord(recordCount());
}

// A or N, and for N the warning when there is a database: replacing is
// true for N; false when the warning was answered N.
bool restoreModeChosen(bool& replacing) {
  crt::clrScr();
  crt::write(" Do you want to <A>dd to present database, or");
  crt::writeln();
  crt::write(" start with a   <N>ew database? (A/N) ");
  replacing = readChoiceQuietly("AN") == 'N';
  if (!replacing) {
    crt::write("Add");
    return true;
  }
  crt::write("New");
  crt::writeln();
  crt::writeln();
  if (!platform::fileExists(activeProfile().fileName)) return true;
  ringBell();
  crt::write("WARNING! This will erase the database. Are you sure? (Y/N) ");
  return readYesOrNoWithBell();
}

// The drive letter, taken from any key in upper case, and the instructions.
char restoreDriveChosen() {
  crt::writeln();
  crt::write(" Disk to copy from? (A or B) ");
  const char drive = driveLetterTyped(crt::readWholeKey());
  crt::write(std::string(1, drive) + ":");
  crt::writeln();
  for (const char* line : {" Insert each disk in sequence to copy. Make sure", " you don't insert the same one twice.",
                           " Insert first diskette and press any key, or ESC", " to abort..."}) {
    crt::write(line);
    crt::writeln();
  }
  return drive;
}

// Copies the diskettes in the drive into the database, one after the other,
// until Esc.
void copyFromFloppy() {
  bool replacing = false;
  if (!restoreModeChosen(replacing)) {
    closeWindow();
    return;
  }
  const char drive = restoreDriveChosen();
  restoreDiskettes(drive, replacing);
  crt::writeln();
  crt::write(" Do you want to sort the new file? (Y/N) ");
  if (readYesOrNoWithBell()) {
    runSortProgram();
    reopenDatabaseFile();
  }
  closeWindow();
  showDatabaseStatus();
}

}  // namespace

void floppyTransfer() {
  const ColorScheme& c = screenColors();
  openWindow(10, 5, 70, 20, c.messageFrame, c.messageBackground);
  crt::write(" Copy <F>rom floppy, or <T>o floppy? ");
  const char direction = readChoiceQuietly("FT");
  crt::writeln();
  if (direction == 'T') copyToFloppy();
  else copyFromFloppy();
}
