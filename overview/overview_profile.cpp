/*
 * Describes the course-overview database in one constant profile: its files, record layout, key,
 * texts and the form functions to call, so that code holding the profile can work on the records
 * without knowing their type.
 */
#include <cstddef>

#include "coursedb/database.h"
#include "overview/overview.h"

const DatabaseProfile& overviewProfile() {
  // Built on the first call and shared afterwards. Size and key offset follow OverviewRecord, so
  // changing that struct changes the file's record layout.
  static const DatabaseProfile profile{
      .fileName = "OVERVIEW.DAT",
      .recordSize = sizeof(OverviewRecord),
      .keyOffset = offsetof(OverviewRecord, courseName),
      .keyCapacity = 50,
      .title = "Course Overview and Costs",
      .helpFile = "PARVELLO.HLP",
      .menuHelpLine = 1,
      .browserHelpLine = 29,
      .findPrompt = "Course Name: ",
      .deletionTexts = kOverviewDeletionTexts,
      .resetNumbers = resetOverviewNumbers,
      .drawForm = drawOverviewForm,
      .paintInputAreas = paintOverviewInputAreas,
      .showRecord = showOverviewRecord,
      .editRecord = editOverviewRecord,
      .sortProgram = "PARVOSRT",
      .scratchFile = "SCATCH.DAT",
      .backupName = "OVERVIEW.DAT",
  };
  return profile;
}

OverviewRecord& currentOverview() { return currentRecordAs<OverviewRecord>(); }

void resetOverviewNumbers() { resetNumbers(currentOverview()); }
