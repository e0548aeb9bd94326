// Damaged files and failing disks: nothing spills over, and a run-time
// error in a module ends in the report and a fresh start of that module.
#include <cerrno>

#include "coursedb_fixture.h"
#include "shell/main_state.h"
#include "shell/modules.h"
#include "shell/recovery.h"

namespace {

using namespace dbkeys;

class DamagedFileTest : public CourseDbTest {};

// Runs once per record layout. The keys and checks are queued first, and nothing in them happens
// until runUntilIdle plays them in order.
TEST_F(DamagedFileTest, RecordsOfAllOnesAreShownWithinTheirFields) {
  for (const DatabaseProfile* p : {&overviewProfile(), &directoryProfile()}) {
    SCOPED_TRACE(p->fileName);
    // Two full records plus 4 stray bytes: for records of 393 bytes that is 790, which must count
    // as 2 records, not 3. A length byte of 0xFF claims 255 characters, far more than the 50 the
    // name can hold.
    writeBytes(p->fileName, std::string(static_cast<size_t>(p->recordSize) * 2, '\xFF') + "tail");
    startModule(*p);
    EXPECT_EQ("Number of records =    2", at(7, 7, 24));
    m.pause([this] {
      EXPECT_EQ(std::string(50, '\xFF'), at(12, 5, 50)) << "at most the capacity";
      EXPECT_EQ(' ', m.charAt(62, 5));
    });
    m.keys("E+-");
    m.keys("Fx");
    type({kEnter});
    m.key('C');
    m.key('y');
    m.key(kEsc);  // writes the record back as it stands, texts cut to their capacity
    type({kEsc, 'y'});
    EXPECT_TRUE(runUntilIdle([] { browseRecords(); }));
    const std::string bytes = fileBytes(p->fileName);
    // The size must be unchanged: the save rewrites a record in place and neither drops nor pads
    // the 4 bytes after the last one.
    ASSERT_EQ(static_cast<size_t>(p->recordSize) * 2 + 4, bytes.size());
    EXPECT_EQ(50, static_cast<uint8_t>(bytes[0])) << "the name's length byte within its capacity";
    // startModule left the database open, so it is closed before the next profile opens its own.
    closeDatabaseFile();
  }
}

class ModuleRecoveryTest : public CourseDbTest {
 protected:
  // The colour file has to be on the disk before a module starts, and the module table is global,
  // so it is emptied before registering. The fault wrapper goes in last, around the fixture's file
  // system.
  void SetUp() override {
    CourseDbTest::SetUp();
    writeBytes("PARVELLA.CNF", moduleColorFile("Main Menu"));
    moduleEntries() = ModuleEntries{};
    loadDefaults();
    registerModules();
    faulty = std::make_unique<platform::FaultInjectingFileSystem>(fs);
    platform::replaceServices({.files = faulty.get()});
  }
  void TearDown() override {
    moduleEntries() = ModuleEntries{};
    CourseDbTest::TearDown();
  }
  // Services hold only a raw pointer to this wrapper; as a member it outlives TearDown.
  std::unique_ptr<platform::FaultInjectingFileSystem> faulty;
};

TEST_F(ModuleRecoveryTest, FullDiskWhileAddingIsReportedThenTheModuleStartsAgain) {
  // Armed before any key is played, so it hits the first write of the whole run. The title check
  // below therefore also shows that opening the module on a missing database writes nothing.
  faulty->failCall(1, ENOSPC, "write");
  type({kEnter});  // the course overviews
  m.pause([this] { EXPECT_EQ("  Course Overview and Costs", at(5, 5, 27)); });
  type({kF9});
  m.keys("LOST");
  type({kEsc});
  m.pause([this] {
    EXPECT_EQ(" Disk write error.", at(11, 11, 18));
    EXPECT_EQ(" Code    = 101", at(11, 12, 14));
  });
  type({kEnter});
  m.pause([this] {
    EXPECT_EQ(1, mainState().currentModule);
    EXPECT_EQ("  Course Overview and Costs", at(5, 5, 27)) << "the module afresh";
    EXPECT_EQ("Number of records =    0", at(7, 7, 24));
    // Windows open when the write failed must not stay on the stack after the restart.
    EXPECT_EQ(2, windowStack().windowDepth);
  });
  type({kEsc, 'y'});
  m.pause([this] {
    EXPECT_EQ(0, mainState().currentModule);
    EXPECT_EQ("Main Menu", at(34, 3, 9));
  });
  type({kEsc, 'y'});
  runUnderRecovery();
  EXPECT_TRUE(mainState().exitScreenShown);
  EXPECT_EQ("", fileBytes("OVERVIEW.DAT"));
}

TEST_F(ModuleRecoveryTest, FullDiskWhileShrinkingIsReportedAndTheDatabaseKept) {
  // A record counts as deleted when its texts are a single blank. It sits between two live ones,
  // so dropping it would mean moving CEDAR.
  OverviewRecord gone = overviewNamed(" ");
  gone.proShop.set(" ");
  gone.clubHouse.set(" ");
  for (auto& line : gone.comments) line.set(" ");
  writeRecords<OverviewRecord>("OVERVIEW.DAT", {overviewNamed("ASPEN"), gone, overviewNamed("CEDAR")});
  const std::string before = fileBytes("OVERVIEW.DAT");
  faulty->failCall(1, ENOSPC, "write");
  type({kEnter, kF6});
  m.pause([this] { EXPECT_EQ(" Do you want to dump deleted records? (Y/N) ", at(11, 12, 44)); });
  m.key('y');
  m.pause([this] {
    EXPECT_EQ(" Disk write error.", at(11, 11, 18));
    EXPECT_EQ(" Code    = 101", at(11, 12, 14));
  });
  type({kEnter});
  m.pause([this] {
    EXPECT_EQ(1, mainState().currentModule);
    // Still 3, the deleted record included: a failed shrink must not leave a half-written database
    // in place of the old one.
    EXPECT_EQ("Number of records =    3", at(7, 7, 24)) << "the module afresh on the old database";
  });
  type({kEsc, 'y', kEsc, 'y'});
  runUnderRecovery();
  EXPECT_TRUE(mainState().exitScreenShown);
  EXPECT_EQ(before, fileBytes("OVERVIEW.DAT"));
}

// A module whose file another copy of the program has open says so, with
// no report of an error, and a key brings the main menu back.
TEST_F(ModuleRecoveryTest, AFileThatAnotherCopyHasOpenIsRefused) {
  writeRecords("OVERVIEW.DAT", std::vector<OverviewRecord>{overviewNamed("KEPT")});
  writeRecords("COURSE.DAT", std::vector<DirectoryRecord>{});
  // The typed name JOHN SMITH leads to this file, four letters from each word; 22 records of 15
  // bytes make 330.
  writeBytes("JOHNSMIT.dat", std::string(22 * 15, '\0'));
  const struct {
    const char* file;
    int recordSize;
    std::vector<int> keys;  // from the main menu into the module
    const char* message;
  } cases[] = {
      {"OVERVIEW.DAT", 393, {kEnter}, " OVERVIEW.DAT is open in another copy of the program."},
      {"COURSE.DAT", 249, {kDown, kEnter}, " COURSE.DAT is open in another copy of the program."},
      {"JOHNSMIT.dat",
       15,
       {kDown, kDown, kEnter, 'J', 'O', 'H', 'N', ' ', 'S', 'M', 'I', 'T', 'H', kEnter},
       " JOHNSMIT.dat is open in another copy of the program."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = fileBytes(c.file);
    // The other copy of the program, in its module on the same file.
    platform::RecordFile other(c.recordSize);
    other.assign(c.file);
    other.reset();
    // Both openings live in one process, so the lock has to hold between two open files, not
    // merely between processes.
    other.lock();
    // The previous case ended with exitScreenShown set, which would otherwise carry over and make
    // the check below pass by itself.
    mainState() = MainState{};
    loadDefaults();
    const int bellsBefore = m.bells();
    type(c.keys);
    // Capturing c by reference works because runUnderRecovery plays this check within the same
    // turn of the loop.
    m.pause([this, &c, bellsBefore] {
      EXPECT_EQ(c.message, at(11, 11, static_cast<int>(strlen(c.message))));
      EXPECT_EQ(" Press any key...", at(11, 12, 17));
      // Code 5 is what a refused lock throws, as the end of this test shows; here it must be
      // caught before it becomes a report.
      EXPECT_NE(" Code    = 5", at(11, 12, 12)) << "no report of an error";
      EXPECT_EQ(bellsBefore + 1, m.bells());
    });
    m.key(' ');
    m.pause([this] {
      EXPECT_EQ(0, mainState().currentModule);
      EXPECT_EQ("Main Menu", at(34, 3, 9));
    });
    type({kEsc, 'y'});
    runUnderRecovery();
    EXPECT_TRUE(mainState().exitScreenShown);
    EXPECT_EQ(before, fileBytes(c.file)) << "nothing written";
    other.close();
  }

  platform::RecordFile other(393);
  other.assign("OVERVIEW.DAT");

  // Once the other copy has closed the file, the module opens it and holds
  // the lock itself until it closes the file.
  startModule(overviewProfile());
  platform::RecordFile second(393);
  second.assign("OVERVIEW.DAT");
  // Opening the file a second time is allowed; only the lock is refused, so this stays outside the
  // try.
  second.reset();
  try {
    second.lock();
    ADD_FAILURE() << "a second lock while the module has the file";
  } catch (const platform::RunTimeError& e) {
    EXPECT_EQ(5, e.code);
  }
  second.close();
  closeDatabaseFile();
  // Opened again because it was closed above, this time with the module's lock gone.
  second.reset();
  EXPECT_NO_THROW(second.lock()) << "released with the close";
  second.close();
}

}  // namespace
