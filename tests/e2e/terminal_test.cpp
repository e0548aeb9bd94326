// The real terminal under the program: colours on other terminals, the
// cursor, signals, a window of the wrong size, how keys arrive.
#include <signal.h>

#include <chrono>
#include <string>

#include "e2e/parvella_fixture.h"

namespace e2e {
namespace {

class TerminalTest : public ParvellaTest {};

bool menuGone(const Terminal& t) { return !t.hasText(34, 3, "Main Menu"); }

class EndSignals : public TerminalTest, public testing::WithParamInterface<int> {};

TEST_P(EndSignals, PutTheTerminalBack) {
  int sig = GetParam();
  startAtMainMenu();
  ASSERT_TRUE(term.alternateScreen());
  kill(term.pid(), sig);
  std::optional<int> status = term.waitExit(5000);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 128 + sig);
  EXPECT_FALSE(term.alternateScreen());
  EXPECT_TRUE(term.cursorVisible());
  EXPECT_EQ(term.cursorShape(), Terminal::CursorShape::Block);
  EXPECT_TRUE(menuGone(term)) << term.dump();
}

// Every signal whose default action ends the process.
INSTANTIATE_TEST_SUITE_P(Terminal, EndSignals,
                         testing::Values(SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGUSR1, SIGUSR2,
                                         SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGIO, SIGPWR,
                                         SIGSTKFLT, SIGRTMIN, SIGRTMAX),
                         [](const testing::TestParamInfo<int>& p) {
                           const char* name = sigabbrev_np(p.param);
                           return name ? std::string(name) : "RT" + std::to_string(p.param);
                         });

class IgnoredSignals : public TerminalTest, public testing::WithParamInterface<int> {};

TEST_P(IgnoredSignals, EndNothing) {
  startAtMainMenu();
  kill(term.pid(), GetParam());
  term.pump(300);
  ASSERT_TRUE(term.running());
  EXPECT_TRUE(term.alternateScreen());
  term.down();
  EXPECT_TRUE(term.waitForText(26, 13, "\u25BA GOLF COURSE DIRECTORY", 3000)) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminal, IgnoredSignals, testing::Values(SIGPIPE, SIGXFSZ),
                         [](const testing::TestParamInfo<int>& p) { return std::string(sigabbrev_np(p.param)); });

// A record added when the file may grow no further: the failed write is
// reported (101) and the module starts again; the program goes on.
TEST_F(TerminalTest, FileSizeLimitIsAFailedWrite) {
  // Ten records, and room for the first 23 bytes of one more.
  dir.write("OVERVIEW.DAT", std::string(10 * 393, ' '));
  term.fileSizeLimit = 10 * 393 + 23;
  startAtMainMenu();
  term.enter();
  ASSERT_TRUE(term.waitForText(7, 7, "Number of records =   10")) << term.dump();
  term.functionKey(9);
  ASSERT_TRUE(term.waitForText(11, 25, "Press <ESC> When Finished")) << term.dump();
  term.type("ASPEN GLEN");
  term.enter();
  term.esc();
  ASSERT_TRUE(term.waitForText(11, 12, " Code    = 101")) << term.dump();
  EXPECT_TRUE(term.hasText(11, 11, " Disk write error."));
  ASSERT_TRUE(term.running());
  term.enter();
  EXPECT_TRUE(term.waitForText(7, 5, "Course Overview and Costs")) << term.dump();
  EXPECT_TRUE(term.running());
}

TEST_F(TerminalTest, AStackThatRunsOutStillGivesTheTerminalBack) {
  ASSERT_TRUE(term.start(STACK_OVERFLOW_HELPER, dir.path()));
  std::optional<int> status = term.waitExit(10000);
  ASSERT_TRUE(status.has_value()) << term.dump();
  EXPECT_EQ(*status, 128 + SIGSEGV);
  EXPECT_FALSE(term.alternateScreen());
  EXPECT_TRUE(term.cursorVisible());
  EXPECT_EQ(term.cursorShape(), Terminal::CursorShape::Block);
}

TEST_F(TerminalTest, AChildProcessGetsTheTerminalAndGivesItBack) {
  ASSERT_TRUE(term.start(CHILD_PROCESS_HELPER, dir.path()));
  ASSERT_TRUE(term.waitFor([&] { return term.dump().find("CHILD RUNNING") != std::string::npos; })) << term.dump();
  EXPECT_FALSE(term.alternateScreen()) << "the child runs on the normal screen";
  EXPECT_TRUE(term.cursorVisible());
  term.type("ok\r");  // a line, as the child's terminal reads lines
  ASSERT_TRUE(term.waitForText(1, 2, "status 5 error 0")) << term.dump();
  EXPECT_TRUE(term.alternateScreen());
  EXPECT_TRUE(term.hasText(1, 1, "PARENT PAGE")) << "the page is shown again";
  term.type("x");
  std::optional<int> status = term.waitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

TEST_F(TerminalTest, BreakSignalsAndCtrlCDoNothing) {
  startAtMainMenu();
  term.send("\x03");
  kill(term.pid(), SIGINT);
  kill(term.pid(), SIGQUIT);
  term.pump(300);
  ASSERT_TRUE(term.running());
  EXPECT_TRUE(mainMenuShown(term)) << term.dump();
  term.esc();
  ASSERT_TRUE(term.waitForText(16, 9, " Are you sure you want to exit? (Y/N) "));
  term.type("y");
  std::optional<int> status = term.waitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

TEST_F(TerminalTest, WrongAnswerRingsTheBell) {
  startAtMainMenu();
  term.esc();
  ASSERT_TRUE(term.waitForText(16, 9, " Are you sure you want to exit? (Y/N) "));
  int before = term.bells();
  term.type("x");
  EXPECT_TRUE(term.waitFor([&] { return term.bells() == before + 1; }, 3000));
  term.type("n");
  EXPECT_TRUE(term.waitFor([&] { return !term.hasText(16, 9, " Are you sure"); }, 3000));
}

TEST_F(TerminalTest, CursorIsAnUnderlineAtTheMenu) {
  startAtMainMenu();
  EXPECT_TRUE(term.cursorVisible());
  EXPECT_EQ(term.cursorShape(), Terminal::CursorShape::Underline);
}

TEST_F(TerminalTest, SequenceSplitAcrossWritesIsStillOneKey) {
  startAtMainMenu();
  term.send("\x1b[");
  term.pump(10);
  term.send("B");
  EXPECT_TRUE(term.waitForText(26, 13, "\u25BA GOLF COURSE DIRECTORY", 3000)) << term.dump();
  term.pump(200);
  EXPECT_FALSE(term.hasText(16, 9, " Are you sure")) << term.dump();
}

TEST_F(TerminalTest, SmallWindowShowsANoticeUntilEnlarged) {
  Terminal small(60, 20);
  ASSERT_TRUE(small.start(testedProgram("parvella"), dir.path()));
  ASSERT_TRUE(passTitleScreen(small, [&] {
    for (int row = 1; row <= 20; ++row)
      if (small.row(row).find("Please enlarge the terminal to 80 x 25") != std::string::npos) return true;
    return false;
  })) << small.dump();
  small.resize(80, 25);
  ASSERT_TRUE(reachMainMenu(small)) << small.dump();
  EXPECT_TRUE(small.hasText(14, 22, "  F1: Help  F3:Colors   F4: Clock On/Off  ESC-Exit"));
  // Larger than the page: the page stays at the top left.
  small.resize(100, 30);
  small.pump(300);
  EXPECT_TRUE(mainMenuShown(small)) << small.dump();
  EXPECT_EQ(small.text(81, 3, 20), std::string(20, ' '));
}

// The words on the screen, in order, blanks between them.
std::string wordsShown(Terminal& t, int rows) {
  std::string words;
  for (int row = 1; row <= rows; ++row) {
    std::string r = t.row(row);
    size_t first = r.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    r = r.substr(first, r.find_last_not_of(' ') - first + 1);
    words += (words.empty() ? "" : " ") + r;
  }
  return words;
}

// Until the notice shows, a blank typed now and then passes the title
// screen, whatever it looks like at that size.
bool noticeShown(Terminal& t, int rows) {
  auto lastKey = std::chrono::steady_clock::now();
  return t.waitFor(
      [&] {
        if (wordsShown(t, rows) == "Please enlarge the terminal to 80 x 25") return true;
        if (std::chrono::steady_clock::now() - lastKey > std::chrono::milliseconds(700)) {
          t.send(" ");
          lastKey = std::chrono::steady_clock::now();
        }
        return false;
      },
      8000);
}

TEST_F(TerminalTest, NoticeWrapsToAnySize) {
  const struct {
    int columns, rows;
  } sizes[] = {{79, 25}, {38, 10}, {20, 6}, {10, 8}};
  for (const auto& size : sizes) {
    Terminal small(size.columns, size.rows);
    ASSERT_TRUE(small.start(testedProgram("parvella"), dir.path()));
    EXPECT_TRUE(noticeShown(small, size.rows)) << size.columns << " x " << size.rows << ":\n" << small.dump();
  }
}

// Keys typed while only the notice shows do nothing; enlarged, the screen
// is as it was.
TEST_F(TerminalTest, KeysBehindTheNoticeAreDropped) {
  Terminal small(60, 20);
  ASSERT_TRUE(small.start(testedProgram("parvella"), dir.path()));
  ASSERT_TRUE(passTitleScreen(small, [&] { return wordsShown(small, 20) == "Please enlarge the terminal to 80 x 25"; }))
      << small.dump();
  small.send("\x1b[B");
  small.pump(100);
  small.send("\r");
  small.pump(100);
  small.send("\x1b");
  small.pump(100);
  small.send("y");
  small.pump(300);
  ASSERT_TRUE(small.running());
  small.resize(80, 25);
  ASSERT_TRUE(reachMainMenu(small)) << small.dump();
  EXPECT_TRUE(small.hasText(26, 12, "\u25BA COURSE OVERVIEWS AND COSTS")) << small.dump();
  EXPECT_FALSE(small.hasText(16, 9, " Are you sure")) << small.dump();
  EXPECT_TRUE(small.running());
}

// A paste into a field is one insertion as far as the field has room, the
// rest dropped with one tone, and the program is ready for the next key at
// once; a paste outside a field does nothing.
TEST_F(TerminalTest, PasteGoesIntoTheFieldAsOneText) {
  startAtMainMenu();
  term.send("\x1b[200~ignored at the menu\x1b[201~");
  term.enter();
  ASSERT_TRUE(term.waitForText(7, 5, "Course Overview and Costs")) << term.dump();
  term.functionKey(9);
  ASSERT_TRUE(term.waitForText(11, 25, "Press <ESC> When Finished")) << term.dump();
  term.waitQuiet(100);
  const int flashesBefore = term.reverseVideoSwitches();
  std::string text;
  while (text.size() < 300) text += "Cedar Ridge Golf Club ";
  term.send("\x1b[200~" + text + "\r\n\x1b[201~");
  const std::string shown = text.substr(0, 50);
  ASSERT_TRUE(term.waitForText(12, 5, shown, 3000)) << term.dump();
  term.esc();
  ASSERT_TRUE(term.waitForText(21, 14, "Add another record? (Y/N) ", 3000)) << term.dump();
  EXPECT_LE(term.reverseVideoSwitches() - flashesBefore, 2);  // one flash: on, then off
  term.type("n");
  ASSERT_TRUE(term.waitForText(7, 7, "Number of records =    1")) << term.dump();
  const std::string file = dir.read("OVERVIEW.DAT");
  ASSERT_EQ(file.size(), 393u);
  EXPECT_EQ(file.substr(0, 51), std::string(1, '\x32') + shown);
}

// In the directory's add form, at its 25-character city field.
void reachTheCityField(Terminal& term) {
  term.down();
  ASSERT_TRUE(term.waitForText(26, 13, "\u25BA GOLF COURSE DIRECTORY", 3000)) << term.dump();
  term.enter();
  ASSERT_TRUE(term.waitForText(7, 5, "Golf Course Directory")) << term.dump();
  term.functionKey(9);
  ASSERT_TRUE(term.waitForText(73, 3, "    1")) << term.dump();
  term.enter();
  term.enter();
  ASSERT_TRUE(term.waitFor([&] { return term.cursor() == std::make_pair(12, 7); }, 3000)) << term.dump();
  ASSERT_TRUE(term.waitQuiet(100, 2000));
}

// 300 characters arriving at once, as from xdotool type or a paste the
// terminal does not mark: the first 15 keys are kept, as the keyboard's
// buffer held them, the rest dropped with one bell, and Esc right after is
// acted on at once (each character past the field's end used to give its
// tone, for minutes).
TEST_F(TerminalTest, ABurstOfTypedBytesKeepsFifteenKeys) {
  startAtMainMenu();
  reachTheCityField(term);
  const int bellsBefore = term.bells(), flashesBefore = term.reverseVideoSwitches();
  std::string text;
  for (int i = 0; text.size() < 300; ++i) text += static_cast<char>('a' + i % 26);
  text.resize(300);
  term.sendAtOnce(text);
  const std::string kept = text.substr(0, 15);
  ASSERT_TRUE(term.waitForText(12, 7, kept + std::string(10, ' '), 3000)) << term.dump();
  ASSERT_TRUE(term.waitQuiet(200, 3000));
  term.esc();
  ASSERT_TRUE(term.waitForText(21, 14, "Add another record? (Y/N) ", 2000)) << term.dump();
  EXPECT_EQ(bellsBefore + 1, term.bells()) << "one bell for the dropped run";
  EXPECT_EQ(flashesBefore, term.reverseVideoSwitches()) << "no tone: the field had room";
  term.type("n");
  ASSERT_TRUE(term.waitForText(7, 8, "Database size =      249 bytes")) << term.dump();
  const std::string file = dir.read("COURSE.DAT");
  ASSERT_EQ(249u, file.size());
  EXPECT_EQ(std::string(1, '\x0F') + kept, file.substr(82, 16));
}

// Typed one key after another, each read before the next comes, nothing is
// lost, however many keys there are.
TEST_F(TerminalTest, KeysTypedOneByOneAreAllKept) {
  startAtMainMenu();
  reachTheCityField(term);
  const std::string city = "Llanfairpwllgwyngyll West";  // 25 characters
  term.type(city);
  ASSERT_TRUE(term.waitForText(12, 7, city, 3000)) << term.dump();
  EXPECT_EQ(0, term.reverseVideoSwitches());
}

TEST_F(TerminalTest, EightColourTerminalShowsBrightColoursAsBold) {
  startAtMainMenu("xterm");
  Cell title = term.cell(34, 3);
  EXPECT_EQ(title.fg, 10);
  EXPECT_EQ(title.bg, 1);
  Cell pattern = term.cell(11, 8);
  EXPECT_EQ(pattern.fg, 11);
  EXPECT_EQ(pattern.bg, 0);
  Cell key = term.cell(16, 22);  // the F of F1
  EXPECT_EQ(key.fg, 11);
  EXPECT_EQ(key.bg, 4);
}

// How a cell looks on a terminal without colours.
std::string rendition(const Cell& c) {
  return std::string(c.reverse ? "reverse " : "") + (c.underline ? "underline " : "") + (c.bold ? "bold" : "");
}

TEST_F(TerminalTest, MonochromeTerminalUsesReverseUnderlineAndBold) {
  startAtMainMenu("vt100");
  Cell title = term.cell(34, 3);  // light green on blue
  EXPECT_TRUE(title.underline);
  EXPECT_TRUE(title.bold);
  Cell pattern = term.cell(11, 8);  // light cyan on black
  EXPECT_FALSE(pattern.reverse);
  EXPECT_FALSE(pattern.underline);
  EXPECT_TRUE(pattern.bold);
}

// The highlight bar, the entries beside it, the message windows and the
// input areas stay apart from each other and from plain text.
TEST_F(TerminalTest, MonochromeTerminalKeepsTheBarAndTheAreasDistinct) {
  startAtMainMenu("vt100");
  const Cell bar = term.cell(30, 12), entry = term.cell(30, 13);
  EXPECT_TRUE(bar.reverse && bar.bold) << rendition(bar);
  EXPECT_NE(rendition(bar), rendition(entry));
  term.down();
  ASSERT_TRUE(term.waitFor([&] { return term.cell(30, 13).reverse; }, 3000)) << term.dump();
  EXPECT_NE(rendition(term.cell(30, 13)), rendition(term.cell(30, 12)));
  EXPECT_NE(rendition(term.cell(30, 13)), rendition(term.cell(30, 14)));
  // The question window over plain text.
  term.esc();
  ASSERT_TRUE(term.waitForText(16, 9, " Are you sure you want to exit? (Y/N) ")) << term.dump();
  EXPECT_NE(rendition(term.cell(20, 9)), rendition(term.cell(11, 8)));
  EXPECT_NE(rendition(term.cell(20, 9)), "");
  term.type("n");
  ASSERT_TRUE(term.waitFor([&] { return !term.hasText(16, 9, " Are you sure"); }, 3000)) << term.dump();

  term.up();
  term.enter();
  ASSERT_TRUE(term.waitForText(7, 5, "Course Overview and Costs")) << term.dump();
  term.functionKey(9);
  ASSERT_TRUE(term.waitForText(11, 25, "Press <ESC> When Finished")) << term.dump();
  term.waitQuiet(100);
  // The course name's input area beside its label, and the form's blank.
  const Cell area = term.cell(20, 5), label = term.cell(4, 5), blank = term.cell(2, 10);
  EXPECT_NE(rendition(area), rendition(blank)) << term.dump();
  EXPECT_NE(rendition(area), "bold");
  EXPECT_NE(rendition(area), rendition(label));
}

TEST_F(TerminalTest, WithoutAUtf8LocaleThePageIsPlainAscii) {
  ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path(), "xterm-256color", {"LC_ALL=C"}));
  ASSERT_TRUE(passTitleScreen(term, [&] { return term.hasText(34, 3, "Main Menu") && term.hasText(69, 24, ":"); }))
      << term.dump();
  term.waitQuiet(100);
  EXPECT_TRUE(term.hasText(11, 8, ":::"));
  EXPECT_TRUE(term.hasText(25, 10, "+==="));
  EXPECT_TRUE(term.hasText(25, 12, "|> COURSE OVERVIEWS AND COSTS |"));
  EXPECT_EQ(term.cell(11, 8).fg, 11);
}

TEST_F(TerminalTest, TerminalThatCannotPlaceTheCursorIsRefused) {
  ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path(), "dumb"));
  std::optional<int> status = term.waitExit(5000);
  ASSERT_TRUE(status.has_value()) << term.dump();
  EXPECT_NE(*status, 0);
  bool refused = false;
  for (int row = 1; row <= Terminal::kRows; ++row)
    if (term.row(row).find("parvella needs a terminal that can place the cursor") != std::string::npos) refused = true;
  EXPECT_TRUE(refused) << term.dump();
}

TEST_F(TerminalTest, UnknownTerminalStillRuns) {
  ASSERT_TRUE(term.start(testedProgram("parvella"), dir.path(), "no-such-terminal"));
  EXPECT_TRUE(passTitleScreen(term, [&] {
    for (int row = 1; row <= Terminal::kRows; ++row)
      if (term.row(row).find("Main Menu") != std::string::npos ||
          term.row(row).find("determine what kind of monitor") != std::string::npos)
        return true;
    return false;
  })) << term.dump();
  EXPECT_TRUE(term.running());
}

}  // namespace
}  // namespace e2e
