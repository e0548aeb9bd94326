#pragma once
// The state of a course-database module while it runs: the profile, the open
// database file, the one record buffer every read and write goes through,
// the module's colours, menu and clock. Cleared at every module start.
#include <cstdint>
#include <memory>
#include <span>

#include "coursedb/profile.h"
#include "platform/files.h"
#include "toolkit/types.h"

constexpr int kMaxRecordSize = 512;

struct DatabaseModuleState {
  const DatabaseProfile* profile = nullptr;
  std::unique_ptr<platform::RecordFile> file;  // open from module start to module end
  alignas(8) uint8_t currentRecord[kMaxRecordSize] = {};
  ColorScheme colors;
  MenuTable menuTable;
  int16_t menuSelection = 1;
  bool exitRequested = false;
  bool clockOn = false;
};

DatabaseModuleState& databaseState();
const DatabaseProfile& activeProfile();

// currentRecord seen through a record layout of the active profile.
template <class Record>
Record& currentRecordAs() {
  static_assert(sizeof(Record) <= kMaxRecordSize);
  return *reinterpret_cast<Record*>(databaseState().currentRecord);
}

// currentRecord as the bytes of one record of the active profile.
std::span<uint8_t> currentRecordBytes();

// The database file. Records are numbered from 1; position p (0-based)
// selects record p + 1 and position = count the end. After reading or
// writing record n the position is n.
void openDatabaseFile();   // opens the profile's file, or creates it empty
void closeDatabaseFile();
// Opens the profile's file again after it was closed (2 when it is gone).
void reopenDatabaseFile();
int recordCount();         // whole records in the file
void seekRecord(int position);
void readRecord();         // the record at the position into currentRecord
void writeRecord();        // currentRecord at the position (at the end: appended)
int filePosition();
// The key text of currentRecord, at most its capacity long.
std::string currentKey();
