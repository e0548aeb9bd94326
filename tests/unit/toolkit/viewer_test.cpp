#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "headless_fixture.h"
#include "toolkit/clock.h"
#include "toolkit/screen.h"
#include "toolkit/viewer.h"

namespace {
// One 66-byte record: the length byte, the text, filler that must not show.
std::string record(const std::string& text, int length = -1) {
  std::string r(66, '#');
  r[0] = static_cast<char>(length < 0 ? text.size() : length);
  std::memcpy(&r[1], text.data(), text.size());
  return r;
}


// A file of n records "Line 1" .. "Line n".
void writeLines(const std::string& name, int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += record("Line " + std::to_string(i));
  writeBytes(name, bytes);
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

class ViewerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    colors.helpForeground = 15;
    colors.helpBackground = 2;
    colors.messageBackground = 1;
    ScreenContext screen;
    screen.colors = &colors;
    screen.clockOn = &clockOn;
    setActiveScreen(screen);
  }
  void TearDown() override {
    viewerState() = ViewerState{};
    unsetenv("PARVELLA_HELP_DIR");
    setActiveScreen(ScreenContext{});
    HeadlessTest::TearDown();
  }

  struct Layout {
    int column, firstRow, rows, promptColumn;
    const char* endPrompt;
  };
  static constexpr Layout kHelp{8, 7, 15, 11, "Press any key to exit help..."};
  static constexpr Layout kTips{10, 3, 20, 14, "Press any key to exit ..."};

  // The page shows lines first..last (none when last < first) and nothing
  // else, and the prompt of a full page or of the end.
  void expectPage(const Layout& l, int first, int last, bool end) const {
    for (int k = 1; k <= l.rows; ++k) {
      int line = first + k - 1;
      std::string expected = line <= last ? "Line " + std::to_string(line) : "";
      EXPECT_EQ(expected, trimmed(at(l.column, l.firstRow + k - 1, 64))) << "page row " << k;
      if (line <= last) {
        EXPECT_EQ(0x2F, attr(l.column, l.firstRow + k - 1));
      }
    }
    if (end) {
      EXPECT_EQ(l.endPrompt, at(11, 24, static_cast<int>(std::strlen(l.endPrompt))));
      EXPECT_EQ(0x24, attr(11, 24));
    } else {
      EXPECT_EQ("Press \"-\" or \"+\" or ESC to exit...", at(l.promptColumn, 24, 34));
      EXPECT_EQ(0x24, attr(l.promptColumn, 24));
    }
  }

  ColorScheme colors;
  bool clockOn = false;
};

