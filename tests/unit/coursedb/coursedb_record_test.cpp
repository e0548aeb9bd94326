// The two profiles, the deleted tests and numeric resets, and the database
// file as the engine sees it.
#include "coursedb_fixture.h"

namespace {

// Each profile is compared with literal values, since file names, offsets and the record size
// describe data on disk. A change that makes a row fail would also make existing files unreadable
// or lose them under another name.
TEST(DatabaseProfiles, ValuesOfBothDatabases) {
  const DatabaseProfile& o = overviewProfile();
  const DatabaseProfile& d = directoryProfile();
  struct Row {
    const DatabaseProfile& p;
    const char *file, *title, *help, *prompt, *sort, *scratch, *backup;
    int size;
  } rows[] = {{o, "OVERVIEW.DAT", "Course Overview and Costs", "PARVELLO.HLP", "Course Name: ", "PARVOSRT",
               "SCATCH.DAT", "OVERVIEW.DAT", 393},
              {d, "COURSE.DAT", "Golf Course Directory", "parvelld.hlp", "Course: ", "PARVDSRT", "CRATCH.DAT",
               "COURSE.DAT", 249}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    EXPECT_EQ(r.file, r.p.fileName);
    EXPECT_EQ(r.size, r.p.recordSize);
    EXPECT_EQ(0, r.p.keyOffset);
    EXPECT_EQ(50, r.p.keyCapacity);
    EXPECT_EQ(r.title, r.p.title);
    EXPECT_EQ(r.help, r.p.helpFile);
    EXPECT_EQ(1, r.p.menuHelpLine);
    EXPECT_EQ(29, r.p.browserHelpLine);
    EXPECT_EQ(r.prompt, r.p.findPrompt);
    EXPECT_EQ(r.sort, r.p.sortProgram);
    EXPECT_EQ(r.scratch, r.p.scratchFile);
    EXPECT_EQ(r.backup, r.p.backupName);
  }
  auto texts = [](const DatabaseProfile& p) {
    return std::vector<int>(p.deletionTexts.begin(), p.deletionTexts.end());
  };
  // The offsets follow from the texts' sizes, each one length byte plus its capacity. In the
  // overview 0 + 51 = 51, + 13 = 64, + 13 = 77, where the numbers begin; the comment lines start
  // at 129 and are 66 bytes apart. In the directory the last text starts at 233, after the
  // numbers.
  EXPECT_EQ((std::vector<int>{0, 51, 64, 129, 195, 261, 327}), texts(o));
  EXPECT_EQ((std::vector<int>{0, 51, 82, 108, 119, 132, 145, 233}), texts(d));
  // Comparing the functions' addresses catches a profile wired to the other database's routines.
  EXPECT_EQ(&resetOverviewNumbers, o.resetNumbers);
  EXPECT_EQ(&resetDirectoryNumbers, d.resetNumbers);
  EXPECT_EQ(&editOverviewRecord, o.editRecord);
  EXPECT_EQ(&editDirectoryRecord, d.editRecord);
}

// Every deletion text " " in currentRecord, the numbers left as they are.
void blankDeletionTexts(const DatabaseProfile& p) {
  // Only the length byte and the first character are written. What follows in the field keeps its
  // old bytes, which the deleted test must ignore.
  for (int offset : p.deletionTexts) {
    databaseState().currentRecord[offset] = 1;
    databaseState().currentRecord[offset + 1] = ' ';
  }
}

// A record counts as deleted when each of the profile's deletion texts is exactly one blank. Empty
// is not enough, so a new record without any entries is not taken for a deleted one.
TEST(DeletedTest, AllTextsOfOneBlankWhateverTheNumbers) {
  for (const DatabaseProfile* p : {&overviewProfile(), &directoryProfile()}) {
    SCOPED_TRACE(p->fileName);
    DatabaseModuleState& s = databaseState();
    s = DatabaseModuleState{};
    s.profile = p;
    EXPECT_FALSE(currentRecordDeleted()) << "a record of zero bytes (empty texts) is not deleted";
    // The fill also leaves 0x55 in the texts beyond their length, so the test shows that neither
    // numbers nor leftover characters matter.
    std::memset(s.currentRecord, 0x55, sizeof s.currentRecord);  // numbers not zero
    blankDeletionTexts(*p);
    EXPECT_TRUE(currentRecordDeleted());
    // One text at a time is spoiled while the others stay blank, so each false result is due to
    // that text alone. The last step sets it back to one blank before the next offset has its
    // turn.
    for (int offset : p->deletionTexts) {
      SCOPED_TRACE(offset);
      uint8_t* text = s.currentRecord + offset;
      text[0] = 0;  // empty
      EXPECT_FALSE(currentRecordDeleted());
      text[0] = 2;  // two blanks
      text[2] = ' ';
      EXPECT_FALSE(currentRecordDeleted());
      text[0] = 1;
      text[1] = 'X';
      EXPECT_FALSE(currentRecordDeleted());
      text[1] = ' ';
      EXPECT_TRUE(currentRecordDeleted());
    }
  }
  // The module state is global, so it goes back to its initial values for the tests that follow.
  databaseState() = DatabaseModuleState{};
}

// Filling the record with 0x77 makes each touched byte visible. The overview's numbers take bytes
// 77 to 128, 52 in all. The directory's take 149 to 232: 18 holes x 4 bytes, then six sums x 2
// bytes, 84 in all.
TEST(NumericReset, ZeroesEveryNumberAndNoText) {
  DatabaseModuleState& s = databaseState();
  s = DatabaseModuleState{};
  s.profile = &overviewProfile();
  std::memset(s.currentRecord, 0x77, sizeof s.currentRecord);
  resetOverviewNumbers();
  for (int i = 0; i < 393; ++i) {
    bool number = i >= 77 && i < 129;
    EXPECT_EQ(number ? 0 : 0x77, s.currentRecord[i]) << "byte " << i;
  }
  std::memset(s.currentRecord, 0x77, sizeof s.currentRecord);
  s.profile = &directoryProfile();
  resetDirectoryNumbers();
  for (int i = 0; i < 249; ++i) {
    bool number = i >= 149 && i < 233;
    EXPECT_EQ(number ? 0 : 0x77, s.currentRecord[i]) << "byte " << i;
  }
  s = DatabaseModuleState{};
}

TEST(DirectoryTotals, SumsOfTheCardStoredInTheirPlaces) {
  DatabaseModuleState& s = databaseState();
  s = DatabaseModuleState{};
  s.profile = &directoryProfile();
  DirectoryRecord& r = currentDirectory();
  for (int hole = 0; hole < 18; ++hole) {
    r.holes[hole].yards.set(hole < 9 ? 400 : 300);
    r.holes[hole].par.set(hole < 9 ? 4 : 3);
  }
  computeDirectoryTotals();
  // Reads a 16-bit number from the raw bytes, low byte first. Going past the struct's members
  // checks where each sum is stored, not only its value.
  auto at = [&](int offset) {
    return static_cast<int16_t>(s.currentRecord[offset] | s.currentRecord[offset + 1] << 8);
  };
  // The sums for IN are stored before those for OUT, although holes 10 to 18 come second on the
  // card. Different yards for the two halves, 300 and 400, would show them swapped.
  EXPECT_EQ(2700, at(221));  // in: holes 10..18
  EXPECT_EQ(27, at(223));
  EXPECT_EQ(3600, at(225));  // out: holes 1..9
  EXPECT_EQ(36, at(227));
  EXPECT_EQ(6300, at(229));
  EXPECT_EQ(63, at(231));

  // 16-bit sums wrap around: 9 x 4000 = 36000 is -29536, 9 x 9999 = 89991 is
  // 24455, and the total of the two is -5081.
  for (int hole = 0; hole < 18; ++hole) r.holes[hole].yards.set(hole < 9 ? 4000 : 9999);
  computeDirectoryTotals();
  EXPECT_EQ(-29536, r.outYards.get());
  EXPECT_EQ(24455, r.inYards.get());
  EXPECT_EQ(-5081, r.totalYards.get());
  s = DatabaseModuleState{};
}

class DatabaseFileTest : public CourseDbTest {};

TEST_F(DatabaseFileTest, MissingFileIsCreatedEmpty) {
  startModule(overviewProfile());
  EXPECT_TRUE(std::filesystem::exists("OVERVIEW.DAT"));
  EXPECT_EQ(0u, std::filesystem::file_size("OVERVIEW.DAT"));
  EXPECT_EQ(0, recordCount());
}

TEST_F(DatabaseFileTest, OnlyWholeRecordsCount) {
  // The file has 995 bytes: three records of 249 and a tail of 248, one byte short of a fourth.
  // The tail must not be counted.
  writeBytes("COURSE.DAT", std::string(249 * 3 + 248, 'x'));
  startModule(directoryProfile());
  EXPECT_EQ(3, recordCount());
  EXPECT_EQ("Number of records =    3", at(7, 7, 24));
}

// Records are numbered from 0 here. Reading or writing moves the position on by one, so a write
// straight after a read goes to the following record. To change the record just read, seek back to
// it first.
TEST_F(DatabaseFileTest, PositionIsJustPastTheRecordReadOrWritten) {
  writeRecords<OverviewRecord>("OVERVIEW.DAT", {overviewNamed("A"), overviewNamed("B"), overviewNamed("C")});
  startModule(overviewProfile());
  seekRecord(1);
  readRecord();
  EXPECT_EQ("B", currentKey());
  EXPECT_EQ(2, filePosition());
  // The buffer still holds record B, so B under its new name is what goes over C. The names have
  // one letter each, so Z leaves no trace of the old name and the bytes can be compared with a
  // fresh record.
  currentOverview().courseName.set("Z");
  writeRecord();
  EXPECT_EQ(3, filePosition());
  EXPECT_EQ(recordCount(), filePosition()) << "at the end";
  writeRecord();  // at the end: appended
  EXPECT_EQ(4, recordCount());
  // Record 3 overwritten, record 4 appended.
  EXPECT_EQ(bytesOf(overviewNamed("A")) + bytesOf(overviewNamed("B")) + bytesOf(overviewNamed("Z")) +
                bytesOf(overviewNamed("Z")),
            fileBytes("OVERVIEW.DAT"));
}

TEST_F(DatabaseFileTest, ALengthByteAboveTheCapacityShowsAtMostTheCapacity) {
  OverviewRecord r = overviewNamed("");
  std::memset(r.courseName.chars, 'N', 50);
  // The length byte claims 255 characters where the field holds 50. Trusting it would carry the
  // neighbouring fields into the key and onto the screen, so both the key and the form must stop
  // at the capacity.
  r.courseName.length = 255;
  r.proShop.length = 200;
  std::memset(r.proShop.chars, 'P', 12);
  writeRecords<OverviewRecord>("OVERVIEW.DAT", {r});
  startModule(overviewProfile());
  seekRecord(0);
  readRecord();
  EXPECT_EQ(std::string(50, 'N'), currentKey());
  drawOverviewForm();
  paintOverviewInputAreas();
  showOverviewRecord();
  EXPECT_EQ(std::string(50, 'N'), at(12, 5, 50));
  EXPECT_EQ(std::string(12, 'P'), at(13, 7, 12));
  // The name's area runs from column 12 to 61, and the pro shop's from 13 to 24. Columns 62 and 25
  // are the first cells beyond them.
  EXPECT_EQ(' ', m.charAt(62, 5)) << "nothing beyond the field";
  EXPECT_EQ(0, attr(62, 5) & 0x70);
  EXPECT_EQ(' ', m.charAt(25, 7));
}

}  // namespace
