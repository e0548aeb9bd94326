#pragma once
// A sort program: reads its course database, sorts the records by course
// name through the sort engine and writes them back under the same name,
// showing its progress. The two programs differ only in the file and the
// record size; both records begin with the course name, a counted text of
// capacity 50.
#include <cstdint>
#include <string>

#include "sortprog/sort_display.h"

struct SortProgram {
  const char* name;          // as the user types it
  const char* databaseFile;  // in the working directory
  int recordSize;
};
inline constexpr SortProgram kOverviewSort{"PARVOSRT", "OVERVIEW.DAT", 393};
inline constexpr SortProgram kDirectorySort{"PARVDSRT", "COURSE.DAT", 249};

// Course name a before course name b: byte by byte over the common length,
// and the shorter first when one begins the other.
bool courseNameLess(const uint8_t* a, const uint8_t* b);
// The name's first eight characters as one number, the first the most
// significant, the missing ones 0: a key for courseNameLess (engine.h).
uint64_t courseNameKey(const uint8_t* record);

// The whole run: the progress lines, the sort, the result message. The
// sorted records go to a new file beside the database, which replaces the
// database only once it is complete and on the disk; after any failure the
// database is as it was and the new file is gone. The work files a stopped
// run left go first. A database of more than 32,767 records is refused
// whole, with its message. Returns the exit code: 0, 9 (kSortTooManyItems)
// for a database refused so, or the code of a run-time error, which is
// reported on a line of its own.
int sortProgramMain(const SortProgram& program, SortDisplay& display);
