// The record browser on the overview database: moving, finding, changing,
// deleting, help and leaving.
#include "coursedb_fixture.h"

namespace {

using namespace dbkeys;

// A record with every group of form fields filled, so a test can see a wrong write anywhere in it.
// The rates 12.5 and 3 appear on the form as "12.50" and "3.00".
OverviewRecord course(const std::string& name, int par) {
  OverviewRecord r = overviewNamed(name);
  r.proShop.set("PRO " + name);
  r.clubHouse.set("CLUB");
  r.weekDayRate9 = Real6::fromDouble(12.5);
  r.pullCartRate18 = Real6::fromDouble(3);
  r.par.set(par);
  r.yardage.set(6500);
  for (auto& line : r.comments) line.set("Comment of " + name);
  return r;
}

// Tests here queue their keys and checks first and then call browse(), which plays them in order.
// A check given to m.pause therefore sees the screen as the keys queued before it left it.
class BrowserTest : public CourseDbTest {
 protected:
  // Names run through the alphabet and par follows the record number: withCourses(3) writes A
  // COURSE, B COURSE and C COURSE with par 71, 72 and 73. One letter per record limits n to 26.
  void withCourses(int n) {
    std::vector<OverviewRecord> records;
    for (int i = 1; i <= n; ++i)
      records.push_back(course(std::string(1, static_cast<char>('A' + i - 1)) + " COURSE", 70 + i));
    writeRecords("OVERVIEW.DAT", records);
    startModule(overviewProfile());
    watchMessages(21, 11, 38);
  }
  // Answers the quit question with yes. It has to be queued before browse(), or the script runs
  // out with the browser still open.
  void leave() { type({kEsc, 'y'}); }
  // The browser, run until it returns; false when the script ran out first.
  bool browse() {
    return runUntilIdle([] { browseRecords(); });
  }
  std::string nameShown() const { return at(12, 5, 10); }
  // The record number and the name on the form agree with record n.
  void expectShown(int n) const {
    EXPECT_EQ(n, recordNumberShown());
    EXPECT_EQ(std::string(1, static_cast<char>('A' + n - 1)) + " COURSE", at(12, 5, 8));
    // Record n has the zero-based index n - 1, so reading it moves the file position to n. Change
    // and delete have to step back one record before they write.
    EXPECT_EQ(n, filePosition()) << "the file stands just past the record shown";
  }
};

// No leave() is queued: the browser has to return by itself. The window depth of 2 is one less
// than while the form is open.
TEST_F(BrowserTest, EmptyDatabaseRingsAndReturnsAtOnce) {
  withCourses(0);
  EXPECT_TRUE(browse());
  EXPECT_EQ(1, m.bells());
  EXPECT_EQ(2, windowStack().windowDepth);
  EXPECT_EQ(" VIEW & EDIT RECORD", at(43, 15, 19)) << "the module screen stays";
}

TEST_F(BrowserTest, FirstRecordOnTheFormWithTheCommandLine) {
  withCourses(3);
  m.pause([&] {
    expectShown(1);
    EXPECT_EQ("Record ", at(65, 3, 7));
    EXPECT_EQ("    1", at(73, 3, 5));
    EXPECT_EQ(0x0F, attr(65, 3));
    EXPECT_EQ("<B>egin  <E>nd  <D>el  <F>ind  <+>Forward  <->Back <C>hange  <ESC>When Finished", at(2, 25, 79));
    EXPECT_EQ(0x0F, attr(2, 25));
    EXPECT_EQ("PRO A COUR", at(13, 7, 10));
    EXPECT_EQ("12.50", at(21, 11, 5));
    EXPECT_EQ("3.00", at(41, 17, 4));
    EXPECT_EQ("  71", at(72, 5, 4));
    EXPECT_EQ("6500", at(72, 6, 4));
    EXPECT_EQ("Comment of A COURSE", at(13, 22, 19));
    EXPECT_EQ(3, windowStack().windowDepth);
  });
  leave();
  EXPECT_TRUE(browse());
  EXPECT_EQ(2, windowStack().windowDepth) << "the form window is closed";
}

// All six moves end on record 1, but only '+' reports the end of the file, hence one message and
// one bell for the whole run.
TEST_F(BrowserTest, OneRecordStaysWhateverTheMove) {
  withCourses(1);
  for (int k : {'B', 'E', '+', '-', 'b', 'e'}) {  // NOLINT(bugprone-signed-char-misuse): ASCII keys
    m.key(k);
    m.pause([this, k] {
      SCOPED_TRACE(static_cast<char>(k));
      expectShown(1);
    });
  }
  leave();
  EXPECT_TRUE(browse());
  ASSERT_EQ(1u, messages.size());
  EXPECT_EQ(" End of file reached.", messages[0].substr(0, 21));
  EXPECT_EQ(1, m.bells());
}

TEST_F(BrowserTest, MovingThroughFive) {
  withCourses(5);
  struct Step {
    int key;
    // The record expected after the key, each step starting where the last one ended. The second
    // '+' finds record 5 already shown and gives the single message; '-' on record 1 gives none.
    int shown;
  } steps[] = {{'+', 2}, {'+', 3}, {'-', 2}, {'e', 5}, {'+', 5}, {'b', 1}, {'-', 1}, {'E', 5}, {'-', 4}};
  for (const Step& s : steps) {
    m.key(s.key);
    m.pause([this, s] {
      SCOPED_TRACE(static_cast<char>(s.key));
      expectShown(s.shown);
    });
  }
  leave();
  EXPECT_TRUE(browse());
  ASSERT_EQ(1u, messages.size());
  EXPECT_EQ(" End of file reached.", messages[0].substr(0, 21));
}

TEST_F(BrowserTest, MinusOnTheFirstRecordReadsItAgain) {
  withCourses(5);
  // Drops what start-up and the first display read, so that the counts below belong to '-' alone.
  m.pause([this] { fs.clear(); });
  m.key('-');
  m.pause([this] {
    expectShown(1);
    EXPECT_EQ(1, fs.reads);
    // Offset 0 is the start of record 1, so the record is fetched from the file again and not just
    // redrawn.
    EXPECT_EQ(std::vector<int64_t>{0}, fs.readOffsets);
  });
  leave();
  EXPECT_TRUE(browse());
}

TEST_F(BrowserTest, OtherKeysAreIgnored) {
  withCourses(2);
  m.keys("xz1 \r");
  m.extended(72);  // Up: scan code 72 is "H", no command
  m.pause([this] {
    expectShown(1);
    EXPECT_EQ(0, m.bells());
  });
  leave();
  EXPECT_TRUE(browse());
}

TEST_F(BrowserTest, FindMovesToTheRecordFound) {
  withCourses(5);
  m.key('f');
  m.pause([this] {
    EXPECT_EQ("Course Name: ", at(3, 11, 13));
    EXPECT_EQ(0x1F, attr(3, 11));
    // The 13 characters of the prompt start at column 3 and end at column 15, so the key begins at
    // 16. The page counts columns from 0, hence the + 1.
    EXPECT_EQ(16, platform::machine().page.cursorColumn + 1) << "the key is edited after the prompt";
  });
  // Typed in lower case to show that the find ignores case: the record holds "D COURSE".
  m.keys("d course");
  m.key(kEnter);
  m.pause([this] { expectShown(4); });
  // The key is offered again at the next find.
  m.key('F');
  m.pause([this] { EXPECT_EQ("d course", at(16, 11, 8)); });
  // Esc ends the editing and the find still runs with the offered key, so it lands on record 4
  // again without a message.
  m.key(kEsc);  // Esc does not cancel the find
  m.pause([this] {
    expectShown(4);
    EXPECT_TRUE(messages.empty());
  });
  leave();
  EXPECT_TRUE(browse());
}

// A failed search has moved through the file, so the browser must return to record 2 before the
// change. Otherwise the edited record would be written over another one.
TEST_F(BrowserTest, FailedFindThenChangeWritesTheRecordShownBefore) {
  withCourses(5);
  m.key('+');
  m.key('F');
  m.keys("nowhere");
  m.key(kEnter);
  m.pause([this] {
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Record not found...", messages[0].substr(0, 19));
    expectShown(2);
  });
  m.key('C');
  m.pause([this] { EXPECT_EQ("Change? (Y/N) ", at(21, 11, 14)); });
  // The x is no answer to the question; the y after it starts the edit.
  m.keys("xy");
  m.keys("NEW NAME");
  m.key(kEsc);
  leave();
  EXPECT_TRUE(browse());
  const std::string bytes = fileBytes("OVERVIEW.DAT");
  ASSERT_EQ(5u * 393, bytes.size());
  OverviewRecord expected = course("B COURSE", 72);
  // "NEW NAME" and "B COURSE" both have 8 characters, so no remains of the old name lie beyond the
  // new length and the whole record can be compared byte for byte.
  expected.courseName.set("NEW NAME");
  EXPECT_EQ(bytesOf(expected), bytes.substr(393, 393));
  EXPECT_EQ(bytesOf(course("A COURSE", 71)), bytes.substr(0, 393));
  EXPECT_EQ(bytesOf(course("E COURSE", 75)), bytes.substr(4 * 393, 393));
}

TEST_F(BrowserTest, FailedFindThenForwardGoesOnFromTheRecordShown) {
  withCourses(5);
  // The two '+' reach record 3, so the '+' after the failed find must show record 4, wherever the
  // search stopped.
  m.keys("++F");
  m.keys("nowhere");
  m.key(kEnter);
  m.key('+');
  m.pause([this] { expectShown(4); });
  leave();
  EXPECT_TRUE(browse());
}

TEST_F(BrowserTest, ChangeAnsweredNoChangesNothing) {
  withCourses(2);
  const std::string before = fileBytes("OVERVIEW.DAT");
  m.key('c');
  m.keys("n");
  m.pause([] { EXPECT_EQ(3, windowStack().windowDepth); });
  leave();
  EXPECT_TRUE(browse());
  EXPECT_EQ(before, fileBytes("OVERVIEW.DAT"));
}

TEST_F(BrowserTest, DeleteRecordThreeOfFive) {
  withCourses(5);
  const std::string before = fileBytes("OVERVIEW.DAT");
  m.keys("++d");
  m.pause([this] { EXPECT_EQ("Are you sure you want to delete this record? (Y/N) ", at(11, 11, 51)); });
  m.key('x');
  m.pause([this, before] {
    EXPECT_EQ(1, m.bells()) << "a wrong answer rings";
    EXPECT_NE("Are you sure", at(11, 11, 12)) << "with the window already closed";
    EXPECT_EQ(before, fileBytes("OVERVIEW.DAT"));
  });
  // The question still waits after the wrong answer, although its window is gone, and this y
  // deletes the record.
  m.key('y');
  m.pause([this] {
    EXPECT_EQ(3, recordNumberShown());
    EXPECT_EQ(std::string(50, ' '), at(12, 5, 50)) << "the form shows empty areas";
    EXPECT_EQ(31, attr(12, 5));
    EXPECT_EQ(std::string(10, ' '), at(21, 11, 10));
    EXPECT_EQ(std::string(5, ' '), at(72, 5, 5));
  });
  leave();
  EXPECT_TRUE(browse());
  const std::string bytes = fileBytes("OVERVIEW.DAT");
  ASSERT_EQ(5u * 393, bytes.size());
  // Record 3 fills bytes 786 to 1178 of the file. What lies before and after it must be unchanged:
  // deleting blanks a record in place and moves no other.
  EXPECT_EQ(before.substr(0, 2 * 393), bytes.substr(0, 2 * 393));
  EXPECT_EQ(before.substr(3 * 393), bytes.substr(3 * 393));
  const OverviewRecord deleted = recordFrom<OverviewRecord>(bytes, 3);
  for (const CountedString<65>& line : deleted.comments) EXPECT_EQ(" ", line.str());
  EXPECT_EQ(" ", deleted.courseName.str());
  EXPECT_EQ(" ", deleted.proShop.str());
  EXPECT_EQ(" ", deleted.clubHouse.str());
  EXPECT_EQ(std::string(52, '\0'), bytes.substr(2 * 393 + 77, 52)) << "rates, par and yardage zero";
  // Beyond each length the bytes keep their remains.
  EXPECT_EQ("COURSE", std::string(deleted.courseName.chars + 2, 6));
  // The deletion test looks at the module's current record, so the bytes read back from the file
  // are put there by hand.
  databaseState().profile = &overviewProfile();
  std::memcpy(databaseState().currentRecord, &deleted, sizeof deleted);
  EXPECT_TRUE(currentRecordDeleted());
}

TEST_F(BrowserTest, DeleteAnsweredNoKeepsTheRecord) {
  withCourses(2);
  const std::string before = fileBytes("OVERVIEW.DAT");
  m.keys("Dn");
  m.pause([this] { expectShown(1); });
  leave();
  EXPECT_TRUE(browse());
  EXPECT_EQ(before, fileBytes("OVERVIEW.DAT"));
  EXPECT_EQ(0, m.bells());
}

TEST_F(BrowserTest, QuitOnlyOnY) {
  withCourses(2);
  // A second Esc counts as a no here, just as n and x do: the browser stays open on the same
  // record.
  for (int answer : {int{'n'}, kEsc, int{'x'}}) {
    m.key(kEsc);
    m.pause([this] { EXPECT_EQ(" Quit? (Y/N) ", at(21, 11, 13)); });
    m.key(answer);
    m.pause([this] {
      EXPECT_EQ(3, windowStack().windowDepth);
      expectShown(1);
    });
  }
  m.key(kEsc);
  m.key('y');
  EXPECT_TRUE(browse());
}

TEST_F(BrowserTest, EscWithMoreKeysWaitingIsIgnored) {
  withCourses(2);
  // Sent from inside a pause so that both keys are waiting at once when the browser reads the Esc.
  m.pause([this] { m.typeAhead("\x1b+"); });
  // With two records this '+' cannot go past record 2, so the number checked below holds after
  // either key.
  m.key('+');  // keeps the script going after the typed-ahead keys
  m.pause([this] {
    EXPECT_EQ(3, windowStack().windowDepth) << "no question";
    EXPECT_EQ(2, recordNumberShown());
  });
  leave();
  EXPECT_TRUE(browse());
}

// A click on a command of the prompt line, anywhere from its "<" to its
// ">", types its key; the command is found on the line as drawn.
TEST_F(BrowserTest, AClickOnACommandTypesIt) {
  struct Case {
    const char* command;
    int cell;            // within the command, from its "<"
    const char* before;  // keys typed first
    int shown;           // the record shown after the click and what follows it
    const char* window;  // the question the click opens, if any, at (column, 11)
    int column;
    const char* answer;  // keys typed after it
  } cases[] = {
      {"<B>", 1, "++", 1, nullptr, 0, ""},
      {"<E>", 1, "", 5, nullptr, 0, ""},
      {"<+>", 1, "", 2, nullptr, 0, ""},
      {"<->", 1, "++", 2, nullptr, 0, ""},
      {"<F>", 1, "", 4, "Course Name: ", 3, "d course\r"},
      {"<C>", 1, "+", 2, "Change? (Y/N) ", 21, "n"},
      {"<D>", 1, "", 1, "Are you sure you want to delete this record? (Y/N) ", 11, "n"},
      {"<ESC>", 2, "", 1, " Quit? (Y/N) ", 21, "n"},
      {"<ESC>", 0, "", 1, " Quit? (Y/N) ", 21, "n"},
      {"<ESC>", 4, "", 1, " Quit? (Y/N) ", 21, "n"},
      {"<+>", 0, "", 2, nullptr, 0, ""},
      {"<+>", 2, "", 2, nullptr, 0, ""},
  };
  // A first run only captures the prompt line as drawn; the second run takes its click positions
  // from it.
  withCourses(5);
  std::string line;
  m.pause([&] { line = m.row(25); });
  leave();
  ASSERT_TRUE(browse());

  withCourses(5);
  for (const Case& c : cases) {
    // Back to record 1, so that no case depends on where the one before it ended.
    m.keys("b");
    m.keys(c.before);
    const size_t at = line.find(c.command);
    ASSERT_NE(std::string::npos, at) << c.command;
    // The index in the line counts from 0 and click columns from 1. "<B>" stands at index 1, so
    // its cell 1, the letter, is clicked at column 3.
    m.click(static_cast<int>(at) + 1 + c.cell, 25);
    if (c.window) {
      m.pause([this, c] {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(c.window, this->at(c.column, 11, static_cast<int>(std::strlen(c.window))));
      });
    }
    m.keys(c.answer);
    m.pause([this, c] {
      SCOPED_TRACE(c.command);
      EXPECT_EQ(c.shown, recordNumberShown());
      EXPECT_EQ(3, windowStack().windowDepth);
    });
  }
  leave();
  EXPECT_TRUE(browse());
  // Every key was used, so no click opened or skipped a question and left an answer over.
  EXPECT_EQ(0u, m.scriptLeft());
  EXPECT_EQ(0, m.bells());
}

// A click anywhere else does nothing: the blanks and names of the prompt
// line, the form, the wheel.
TEST_F(BrowserTest, AClickOffTheCommandsDoesNothing) {
  withCourses(5);
  const std::string line = "<B>egin  <E>nd  <D>el  <F>ind  <+>Forward  <->Back <C>hange  <ESC>When Finished";
  bool inCommand = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '<') inCommand = true;
    // The line starts at column 2, so index i is column i + 2. The flag is cleared only after this
    // test, which keeps the ">" itself from being clicked.
    if (!inCommand) m.click(static_cast<int>(i) + 2, 25);
    if (line[i] == '>') inCommand = false;
  }
  m.click(1, 25);
  m.click(80, 25);
  m.click(4, 24);
  m.click(12, 5);
  m.mouse({platform::MouseEvent::Kind::WheelDown, 33, 24});
  m.mouse({platform::MouseEvent::Kind::WheelUp, 3, 24});
  m.pause([this] {
    expectShown(1);
    EXPECT_EQ(3, windowStack().windowDepth);
  });
  leave();
  EXPECT_TRUE(browse());
  EXPECT_EQ(0, m.bells());
  EXPECT_TRUE(messages.empty());
}

TEST_F(BrowserTest, HelpOpensAtLine29ByF1OrSemicolon) {
  std::string help;
  for (int i = 1; i <= 40; ++i) {
    std::string text = "Help line " + std::to_string(i);
    std::string record(66, '\0');
    // Each help line is a 66-byte record: a length byte, then up to 65 characters, with zeros
    // filling the rest.
    record[0] = static_cast<char>(text.size());
    record.replace(1, text.size(), text);
    help += record;
  }
  writeBytes("PARVELLO.HLP", help);
  withCourses(2);
  for (bool semicolon : {false, true}) {
    if (semicolon) m.key(';');
    else m.extended(59);
    m.pause([this] { EXPECT_EQ("Help line 29", at(8, 7, 12)); });
    m.key(' ');  // the last page: any key leaves
    m.pause([this] {
      EXPECT_EQ(3, windowStack().windowDepth);
      expectShown(1);
    });
  }
  leave();
  EXPECT_TRUE(browse());
}

}  // namespace
