#include "coursedb/database.h"

#include <algorithm>

#include "formats/deletion.h"
#include "platform/core/run_time_error.h"
#include "platform/files/work_files.h"

DatabaseModuleState& databaseState() {
  static DatabaseModuleState s;
  return s;
}

const DatabaseProfile& activeProfile() { return *databaseState().profile; }

namespace {
// A fresh record file on the profile's file, not yet open.
platform::RecordFile& assignDatabaseFile() {
  DatabaseModuleState& s = databaseState();
  const DatabaseProfile& p = activeProfile();
  s.file = std::make_unique<platform::RecordFile>(p.recordSize);
  s.file->assign(p.fileName);
  return *s.file;
}
}  // namespace

bool openDatabaseFile() {
  platform::RecordFile& file = assignDatabaseFile();
  // Created only where there is no such file: one that is there but cannot
  // be opened (forbidden, a disk error) is reported, never emptied.
  platform::openOrCreate(file, {});
  // Held while the module has the file open: a second copy of the program
  // on the same folder is turned away instead of writing over this one's
  // records. Closing the file releases it.
  if (file.tryLock()) return true;
  closeDatabaseFile();
  return false;
}

void reopenDatabaseFile() {
  platform::RecordFile& file = assignDatabaseFile();
  file.reset();
  file.lock();
}

void closeDatabaseFile() {
  DatabaseModuleState& s = databaseState();
  if (s.file) s.file->close();
  s.file.reset();
}

std::span<uint8_t> currentRecordBytes() {
  return {databaseState().currentRecord, static_cast<size_t>(activeProfile().recordSize)};
}

int recordCount() { return static_cast<int>(databaseState().file->size()); }
void seekRecord(int position) { databaseState().file->seek(position); }
void readRecord() { databaseState().file->read(databaseState().currentRecord); }
bool readRecords(uint8_t* records, int count) { return databaseState().file->readRecords(records, count); }
void writeRecord() { databaseState().file->write(databaseState().currentRecord); }
int filePosition() { return static_cast<int>(databaseState().file->position()); }

bool currentRecordDeleted() { return isDeletedRecord(currentRecordBytes(), activeProfile().deletionTexts); }

std::string_view currentKey() {
  const DatabaseProfile& p = activeProfile();
  const uint8_t* key = databaseState().currentRecord + p.keyOffset;
  int length = std::min<int>(key[0], p.keyCapacity);
  return std::string_view(reinterpret_cast<const char*>(key + 1), static_cast<size_t>(length));
}
