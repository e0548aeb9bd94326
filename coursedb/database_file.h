#pragma once
// The database the running course module has open, as the work on its whole
// file (shrink, backup and restore, the sort programs) sees it: the profile,
// the file's records through the one record buffer, and the status lines.
// The module's other state (its colours, menu, the file object itself) stays
// inside the engine; the screen's colours are the active screen's.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "coursedb/profile.h"

const DatabaseProfile& activeProfile();

// currentRecord as the bytes of one record of the active profile.
std::span<uint8_t> currentRecordBytes();

// The database file. Records are numbered from 1; position p (0-based)
// selects record p + 1 and position = count the end. After reading or
// writing record n the position is n.
// Opens the profile's file, or creates it empty, and locks it; false, the
// file closed, when another copy of the program holds it.
bool openDatabaseFile();
void closeDatabaseFile();
// Opens the profile's file again after it was closed (2 when it is gone).
void reopenDatabaseFile();
int recordCount();  // whole records in the file
void seekRecord(int position);
void readRecord();  // the record at the position into currentRecord
// Many records from the position on into `records` with one call, for the
// work on the whole file; the position after them. False, the position
// unchanged, when they cannot all be read so: the caller then reads them one
// by one, meeting an error at its record. currentRecord stays as it is.
bool readRecords(uint8_t* records, int count);
void writeRecord();  // currentRecord at the position (at the end: appended)
int filePosition();
// The key text of currentRecord, at most its capacity long; it holds until
// currentRecord changes.
std::string_view currentKey();
// currentRecord is a deleted record: its deletion texts each one blank.
bool currentRecordDeleted();

// The module's status lines (record count, database size, free space),
// written anew after the file changed.
void showDatabaseStatus();
