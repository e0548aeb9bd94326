#pragma once
// The record-file engine that runs a course database from its profile: the
// module with its menu, the record browser, the find and adding records.
#include <cstdint>
#include <string>

#include "coursedb/database_file.h"
#include "formats/course_name_key.h"

// The module: start-up, the menu loop, and the end once leaving is confirmed.
void runDatabaseModule(const DatabaseProfile& profile);
// False when the database is open in another copy of the program: nothing
// of the module's screen drawn, its file closed.
bool startDatabaseModule(const DatabaseProfile& profile);
void drawDatabaseFrame();
// The module as the active screen: its colours, clock, field length, colour
// dialog labels (for its left and right windows) and redraw.
void activateDatabaseScreen();

// The status lines, as showDatabaseStatus writes them.
std::string recordCountText(int count);
std::string databaseSizeText(int64_t count, int recordSize);
std::string freeSpaceStatusText(double bytes);

// The maintenance keys of the module menu. Each runs when set; until then
// the key does nothing.
struct DatabaseMaintenance {
  void (*sort)() = nullptr;    // F5, after "Sort? (Y/N) " answered Y
  void (*shrink)() = nullptr;  // F6, followed by the status lines
  void (*backup)() = nullptr;  // F7
};
DatabaseMaintenance& databaseMaintenance();

// " VIEW & EDIT RECORD": one record at a time on the form, with its commands.
void browseRecords();
// " ADD ANOTHER RECORD": new records at the end of the file.
void addRecords();

// Looks for a record whose key matches; on success currentRecord holds it
// and the file stands just past it.
bool findRecordByName(const std::string& key);
