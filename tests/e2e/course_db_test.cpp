// Both course-database modules of the installed parvella, entered from the
// main menu: records added, browsed, found and deleted, the files checked
// byte for byte, and back to the main menu.
#include <cmath>
#include <cstdint>
#include <string>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

// Record bytes as the files hold them.
struct Bytes {
  std::string b;
  explicit Bytes(size_t size) : b(size, '\0') {}
  // A counted text: the length byte, then the characters; whatever follows keeps its zeros.
  void text(size_t offset, const std::string& s) {
    b[offset] = static_cast<char>(s.size());
    b.replace(offset + 1, s.size(), s);
  }
  // Low byte first: 2700 is 0x0A8C, stored as 8C 0A.
  void word(size_t offset, int v) {
    b[offset] = static_cast<char>(v & 0xFF);
    b[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  // A 6-byte real: exponent with bias 129, then the 39-bit fraction, least
  // significant byte first (exact for the short values used here).
  void real(size_t offset, double v) {
    // Zero has no m in [0.5, 1); its form is six zero bytes, which a new record already holds.
    if (v == 0) return;
    int k = 0;
    double m = std::frexp(v, &k);  // v = m * 2^k, m in [0.5, 1)
    auto f = static_cast<uint64_t>(std::ldexp(m * 2 - 1, 39));
    // 12.5 is 0.78125 * 2^4, so the exponent byte is 132 (0x84) and the fraction 0.5625, whose top
    // byte at offset + 5 is 0x48. The top bit of that byte is the sign and stays 0, so this serves
    // positive values only.
    b[offset] = static_cast<char>(k + 128);
    for (int i = 1; i <= 5; ++i) b[offset + i] = static_cast<char>((f >> (8 * (i - 1))) & 0xFF);
  }
};

class CourseDbTest : public ParvellaTest {
 protected:
  void SetUp() override {
    ParvellaTest::SetUp();
    startAtMainMenu();
  }
  // Until the text shows and the program has finished writing.
  bool waitText(int column, int row, const std::string& text, int timeoutMs = 5000) {
    return term.waitForText(column, row, text, timeoutMs) && term.waitQuiet(60, 2000);
  }
  // Esc alone, then the answer once the question shows.
  void escAndAnswer(int column, int row, const std::string& question, const std::string& answer) {
    // The ASSERT ends only this helper, not the test that called it: after a failure the answer is
    // not typed, but the test goes on.
    term.esc();
    ASSERT_TRUE(waitText(column, row, question)) << term.dump();
    term.type(answer);
  }
  void leaveModule() {
    escAndAnswer(16, 9, " Are you sure you want to exit? (Y/N) ", "y");
    ASSERT_TRUE(term.waitFor([&] { return mainMenuShown(term); }, 5000)) << term.dump();
    ASSERT_TRUE(term.waitQuiet(100, 2000));
  }
  // The entries start on row 12, so entry n has its marker on row 11 + n.
  bool entryHighlighted(int n) const { return term.hasText(26, 11 + n, "\u25BA"); }
};

TEST_F(CourseDbTest, OverviewAddBrowseFindDelete) {
  term.enter();
  ASSERT_TRUE(waitText(7, 5, "Course Overview and Costs")) << term.dump();
  ASSERT_TRUE(waitText(7, 7, "Number of records =    0")) << term.dump();
  // Opening the module already creates the database, empty until a record is saved.
  EXPECT_TRUE(dir.exists("OVERVIEW.DAT"));
  EXPECT_EQ("", dir.read("OVERVIEW.DAT"));
  EXPECT_TRUE(term.hasText(17, 17, "  F5: Sort"));
  EXPECT_TRUE(term.hasText(17, 19, "  F7: Backup Data"));
  EXPECT_TRUE(shows(42, 15, "\u25BA VIEW & EDIT RECORD", 15, 4));

  struct Course {
    const char *name, *pro, *rate9, *rate18;
    double value9, value18;
  } courses[] = {{"ASPEN GLEN", "Tee times", "12.50", "1234.5", 12.5, 1234.5},
                 {"Cedar Ridge Golf Club", "Open 7-7", "9", "17.25", 9, 17.25},
                 {"PINE VALLEY", "", "0.5", "100", 0.5, 100}};
  term.functionKey(9);
  for (int i = 0; i < 3; ++i) {
    const Course& c = courses[i];
    ASSERT_TRUE(waitText(11, 25, "Press <ESC> When Finished")) << term.dump();
    ASSERT_TRUE(waitText(73, 3, std::string("    ") + char('1' + i))) << term.dump();
    term.type(c.name);
    term.enter();
    term.type(c.pro);
    term.enter();
    // This Enter passes over the text at offset 64, which stays empty in the expected record.
    term.enter();
    term.type(c.rate9);
    term.enter();
    term.type(c.rate18);
    term.enter();
    ASSERT_TRUE(waitText(41, 11, std::string(c.rate18) == "1234.5" ? "1234.50" : "")) << term.dump();
    escAndAnswer(21, 14, "Add another record? (Y/N) ", i < 2 ? "y" : "n");
  }
  ASSERT_TRUE(waitText(7, 7, "Number of records =    3")) << term.dump();
  EXPECT_TRUE(term.hasText(7, 8, "Database size =     1179 bytes"));

  std::string expected;
  for (const Course& c : courses) {
    Bytes r(393);
    // A counted text takes its capacity plus one byte: the name fills 0 to 50, the next two texts
    // of 12 start at 51 and 64, and the eight 6-byte reals start at 77.
    r.text(0, c.name);
    r.text(51, c.pro);
    r.real(77, c.value9);
    r.real(83, c.value18);
    expected += r.b;
  }
  EXPECT_EQ(expected, dir.read("OVERVIEW.DAT"));

  // The browser: first, forward to the end, the message at the end.
  term.functionKey(8);
  ASSERT_TRUE(waitText(12, 5, "ASPEN GLEN")) << term.dump();
  EXPECT_TRUE(shows(21, 11, "12.50", 15, 1));
  EXPECT_TRUE(term.hasText(41, 11, "1234.50"));
  EXPECT_TRUE(term.hasText(2, 25, "<B>egin  <E>nd  <D>el  <F>ind  <+>Forward  <->Back <C>hange  <ESC>When Finished"));
  term.type("+");
  ASSERT_TRUE(waitText(12, 5, "Cedar Ridge Golf Club")) << term.dump();
  term.type("e");
  ASSERT_TRUE(waitText(12, 5, "PINE VALLEY")) << term.dump();
  term.type("+");
  ASSERT_TRUE(waitText(21, 11, " End of file reached.")) << term.dump();
  // The message leaves by itself; the next key waits for that, so the form is whole again before
  // it is read.
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(21, 11, " End of file"); }, 3000)) << term.dump();
  term.type("b");
  ASSERT_TRUE(waitText(12, 5, "ASPEN GLEN")) << term.dump();

  // Found by a lower-case part of its name, then deleted.
  term.type("f");
  ASSERT_TRUE(waitText(3, 11, "Course Name: ")) << term.dump();
  term.type("cedar ridge");
  term.enter();
  ASSERT_TRUE(waitText(12, 5, "Cedar Ridge Golf Club")) << term.dump();
  EXPECT_TRUE(term.hasText(73, 3, "    2"));
  term.type("d");
  ASSERT_TRUE(waitText(11, 11, "Are you sure you want to delete this record? (Y/N) ")) << term.dump();
  term.type("y");
  ASSERT_TRUE(waitText(12, 5, std::string(50, ' '))) << term.dump();
  escAndAnswer(21, 11, " Quit? (Y/N) ", "y");
  // Still 3: deletion blanks the record where it lies and the file keeps its length.
  ASSERT_TRUE(waitText(7, 7, "Number of records =    3")) << term.dump();
  leaveModule();
  EXPECT_TRUE(entryHighlighted(1)) << term.dump();

  Bytes deleted(393);
  deleted.b = expected.substr(393, 393);
  // Each text becomes a single blank by its first two bytes alone; the old characters after them
  // stay, so the name's bytes still read "edar Ridge Golf Club" from the third on.
  for (size_t offset : {0, 51, 64, 129, 195, 261, 327}) {
    deleted.b[offset] = 1;
    deleted.b[offset + 1] = ' ';
  }
  // Eight reals of 6 bytes and two words of 2 make the 52 bytes from 77 to 128.
  deleted.b.replace(77, 52, std::string(52, '\0'));
  EXPECT_EQ(expected.substr(0, 393) + deleted.b + expected.substr(786), dir.read("OVERVIEW.DAT"));
}