TEST_F(ViewerTest, PagesForwardAndBack) {
  struct Step {
    int first, last;  // lines shown at this prompt
    bool end;
    int key;
  };
  struct Case {
    const char* name;
    bool tips;
    int lines, firstLine;
    std::vector<Step> steps;
  } cases[] = {
      {"exactly one page", false, 15, 1, {{1, 15, false, '+'}, {1, 0, true, 'x'}}},
      {"a page and a part", false, 20, 1, {{1, 15, false, '+'}, {16, 20, true, 'x'}}},
      {"back and forth in 40",
       false,
       40,
       1,
       {{1, 15, false, '-'},
        {1, 15, false, 'x'},  // not a paging key: the same prompt again
        {1, 15, false, '+'},
        {16, 30, false, '-'},
        {1, 15, false, '+'},
        {16, 30, false, '+'},
        {31, 40, true, '-'}}},  // the end prompt takes any key
      {"back from line 49", false, 80, 49, {{49, 63, false, '-'}, {34, 48, false, 27}}},
      {"first line past the end", false, 10, 11, {{1, 0, true, 'x'}}},
      {"tips pages of 20",
       true,
       50,
       1,
       {{1, 20, false, '+'}, {21, 40, false, '-'}, {1, 20, false, '+'}, {21, 40, false, '+'}, {41, 50, true, 'x'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.tips ? "parvella.tps" : "PARVELLM.HLP";
    writeLines(name, c.lines);
    const std::string before = m.row(10);
    const Layout& l = c.tips ? kTips : kHelp;
    for (const Step& s : c.steps) {
      m.pause([&, s] { expectPage(l, s.first, s.last, s.end); });
      m.key(s.key);
    }
    if (c.tips) showTipsFile(c.firstLine);
    else showHelpFile(name, c.firstLine);
    EXPECT_EQ(0u, m.scriptLeft());
    EXPECT_EQ(0, windowStack().windowDepth);
    EXPECT_EQ(before, m.row(10));              // the screen beneath is back
    EXPECT_EQ(1, crt::state().textAttr >> 4);  // background messageBackground
    std::remove(name.c_str());
  }
}

// The wheel pages as the keys do: down as "+", up as "-"; a click is no
// paging key, and at the end prompt no mouse event is a key.
TEST_F(ViewerTest, TheWheelPagesAsPlusAndMinus) {
  using Kind = platform::MouseEvent::Kind;
  enum Input { Down, Up, Click, Key };
  struct Step {
    int first, last;  // lines shown at this prompt
    bool end;
    Input input;
  };
  struct Case {
    const char* name;
    bool tips;
    int lines;
    std::vector<Step> steps;
  } cases[] = {
      {"help",
       false,
       40,
       {{1, 15, false, Up},
        {1, 15, false, Down},
        {16, 30, false, Click},  // the same prompt again
        {16, 30, false, Up},
        {1, 15, false, Down},
        {16, 30, false, Down},
        {31, 40, true, Down},  // the end prompt waits for a key
        {31, 40, true, Click},
        {31, 40, true, Key}}},
      {"tips", true, 50, {{1, 20, false, Down}, {21, 40, false, Up}, {1, 20, false, Down}, {21, 40, false, Key}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.tips ? "parvella.tps" : "PARVELLM.HLP";
    writeLines(name, c.lines);
    const Layout& l = c.tips ? kTips : kHelp;
    for (const Step& s : c.steps) {
      m.pause([&, s] { expectPage(l, s.first, s.last, s.end); });
      switch (s.input) {
        case Down: m.mouse({Kind::WheelDown, 30, 10}); break;
        case Up: m.mouse({Kind::WheelUp, 30, 10}); break;
        case Click: m.click(l.promptColumn + 7, 24); break;  // on the prompt's "-"
        case Key: m.key(27); break;
      }
    }
    if (c.tips) showTipsFile(1);
    else showHelpFile(name, 1);
    EXPECT_EQ(0u, m.scriptLeft());
    EXPECT_EQ(0, windowStack().windowDepth);
    std::remove(name.c_str());
  }
}

TEST_F(ViewerTest, WindowFrameAndRecordsByteForByte) {
  std::string bytes = record("first") + record("not shown", 0) + record("\xB0\xDB\x01 pc") +
                      record(std::string(65, 'x'), 200) + std::string(40, 'z');  // a part record: never read
  writeBytes("PARVELLO.HLP", bytes);
  m.pause([&] {
    EXPECT_EQ(0xD5, m.charAt(5, 6));
    EXPECT_EQ(0xBE, m.charAt(75, 25));
    EXPECT_EQ(0x2F, attr(5, 6));
    EXPECT_EQ("first", trimmed(at(8, 7, 65)));
    EXPECT_EQ("", trimmed(at(8, 8, 65)));  // length byte 0: an empty line
    EXPECT_EQ("\xB0\xDB\x01 pc", trimmed(at(8, 9, 65)));
    EXPECT_EQ(std::string(65, 'x'), at(8, 10, 65));  // a damaged length shows 65 at most
    EXPECT_EQ(' ', m.charAt(73, 10));
    EXPECT_EQ("", trimmed(at(8, 11, 65)));
    EXPECT_EQ("Press any key to exit help...", at(11, 24, 29));
    // The cursor waits after the end prompt.
    EXPECT_EQ(39, platform::machine().page.cursorColumn);
    EXPECT_EQ(23, platform::machine().page.cursorRow);
  });
  m.extended(59);  // an extended key is one key: nothing of it is left over
  showHelpFile("PARVELLO.HLP", 1);
  EXPECT_FALSE(crt::keyPressed());
  EXPECT_EQ(0, windowStack().windowDepth);
}

TEST_F(ViewerTest, MissingFilesSayWhichAndWaitForAKey) {
  struct Case {
    bool tips;
    const char* present;  // a file that is there, under another name
    std::vector<std::string> rows;
  } cases[] = {
      {false, nullptr, {" Help file PARVELLH.hlp not found.", " Press any key..."}},
      {false, "PARVELLH.HLP", {" Help file PARVELLH.hlp not found.", " Press any key..."}},
      // Looked for as parvella.tps, named in capitals; the line wraps at the
      // window edge.
      {true, "PARVELLA.TPS", {" TEE Time Tips file 'PARVELLA.TPS' not", "found.", " Press any key..."}},
  };
  for (const Case& c : cases) {
    if (c.present) writeLines(c.present, 3);
    m.pause([&] {
      EXPECT_EQ(0xD5, m.charAt(20, 10));
      EXPECT_EQ(0xBE, m.charAt(60, 14));
      EXPECT_EQ(0x2F, attr(20, 10));
      for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(c.rows[i], trimmed(at(21, 11 + static_cast<int>(i), 39)));
    });
    m.key(' ');
    if (c.tips) showTipsFile(1);
    else showHelpFile("PARVELLH.hlp", 49);
    EXPECT_EQ(0u, m.scriptLeft());
    EXPECT_EQ(0, windowStack().windowDepth);
    if (c.present) std::remove(c.present);
  }
}

TEST_F(ViewerTest, ClockRunsAtHelpPromptsOnly) {
  clockOn = true;
  clockState() = ClockState{};
  colors.titleText = 10;
  colors.titleBackground = 1;
  m.setNow({1991, 12, 20, 15, 4, 5, 0});
  writeLines("PARVELLM.HLP", 20);
  writeLines("parvella.tps", 30);
  m.pause([&] { EXPECT_EQ("12/20/91. - 03:04:05 PM", at(51, 5, 23)); });
  m.key('+');
  m.key('x');
  showHelpFile("PARVELLM.HLP", 1);
  // The tips window covers the clock's place: the clock must not draw over it.
  m.pause([&] { EXPECT_EQ(std::string(23, ' '), at(51, 5, 23)); });
  m.key(27);
  showTipsFile(1);
}

TEST_F(ViewerTest, APagePromptRunsTheClockOnlyUntilItsFirstKey) {
  clockOn = true;
  clockState() = ClockState{};
  colors.titleText = 10;
  colors.titleBackground = 1;
  m.setNow({1991, 12, 20, 15, 4, 5, 0});
  writeLines("PARVELLM.HLP", 20);
  m.keyAt(3000, 'x');  // the clock runs until this key: 03:04:07 is its last second drawn
  m.keyAt(8000, 'y');  // not a paging key either; the keys after the first are read at once
  m.pause([&] { EXPECT_EQ("12/20/91. - 03:04:07 PM", at(51, 5, 23)); });
  m.key(27);
  showHelpFile("PARVELLM.HLP", 1);
  EXPECT_EQ(0u, m.scriptLeft());
}

TEST_F(ViewerTest, LooksInTheWorkingDirectoryFirstThenTheDataFolders) {
  const std::filesystem::path first = dir_ / "first", second = dir_ / "second";
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  viewerState().dataFolders = {first.string(), second.string()};
  writeLines((second / "parvelld.hlp").string(), 16);
  EXPECT_EQ((second / "parvelld.hlp").string(), locateDataFile("parvelld.hlp"));
  EXPECT_EQ("PARVELLD.HLP", locateDataFile("PARVELLD.HLP"));  // the exact name only
  m.pause([&] { expectPage(kHelp, 1, 15, false); });
  m.key('+');
  m.pause([&] { expectPage(kHelp, 16, 16, true); });
  m.key('x');
  showHelpFile("parvelld.hlp", 1);

  writeLines((first / "parvelld.hlp").string(), 3);
  EXPECT_EQ((first / "parvelld.hlp").string(), locateDataFile("parvelld.hlp"));
  writeLines("parvelld.hlp", 2);  // the working directory's own copy wins
  EXPECT_EQ("parvelld.hlp", locateDataFile("parvelld.hlp"));
  m.pause([&] { expectPage(kHelp, 1, 2, true); });
  m.key('x');
  showHelpFile("parvelld.hlp", 1);
  EXPECT_EQ(0u, m.scriptLeft());
}

TEST_F(ViewerTest, HelpDirReplacesTheInstalledFolders) {
  useInstalledDataFolders();
  EXPECT_FALSE(viewerState().dataFolders.empty());
  setenv("PARVELLA_HELP_DIR", "/some/where", 1);
  useInstalledDataFolders();
  EXPECT_EQ(std::vector<std::string>{"/some/where"}, viewerState().dataFolders);
}
