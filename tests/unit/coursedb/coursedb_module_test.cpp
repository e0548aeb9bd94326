// A course-database module as the user meets it: its screen, its menu with
// the function keys, and a visit from start to end.
#include "coursedb_fixture.h"
#include "toolkit/menu.h"

namespace {

using namespace dbkeys;

// The table pins the layout of the two status texts. A count is padded on the left to four columns
// and a size to seven, and a longer number just widens the text: 393 bytes each make 32767 records
// 12877431 bytes, eight digits with none cut. The last two rows guard the arithmetic: 17249039 x
// 249 is 4295010711, which would come out as 43415 if the product were kept in 32 bits.
TEST(DatabaseStatus, CountAndSizeRightAligned) {
  struct Case {
    int64_t count;
    int size;
    const char *records, *bytes;
  } cases[] = {{0, 393, "Number of records =    0", "Database size =        0 bytes"},
               {3, 393, "Number of records =    3", "Database size =     1179 bytes"},
               {100, 393, "Number of records =  100", "Database size =    39300 bytes"},
               {1000, 393, "Number of records = 1000", "Database size =   393000 bytes"},
               {32767, 393, "Number of records = 32767", "Database size =  12877431 bytes"},
               {7, 249, "Number of records =    7", "Database size =     1743 bytes"},
               // Past 2^31 - 1 bytes, and past 2^32, the size is still the product.
               {5464645, 393, "Number of records = 5464645", "Database size =  2147605485 bytes"},
               {17249039, 249, "Number of records = 17249039", "Database size =  4295010711 bytes"}};
  for (const Case& c : cases) {
    // The count text takes an int and the size text the 64-bit count, so the product can be formed
    // without overflow.
    EXPECT_EQ(c.records, recordCountText(static_cast<int>(c.count)));
    EXPECT_EQ(c.bytes, databaseSizeText(c.count, c.size));
  }
}

// The text starts at column 39 and the title panel ends at column 75, so 37 characters fit. The
// number is padded to eight columns and three blanks follow "bytes". Ten digits fill the 37
// exactly. Each further digit then costs one trailing blank, until thirteen digits leave none.
TEST(DatabaseStatus, FreeSpaceWholeWithinTheTitlePanel) {
  struct Case {
    double bytes;
    const char* text;
  } cases[] = {{0, "Free disk space =        0 bytes   "},
               {1457664, "Free disk space =  1457664 bytes   "},
               {9999999999.0, "Free disk space = 9999999999 bytes   "},
               // Beyond ten digits every digit stays; blanks past column 75 go.
               {21474836480.0, "Free disk space = 21474836480 bytes  "},
               {214748364800.0, "Free disk space = 214748364800 bytes "},
               {2199023255552.0, "Free disk space = 2199023255552 bytes"}};
  for (const Case& c : cases) EXPECT_EQ(c.text, freeSpaceStatusText(c.bytes)) << c.bytes;
}

// Runs the module against a script of keys. A test first queues its keys and its pause() checks,
// then calls run(), and the checks are carried out between the keys where they were queued.
// Expectations about the closed module or its files therefore belong after run(). Each script ends
// by leaving the module, and run() is expected to be true.
class ModuleTest : public CourseDbTest {
 protected:
  // The whole module from its start until it returns or the script ends.
  bool run(const DatabaseProfile& profile) {
    return runUntilIdle([&profile] { runDatabaseModule(profile); });
  }
  // Without this file the module opens the colour dialog before its menu, and the dialog would
  // take the keys meant for the menu. The file depends on the title, so pass the profile that
  // run() gets.
  void useColorFile(const DatabaseProfile& p) { writeBytes("PARVELLA.CNF", moduleColorFile(p.title)); }
  // Entries count from 1: the first lies on row 15 and the second on row 16. The bar is recognised
  // by the marker character 0x10 in column 42, not by its colour, so this also works after the
  // slide bar colour has been changed.
  bool highlighted(int entry) const { return m.charAt(42, 14 + entry) == 0x10; }
  // ESC only asks whether to exit; the y answers that question.
  void leave() { type({kEsc, 'y'}); }
};

TEST_F(ModuleTest, ScreenAtItsCellsAndColours) {
  useColorFile(overviewProfile());
  // Three zeroed records are enough here, since the status lines depend on the file's size alone:
  // 3 x 393 = 1179 bytes.
  writeRecords("OVERVIEW.DAT", std::vector<OverviewRecord>(3));
  m.pause([this] {
    // Title panel: black on light grey, from (5, 2) to (75, 9).
    EXPECT_EQ("  Course Overview and Costs", at(5, 5, 27));
    // An attribute holds the background in its high hex digit and the text colour in its low one,
    // so 0x70 is black on light grey. The cell at column 4, just outside the panel, must still be
    // 0x07.
    EXPECT_EQ(0x70, attr(7, 5));
    EXPECT_EQ(0x70, attr(5, 2));
    EXPECT_EQ(0x70, attr(75, 9));
    EXPECT_EQ(0x07, attr(4, 2));
    EXPECT_EQ("Number of records =    3", at(7, 7, 24));
    EXPECT_EQ("Database size =     1179 bytes", at(7, 8, 30));
    EXPECT_EQ("Free disk space =  1457664 bytes   ", at(39, 7, 35));
    EXPECT_EQ(0x70, attr(7, 7));
    EXPECT_EQ(0x70, attr(39, 7));
    EXPECT_EQ("12/20/91. - 03:04:05 PM", at(51, 3, 23));
    // Pattern where no window lies: columns 11..70, rows 11..24.
    EXPECT_EQ(0xB0, m.charAt(11, 11));
    EXPECT_EQ(0x0B, attr(11, 11));
    EXPECT_EQ(0xB0, m.charAt(70, 24));
    // The cells next to two corners of the pattern are blank, which fixes its left and right
    // edges. The check at (39, 15) shows the pattern again in the gap between the two windows.
    EXPECT_EQ(' ', m.charAt(71, 24));
    EXPECT_EQ(' ', m.charAt(10, 11));
    EXPECT_EQ(0xB0, m.charAt(39, 15));
    // Function-key window.
    EXPECT_EQ(0xD5, m.charAt(16, 13));
    EXPECT_EQ(0x4F, attr(16, 13));
    const char* lines[] = {"  F1: Help",   "  F3: Colors",      "  F4: Clock On/Off", "  F5: Sort",
                           "  F6: Shrink", "  F7: Backup Data", "  ESC-Exit "};
    // Only as many cells as each text has are compared, so what follows it in the window is left
    // open.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[i], at(17, 14 + i, static_cast<int>(strlen(lines[i]))));
    EXPECT_EQ(0x4B, attr(17, 14));  // the key part in light cyan on red
    EXPECT_EQ(0x4F, attr(23, 14));  // the description in white
    EXPECT_EQ(0x4B, attr(19, 20));  // ESC
    EXPECT_EQ(0x4F, attr(22, 20));  // -Exit
    // Menu window with the first entry highlighted.
    EXPECT_EQ(0xD5, m.charAt(41, 13));
    EXPECT_EQ(0x1F, attr(41, 13));
    // The marker takes the place of the first of the two blanks that begin an unselected entry, so
    // the words stay in the same columns when the bar moves.
    EXPECT_EQ("\x10 VIEW & EDIT RECORD", at(42, 15, 20));
    EXPECT_EQ(0x4F, attr(42, 15));
    EXPECT_EQ("  ADD ANOTHER RECORD", at(42, 16, 20));
    EXPECT_EQ(0x1F, attr(42, 16));
    // Two open windows are the resting state of the menu. Later tests compare with this depth to
    // show that a question or a help window was closed again.
    EXPECT_EQ(2, windowStack().windowDepth);
    EXPECT_EQ(6, platform::machine().page.cursorStart) << "the normal cursor";
  });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

TEST_F(ModuleTest, FreeSpaceOfALargeDiskInFull) {
  useColorFile(overviewProfile());
  fs.freeBytes = 214748364800;  // 200 GiB
  m.pause([this] {
    EXPECT_EQ("Free disk space = 214748364800 bytes ", at(39, 7, 37));
    // The text is 37 characters long, so its last blank falls on column 75, the panel's last one.
    // Column 76 must keep the colour of the screen behind.
    EXPECT_EQ(0x70, attr(75, 7));
    EXPECT_EQ(0x07, attr(76, 7)) << "nothing written past the title panel";
  });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

TEST_F(ModuleTest, LeavingClearsTheScreenAndClosesTheFile) {
  useColorFile(directoryProfile());
  m.key(kEsc);
  m.pause([this] { EXPECT_EQ(" Are you sure you want to exit? (Y/N) ", at(16, 9, 38)); });
  m.key('y');
  EXPECT_TRUE(run(directoryProfile()));
  // These checks look at what the module leaves behind. Row 5 held the title, so a blank row shows
  // that the panel is gone as well as the windows.
  EXPECT_EQ(std::string(80, ' '), m.row(5));
  EXPECT_EQ(0x0F, attr(40, 12));
  EXPECT_EQ(0, windowStack().windowDepth);
  EXPECT_EQ(nullptr, databaseState().file) << "the database file is closed";
  // No data file was written beforehand, so its presence shows that the module creates one on
  // entry and keeps it on leaving.
  EXPECT_TRUE(std::filesystem::exists("COURSE.DAT"));
}

TEST_F(ModuleTest, EscThenNoKeepsTheMenuAsItWas) {
  useColorFile(overviewProfile());
  // The bar is moved to the second entry first. On the first entry, a menu that was restored could
  // not be told from one that was started afresh.
  type({kDown, kEsc, 'n'});
  m.pause([this] {
    EXPECT_TRUE(highlighted(2));
    EXPECT_FALSE(highlighted(1));
    EXPECT_EQ(0xB0, m.charAt(16, 11)) << "the question window is closed";
  });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

TEST_F(ModuleTest, UpAndDownWrap) {
  useColorFile(overviewProfile());
  // With two entries, up from the first lands on the second and down from the second lands on the
  // first. Two downs then make a full round and end where they began.
  type({kUp});
  m.pause([this] { EXPECT_TRUE(highlighted(2)); });
  type({kDown});
  m.pause([this] { EXPECT_TRUE(highlighted(1)); });
  type({kDown, kDown});
  m.pause([this] { EXPECT_TRUE(highlighted(1)); });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

// F8 and F9 start the same work as the two menu entries, and on return the bar stands on the entry
// that matches the key: the first after browsing, the second after adding. Adding starts from one
// record, and each add that is ended with ESC and n stores one more, even with nothing typed.
TEST_F(ModuleTest, F8BrowsesAndF9AddsWithoutMovingTheBar) {
  useColorFile(overviewProfile());
  writeRecords("OVERVIEW.DAT", std::vector<OverviewRecord>{overviewNamed("ONE")});
  type({kF8});
  m.pause([this] { EXPECT_EQ("<B>egin", at(2, 25, 7)) << "the browser"; });
  type({kEsc, 'y'});
  m.pause([this] { EXPECT_TRUE(highlighted(1)); });
  type({kF9});
  m.pause([this] { EXPECT_EQ("Press <ESC> When Finished", at(11, 25, 25)); });
  type({kEsc, 'n'});
  m.pause([this] {
    // F9 was pressed with the bar on the first entry. The old entry must lose both its marker and
    // its colour, otherwise two entries would look selected.
    EXPECT_TRUE(highlighted(2));
    EXPECT_FALSE(highlighted(1)) << "one highlight only";
    EXPECT_EQ("  VIEW & EDIT RECORD ", at(42, 15, 21));
    EXPECT_EQ(0x1F, attr(42, 15));
    EXPECT_EQ("Number of records =    2", at(7, 7, 24)) << "the status follows";
    EXPECT_EQ(6, platform::machine().page.cursorStart) << "the normal cursor again";
  });
  // Enter acts on the entry under the bar. The bar was left on the second entry by F9, so this
  // adds the third record.
  type({kEnter});
  m.pause([this] { EXPECT_EQ(3, recordNumberShown()) << "Enter on the second entry adds"; });
  type({kEsc, 'n'});
  type({kF8, kEsc, 'y'});
  m.pause([this] {
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(2));
  });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
  // One record at the start, one from F9 and one from Enter make three. Browsing adds none.
  EXPECT_EQ(3u * 393, fileBytes("OVERVIEW.DAT").size());
}

TEST_F(ModuleTest, ClockOffStaysOffAfterEveryFunctionKey) {
  useColorFile(overviewProfile());
  type({kF4});
  m.pause([this] {
    // Switching the clock off blanks columns 51 to 75 but keeps the panel's 0x70, so no hole shows
    // in the title panel.
    EXPECT_EQ(std::string(25, ' '), at(51, 3, 25));
    EXPECT_EQ(0x70, attr(51, 3));
  });
  // Each of these keys makes the menu do some work, which must not draw the clock again while it
  // is off.
  type({kF5, kF6, kF7, kDown});
  m.pause([this] {
    EXPECT_EQ(std::string(25, ' '), at(51, 3, 25));
    EXPECT_EQ(2, windowStack().windowDepth) << "F5, F6 and F7 do nothing yet";
  });
  type({kF4});
  // The late key keeps the module waiting long enough for the time to be drawn again. The check
  // then stops before the seconds, which depend on when that drawing happens.
  m.keyAt(5000, 'x');  // the clock comes back with the next second
  m.pause([this] { EXPECT_EQ("12/20/91. - 03:04:", at(51, 3, 18)); });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

TEST_F(ModuleTest, EnteringAgainStartsAfresh) {
  useColorFile(overviewProfile());
  // The first visit ends with the bar on the second entry and the clock off, the opposite of both
  // starting values. The second visit can thus show that neither is carried over.
  type({kDown, kF4});
  leave();
  EXPECT_TRUE(run(overviewProfile()));
  m.keyAt(5000, 'x');
  m.pause([this] {
    EXPECT_TRUE(highlighted(1));
    EXPECT_TRUE(databaseState().clockOn);
    EXPECT_EQ("12/20/91. - ", at(51, 3, 12));
  });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

TEST_F(ModuleTest, MaintenanceKeysRunTheirOperationsOnceThere) {
  // The counters are static because the lambdas capture nothing and could not reach ordinary
  // locals. They are set to zero here since statics keep their values if the test runs again in
  // the same process.
  static int sorts, shrinks, backups;
  sorts = shrinks = backups = 0;
  databaseMaintenance() = {[] { ++sorts; }, [] { ++shrinks; }, [] { ++backups; }};
  useColorFile(overviewProfile());
  type({kF5});
  m.pause([this] { EXPECT_EQ("Sort? (Y/N) ", at(21, 11, 12)); });
  // At the sort question x is refused with a bell and n declines. The second F5 with y makes the
  // one sort that is counted. F6 and F7 run at once: a question from either would have taken the
  // next key as its answer.
  type({'x', 'n', kF5, 'y', kF6, kF7});
  leave();
  EXPECT_TRUE(run(overviewProfile()));
  // The table of operations is shared by the whole program, so it is emptied again for tests that
  // expect these keys to do nothing.
  databaseMaintenance() = {};
  EXPECT_EQ(1, sorts);
  EXPECT_EQ(1, shrinks);
  EXPECT_EQ(1, backups);
  EXPECT_EQ(1, m.bells()) << "x at the sort question";
}

TEST_F(ModuleTest, HelpFromTheMenuOpensAtLineOne) {
  useColorFile(directoryProfile());
  std::string help;
  for (const char* text : {"Directory help, line 1", "line 2"}) {
    std::string record(66, '\0');
    record[0] = static_cast<char>(strlen(text));
    record.replace(1, strlen(text), text);
    help += record;
  }
  writeBytes("parvelld.hlp", help);
  type({kF1});
  m.pause([this] {
    EXPECT_EQ("Directory help, line 1", at(8, 7, 22));
    EXPECT_EQ(0x2F, attr(8, 7)) << "in the module's help colours";
  });
  type({' '});
  m.pause([this] {
    EXPECT_TRUE(highlighted(1));
    EXPECT_EQ(2, windowStack().windowDepth);
  });
  leave();
  EXPECT_TRUE(run(directoryProfile()));
}

TEST_F(ModuleTest, MissingColourFileOpensTheDialogWithTheModuleDefaults) {
  m.pause([this] {
    EXPECT_EQ(" Changing the Colors", at(2, 6, 20));
    EXPECT_EQ("Title text color  0 --> ", at(2, 11, 24)) << "black title text, shown in white";
  });
  // The dialog asks for eleven colours, and Enter alone keeps the value offered. After the
  // eleventh the menu appears, and the file written must equal the one the other tests prepare.
  for (int i = 0; i < 11; ++i) type({kEnter});
  m.pause([this] {
    EXPECT_EQ("  Course Overview and Costs", at(5, 5, 27));
    EXPECT_TRUE(highlighted(1));
  });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
  EXPECT_EQ(moduleColorFile("Course Overview and Costs"), fileBytes("PARVELLA.CNF"));
}

TEST_F(ModuleTest, SlideBarChosenWithF3IsUsedForTheHighlight) {
  useColorFile(overviewProfile());
  type({kF3});
  // Seven Enters pass the prompts before the slide bar, which is the eighth. Of the four after the
  // 2, one confirms it and three keep the remaining colours.
  for (int i = 0; i < 7; ++i) type({kEnter});
  m.keys("2");  // slide bar
  for (int i = 0; i < 4; ++i) type({kEnter});
  m.pause([this] {
    // Only the background of the highlight changes: 0x4F, white on red, becomes 0x2F, white on
    // green.
    EXPECT_EQ(0x2F, attr(42, 15)) << "the highlight on green";
    EXPECT_EQ("Number of records =    0", at(7, 7, 24)) << "the status lines drawn again";
  });
  type({kDown});
  m.pause([this] { EXPECT_EQ(0x2F, attr(42, 16)); });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

TEST_F(ModuleTest, ColourDialogNamesTheLeftAndRightWindows) {
  useColorFile(overviewProfile());
  // The dialog's prompt line: where the cursor is, from the dialog's first column.
  auto prompt = [this] {
    // The cursor row counts from 0 and at() from 1, hence the added one. A blank line gives an
    // empty string, because npos + 1 is 0.
    const std::string line = at(2, platform::machine().page.cursorRow + 1, 77);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  };
  type({kF3, kEnter, kEnter});
  // These are prompts three to eight. Their numbers agree with the attributes on the screen: text
  // 15, keys 11 and background 4 give the left window 0x4F and 0x4B, and 15 on 1 gives the right
  // window 0x1F.
  for (const char* label :
       {"Left window text color 15 -->", "Left window function key color 11 -->", "left window background color  4 -->",
        "Right window text color 15 -->", "Right window background color 1 -->", "Slide Bar color  4 -->"}) {
    // The label is captured by value because the check runs after this loop has ended. The prompt
    // lambda may be captured by reference, as it lives until run() returns.
    m.pause([&, label] { EXPECT_EQ(label, prompt()); });
    type({kEnter});
  }
  for (int i = 0; i < 3; ++i) type({kEnter});
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

TEST_F(ModuleTest, SizeOfALargeDatabaseIsTheWholeProduct) {
  useColorFile(overviewProfile());
  // A sparse file of 5464645 records: 2147605485 bytes, past what 32 bits hold.
  writeBytes("OVERVIEW.DAT", "");
  // The file must exist before it can be resized. The ull suffix makes this a 64-bit product,
  // which would not fit in an int.
  std::filesystem::resize_file("OVERVIEW.DAT", 5464645ull * 393);
  m.pause([this] {
    EXPECT_EQ("Number of records = 5464645", at(7, 7, 27));
    EXPECT_EQ("Database size =  2147605485 bytes", at(7, 8, 33));
  });
  leave();
  EXPECT_TRUE(run(overviewProfile()));
}

}  // namespace
