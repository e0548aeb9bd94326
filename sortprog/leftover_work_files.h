#pragma once
// The work files a sort program leaves in the working directory when it is
// stopped before its end (killed, the machine down): the sorted records
// under the database's work name (OVERVIEW.$$$) or a unique work name of
// its stem (OVERVIEW.a1B2c3.$$$), and the engine's pages (SOWRK.$$$).
#include <string>

// Removes them for this database, quietly, with the database locked, so
// that no other sort of it is writing them. A sort of the other database
// paging through SOWRK.$$$ meanwhile keeps its open file, and its own
// removal at the end is quiet. A file the database leads to as a link lies
// in a folder that is not the program's: nothing is removed there.
void removeLeftoverWorkFiles(const std::string& databaseFile);