TEST_F(CourseDbTest, DirectoryCardSumsFollowEveryEntry) {
  term.down();
  ASSERT_TRUE(term.waitFor([&] { return entryHighlighted(2); }, 3000));
  term.enter();
  ASSERT_TRUE(waitText(7, 5, "Golf Course Directory")) << term.dump();
  term.functionKey(9);
  ASSERT_TRUE(waitText(31, 2, "Golf Course Directory")) << term.dump();
  ASSERT_TRUE(waitText(73, 3, "    1")) << term.dump();
  term.type("Lakeside Links");
  term.enter();
  term.type("1 Shore Road");
  // The first Enter ends the address, the other five pass over the texts at 82, 108, 119, 132 and
  // 145, left empty.
  for (int i = 0; i < 6; ++i) term.enter();
  for (int hole = 1; hole <= 18; ++hole) {
    term.type(hole <= 9 ? "400" : "300");
    term.enter();
    if (hole == 1) {
      // The front-nine sum must follow at once, with the par of this hole still to come.
      ASSERT_TRUE(waitText(72, 13, " 400")) << term.dump();
    }
    term.type("4");
    term.enter();
  }
  // 9 * 400 = 3600 and 9 * 300 = 2700 make 6300 yards; 18 * 4 = 72 is the par.
  ASSERT_TRUE(waitText(16, 23, "6300")) << term.dump();
  EXPECT_TRUE(term.hasText(72, 13, "3600"));
  EXPECT_TRUE(term.hasText(72, 19, "2700"));
  EXPECT_TRUE(term.hasText(30, 23, "  72"));
  // Left without Enter: Esc must keep the text of the field still being edited.
  term.type("White");
  escAndAnswer(21, 14, "Add another record? (Y/N) ", "n");
  ASSERT_TRUE(waitText(7, 8, "Database size =      249 bytes")) << term.dump();

  Bytes r(249);
  r.text(0, "Lakeside Links");
  r.text(51, "1 Shore Road");
  for (int hole = 0; hole < 18; ++hole) {
    // A hole takes four bytes, yardage then par: hole 18 (index 17) lies at 217 and 219, right
    // before the sums at 221.
    r.word(149 + 4 * hole, hole < 9 ? 400 : 300);
    r.word(151 + 4 * hole, 4);
  }
  // The back nine's sums come first, then the front nine's, then the totals.
  r.word(221, 2700);
  r.word(223, 36);
  r.word(225, 3600);
  r.word(227, 36);
  r.word(229, 6300);
  r.word(231, 72);
  r.text(233, "White");
  EXPECT_EQ(r.b, dir.read("COURSE.DAT"));

  term.functionKey(8);
  ASSERT_TRUE(waitText(12, 5, "Lakeside Links")) << term.dump();
  term.type("F");
  ASSERT_TRUE(waitText(3, 11, "Course: ")) << term.dump();
  term.type("lake");
  term.enter();
  // The form again, the find window gone.
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(3, 11, "Course:"); }) && waitText(12, 5, "Lakeside Links"))
      << term.dump();
  term.type("D");
  ASSERT_TRUE(waitText(11, 11, "Are you sure")) << term.dump();
  term.type("Y");
  ASSERT_TRUE(waitText(16, 23, std::string(7, ' '))) << term.dump();
  escAndAnswer(21, 11, " Quit? (Y/N) ", "Y");
  leaveModule();
  EXPECT_TRUE(entryHighlighted(2)) << term.dump();

  Bytes gone(249);
  gone.b = r.b;
  for (size_t offset : {0, 51, 82, 108, 119, 132, 145, 233}) {
    gone.b[offset] = 1;
    gone.b[offset + 1] = ' ';
  }
  // 18 holes and 3 sums, each a pair of words: 21 * 4 = 84 bytes, up to the last text at 233.
  gone.b.replace(149, 84, std::string(84, '\0'));
  EXPECT_EQ(gone.b, dir.read("COURSE.DAT"));
}

}  // namespace
}  // namespace e2e
