#include <cstddef>

#include "coursedb/database.h"
#include "coursedb/overview.h"

const DatabaseProfile& overviewProfile() {
  static const DatabaseProfile profile = [] {
    DatabaseProfile p;
    p.fileName = "OVERVIEW.DAT";
    p.recordSize = sizeof(OverviewRecord);
    p.keyOffset = offsetof(OverviewRecord, courseName);
    p.keyCapacity = 50;
    p.title = "Course Overview and Costs";
    p.helpFile = "PARVELLO.HLP";
    p.menuHelpLine = 1;
    p.browserHelpLine = 29;
    p.findPrompt = "Course Name: ";
    p.deletionTexts = {offsetof(OverviewRecord, courseName), offsetof(OverviewRecord, proShop),
                       offsetof(OverviewRecord, clubHouse)};
    for (int line = 0; line < 4; ++line)
      p.deletionTexts.push_back(static_cast<int>(offsetof(OverviewRecord, comments) + line * sizeof(CountedString<65>)));
    p.isDeleted = isDeletedOverviewRecord;
    p.resetNumbers = resetOverviewNumbers;
    p.drawForm = drawOverviewForm;
    p.paintInputAreas = paintOverviewInputAreas;
    p.showRecord = showOverviewRecord;
    p.editRecord = editOverviewRecord;
    p.sortProgram = "PARVOSRT";
    p.scratchFile = "SCATCH.DAT";
    p.backupName = "OVERVIEW.DAT";
    return p;
  }();
  return profile;
}

OverviewRecord& currentOverview() { return currentRecordAs<OverviewRecord>(); }

bool isDeletedOverviewRecord() {
  const OverviewRecord& r = currentOverview();
  bool deleted = r.courseName == " " && r.proShop == " " && r.clubHouse == " ";
  for (const auto& line : r.comments) deleted = deleted && line == " ";
  return deleted;
}

void resetOverviewNumbers() {
  OverviewRecord& r = currentOverview();
  for (Real6* rate : {&r.weekDayRate9, &r.weekDayRate18, &r.weekendRate9, &r.weekendRate18, &r.powerCartRate9,
                      &r.powerCartRate18, &r.pullCartRate9, &r.pullCartRate18})
    *rate = Real6{};
  r.par.set(0);
  r.yardage.set(0);
}
