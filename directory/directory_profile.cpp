#include <cstddef>

#include "coursedb/database.h"
#include "directory/directory.h"

const DatabaseProfile& directoryProfile() {
  static const DatabaseProfile profile = [] {
    DatabaseProfile p;
    p.fileName = "COURSE.DAT";
    p.recordSize = sizeof(DirectoryRecord);
    p.keyOffset = offsetof(DirectoryRecord, courseName);
    p.keyCapacity = 50;
    p.title = "Golf Course Directory";
    p.helpFile = "parvelld.hlp";
    p.menuHelpLine = 1;
    p.browserHelpLine = 29;
    p.findPrompt = "Course: ";
    p.deletionTexts = {offsetof(DirectoryRecord, courseName),      offsetof(DirectoryRecord, address),
                       offsetof(DirectoryRecord, city),            offsetof(DirectoryRecord, postalCode),
                       offsetof(DirectoryRecord, proShopNumber),   offsetof(DirectoryRecord, clubHouseNumber),
                       offsetof(DirectoryRecord, nineteenthHole),  offsetof(DirectoryRecord, teesPlayed)};
    p.isDeleted = isDeletedDirectoryRecord;
    p.resetNumbers = resetDirectoryNumbers;
    p.drawForm = drawDirectoryForm;
    p.paintInputAreas = paintDirectoryInputAreas;
    p.showRecord = showDirectoryRecord;
    p.editRecord = editDirectoryRecord;
    p.sortProgram = "PARVDSRT";
    p.scratchFile = "CRATCH.DAT";
    p.backupName = "COURSE.DAT";
    return p;
  }();
  return profile;
}

DirectoryRecord& currentDirectory() { return currentRecordAs<DirectoryRecord>(); }

bool isDeletedDirectoryRecord() {
  const DirectoryRecord& r = currentDirectory();
  return r.courseName == " " && r.address == " " && r.city == " " && r.postalCode == " " &&
         r.proShopNumber == " " && r.clubHouseNumber == " " && r.nineteenthHole == " " && r.teesPlayed == " ";
}

void resetDirectoryNumbers() {
  DirectoryRecord& r = currentDirectory();
  for (HoleCard& h : r.holes) {
    h.yards.set(0);
    h.par.set(0);
  }
  for (Int16LE* sum : {&r.inYards, &r.inPar, &r.outYards, &r.outPar, &r.totalYards, &r.totalPar}) sum->set(0);
}

void computeDirectoryTotals() {
  DirectoryRecord& r = currentDirectory();
  int outYards = 0, outPar = 0, inYards = 0, inPar = 0;
  for (int n = 0; n < 9; ++n) {
    outYards += r.holes[n].yards.get();
    outPar += r.holes[n].par.get();
    inYards += r.holes[n + 9].yards.get();
    inPar += r.holes[n + 9].par.get();
  }
  // 16-bit sums: set keeps the low 16 bits, so they wrap around.
  r.outYards.set(outYards);
  r.outPar.set(outPar);
  r.inYards.set(inYards);
  r.inPar.set(inPar);
  r.totalYards.set(r.outYards.get() + r.inYards.get());
  r.totalPar.set(r.outPar.get() + r.inPar.get());
}
