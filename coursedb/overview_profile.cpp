/*
 * Connects the overview layout to the record-file engine: a constant profile gives the file, the
 * place of the key, the texts and the callbacks. The small functions at the end are such
 * callbacks, or serve them, and work on the shared record buffer.
 */
#include <cstddef>

#include "coursedb/database.h"
#include "coursedb/overview.h"

// Built at the first call and kept until the program ends; startDatabaseModule stores its address
// for the whole run of the module, so it must not be a temporary.
const DatabaseProfile& overviewProfile() {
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
      .deletionTexts = {offsetof(OverviewRecord, courseName), offsetof(OverviewRecord, proShop),
                        offsetof(OverviewRecord, clubHouse), offsetof(OverviewRecord, comments[0]),
                        offsetof(OverviewRecord, comments[1]), offsetof(OverviewRecord, comments[2]),
                        offsetof(OverviewRecord, comments[3])},
      .isDeleted = isDeletedOverviewRecord,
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

// The cast compiles only while the record fits the buffer: 393 of 512 bytes.
OverviewRecord& currentOverview() { return currentRecordAs<OverviewRecord>(); }

bool isDeletedOverviewRecord() { return isDeleted(currentOverview()); }

// Module start calls this before the file is open, so it must need nothing but the buffer.
void resetOverviewNumbers() { resetNumbers(currentOverview()); }
