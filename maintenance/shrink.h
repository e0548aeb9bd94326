#pragma once
// Shrink: the records of the module's database that are not deleted copied
// into the profile's scratch file, which then becomes the database.

// Asks first; on yes, drops every deleted record and reports how many. The
// database file is replaced in one step, so that a failure or a crash at
// any moment leaves either the old database or the new one. The module's
// status lines show the new file afterwards.
void shrinkDatabase();
