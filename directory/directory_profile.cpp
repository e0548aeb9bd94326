/*
 * Describes the directory database in one table of constants and function pointers, built on the
 * first call and then handed out by reference. The small functions below bind the record routines
 * to the current record, which gives resetDirectoryNumbers the argument-free form in which it
 * stands in the table.
 */
#include <cstddef>

#include "coursedb/database.h"
#include "directory/directory.h"

const DatabaseProfile& directoryProfile() {
  // The key is a counted text with its length byte at keyOffset; keyCapacity is written by hand
  // and has to follow courseName's capacity.
  static const DatabaseProfile profile{
      .fileName = "COURSE.DAT",
      .recordSize = sizeof(DirectoryRecord),
      .keyOffset = offsetof(DirectoryRecord, courseName),
      .keyCapacity = 50,
      .title = "Golf Course Directory",
      .helpFile = "parvelld.hlp",
      .menuHelpLine = 1,
      .browserHelpLine = 29,
      .findPrompt = "Course: ",
      .deletionTexts = kDirectoryDeletionTexts,
      .resetNumbers = resetDirectoryNumbers,
      .drawForm = drawDirectoryForm,
      .paintInputAreas = paintDirectoryInputAreas,
      .showRecord = showDirectoryRecord,
      .editRecord = editDirectoryRecord,
      .sortProgram = "PARVDSRT",
      .scratchFile = "CRATCH.DAT",
      .backupName = "COURSE.DAT",
  };
  return profile;
}

DirectoryRecord& currentDirectory() { return currentRecordAs<DirectoryRecord>(); }

void resetDirectoryNumbers() { resetNumbers(currentDirectory()); }

void computeDirectoryTotals() { computeTotals(currentDirectory()); }
