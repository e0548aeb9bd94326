#pragma once
// The golf course directory: its record in COURSE.DAT, its form with the
// per-hole card and the sums, and its profile.
#include "coursedb/profile.h"
#include "formats/directory_record.h"

const DatabaseProfile& directoryProfile();
DirectoryRecord& currentDirectory();

void resetDirectoryNumbers();
void computeDirectoryTotals();

void drawDirectoryForm();
void paintDirectoryInputAreas();
void showDirectoryRecord();
void editDirectoryRecord(int recordNumber);
