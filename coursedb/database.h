#pragma once
// The state of a course-database module while it runs: the profile, the open
// database file, the one record buffer every read and write goes through,
// the module's colours, menu and clock. Cleared at every module start.
#include <cstdint>
#include <memory>

#include "coursedb/database_file.h"
#include "platform/files/files.h"
#include "toolkit/menu.h"

constexpr int kMaxRecordSize = 512;

struct DatabaseModuleState : MenuScreenState {
  const DatabaseProfile* profile = nullptr;
  std::unique_ptr<platform::RecordFile> file;  // open from module start to module end
  alignas(8) uint8_t currentRecord[kMaxRecordSize] = {};
};

DatabaseModuleState& databaseState();

// currentRecord seen through a record layout of the active profile.
template <class Record>
Record& currentRecordAs() {
  static_assert(sizeof(Record) <= kMaxRecordSize);
  return *reinterpret_cast<Record*>(databaseState().currentRecord);
}
