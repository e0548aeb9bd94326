#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "headless_fixture.h"
#include "platform/core/run_time_error.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "toolkit/colors.h"
#include "toolkit/screen.h"

namespace {
const char kDefaultFile[] =
    "Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n1\r\n";


// Only blanks at the end go; leading ones stay, so the alignment of a palette line is still
// compared.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The fourteen numbers in the order of the file.
std::vector<int> numbers(const ColorScheme& c) {
  return {c.messageFrame, c.messageBackground, c.bottomText,     c.bottomFunctionKey, c.bottomBackground,
          c.topText,      c.topBackground,     c.titleText,      c.titleBackground,   c.slideBar,
          c.pattern,      c.helpForeground,    c.helpBackground, c.reservedValue};
}

ColorScheme mainMenuDefaults() {
  ColorScheme c;
  c.screenTitle = "Main Menu";
  c.messageFrame = 15, c.messageBackground = 1, c.bottomText = 15, c.bottomFunctionKey = 11;
  c.bottomBackground = 4, c.topText = 15, c.topBackground = 1, c.titleText = 10, c.titleBackground = 1;
  c.slideBar = 4, c.pattern = 11, c.helpForeground = 15, c.helpBackground = 2, c.reservedValue = 1;
  return c;
}
}  // namespace

// The dialog and the file on a screen of the test's own.
class ColorSchemeTest : public HeadlessTest {
 protected:
  // The colour file holds `file`: loading it runs the dialog, with the
  // screen's defaults and none of the file's numbers, and the dialog writes
  // a whole file in its place.
  void expectTheDialogInPlaceOf(const std::string& file) {
    writeBytes("PARVELLA.CNF", file);
    colors = mainMenuDefaults();
    m.pause([&] {
      EXPECT_EQ(" Changing the Colors", at(2, 6, 20));
      EXPECT_EQ("Title text color 10 -->", promptLine());
    });
    enterTheRest(0);
    loadColorScheme();
    EXPECT_EQ(0u, m.scriptLeft());
    EXPECT_EQ(kDefaultFile, fileBytes("PARVELLA.CNF"));
    EXPECT_EQ(numbers(mainMenuDefaults()), numbers(colors));
    EXPECT_EQ("Main Menu", colors.screenTitle);
  }

  void SetUp() override {
    HeadlessTest::SetUp();
    colors = mainMenuDefaults();
    screen.colors = &colors;
    screen.clockOn = &clockOn;
    setActiveScreen(screen);
  }
  void TearDown() override {
    // Drops the pointers to colors and clockOn before the fixture that owns them is destroyed.
    setActiveScreen(ScreenContext{});
    HeadlessTest::TearDown();
  }

  // The row the cursor is on, and the one above it (the palette line), from
  // the first column inside the dialog.
  int cursorRow() const { return platform::machine().page.cursorRow + 1; }
  // Follows the cursor, so it means something only while the dialog waits for input; the tests
  // call it from m.pause() callbacks.
  std::string promptLine() const { return trimmed(at(2, cursorRow(), 77)); }
  std::string paletteLine() const { return trimmed(at(2, cursorRow() - 1, 77)); }

  // Enter for every slot after the first `answered` ones.
  void enterTheRest(int answered) {
    // The dialog has eleven slots for fourteen numbers: messageFrame, messageBackground and
    // reservedValue are not asked for. With two slots answered, nine Enters are queued, and an
    // Enter keeps the value shown.
    for (int i = answered; i < 11; ++i) m.key(13);
  }

  ColorScheme colors;
  bool clockOn = false;
  ScreenContext screen;
};

TEST_F(ColorSchemeTest, LoadingReadsLinesAsTheRuntimeDoes) {
  const std::string longTitle(60, 'T');
  struct Case {
    const char* name;
    std::string file;
    std::string title;
    std::vector<int> values;
  } cases[] = {
      {"the defaults", kDefaultFile, "Main Menu", {15, 1, 15, 11, 4, 15, 1, 10, 1, 4, 11, 15, 2, 1}},
      {"a long title is cut to 60, the rest of its line skipped",
       longTitle + "XYZ 99\r\n7\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n1\r\n",
       longTitle,
       {7, 1, 15, 11, 4, 15, 1, 10, 1, 4, 11, 15, 2, 1}},
      {"blank lines after the last number",
       std::string(kDefaultFile) + "\r\n  \r\n",
       "Main Menu",
       {15, 1, 15, 11, 4, 15, 1, 10, 1, 4, 11, 15, 2, 1}},
      {"an empty line is skipped",
       "X\r\n1\r\n\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n",
       "X",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"words after a number, LF ends and out-of-range values",
       "Golf Course Directory\n  -4 words\n99\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n70000\n",
       "Golf Course Directory",
       {-4, 99, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 70000 - 65536}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes("PARVELLA.CNF", c.file);
    colors = ColorScheme{};
    loadColorScheme();
    EXPECT_EQ(c.title, colors.screenTitle);
    EXPECT_EQ(c.values, numbers(colors));
    EXPECT_EQ(0u, m.scriptLeft());
  }
}

// A file with a line no number can be read from is taken as a missing one:
// the dialog runs, with the screen's defaults and none of the numbers read
// before the bad line, and writes a sound file in place of the damaged one.
TEST_F(ColorSchemeTest, AFileThatHoldsNoColoursIsTakenAsMissing) {
  const std::string start = "Old Title\r\n7\r\n3\r\n";
  struct Case {
    const char* name;
    std::string line;
  } cases[] = {
      {"a word", "abc"},
      {"a number with a letter", "12a"},
      {"a decimal point", "1.5"},
      {"a number too large for an integer", "99999999999"},
      {"one above 32 bits", "4294967296"},
      {"NUL bytes", std::string(40, '\0')},
      {"a NUL inside a number", std::string("1\0"
                                            "2",
                                            3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectTheDialogInPlaceOf(start + c.line + "\r\n11\r\n4\r\n");
  }
}

// A file that ends before its fourteenth number would give the screens
// colour 0 in every slot it lacks (black on black): it is taken as a
// missing one too, and the dialog writes a whole file in its place.
TEST_F(ColorSchemeTest, AFileThatEndsEarlyIsTakenAsMissing) {
  const std::string thirteen = "Old Title\r\n7\r\n3\r\n15\r\n11\r\n4\r\n15\r\n1\r\n10\r\n1\r\n4\r\n11\r\n15\r\n2\r\n";
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"an empty file", ""},
      {"the title alone", "Old Title\r\n"},
      {"three numbers, no last line end", "Handicap For: JOHN SMITH\r\n3\r\n5\r\n9"},
      {"thirteen numbers", thirteen},
      {"thirteen numbers and blank lines", thirteen + "\r\n   \r\n\r\n"},
      {"an empty line moving the last number up",
       "X\r\n1\r\n\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n"},
      {"a Ctrl-Z ending the text early", thirteen + "\x1a"
                                                    "1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectTheDialogInPlaceOf(c.file);
  }
}

TEST_F(ColorSchemeTest, SavedBytesReadBackTheSame) {
  writeBytes("PARVELLA.CNF", std::string(500, 'x'));  // replaced, not overwritten in part
  saveColorScheme();
  EXPECT_EQ(kDefaultFile, fileBytes("PARVELLA.CNF"));

  colors.screenTitle = "Handicap For: JOHN SMITH";
  colors.titleText = 0;
  colors.titleBackground = 7;
  colors.reservedValue = -32768;
  colors.pattern = -1;
  saveColorScheme();
  EXPECT_EQ(
      "Handicap For: JOHN SMITH\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n0\r\n7\r\n4\r\n-1\r\n15\r\n2\r\n-32768\r\n",
      fileBytes("PARVELLA.CNF"));
  const ColorScheme saved = colors;
  colors = ColorScheme{};
  loadColorScheme();
  EXPECT_EQ(saved.screenTitle, colors.screenTitle);
  EXPECT_EQ(numbers(saved), numbers(colors));
}

TEST_F(ColorSchemeTest, AFailedSaveLeavesTheOldFileOrNone) {
  // "Main Menu" and its line end take 11 characters, so only the title differs from the default
  // file. That is enough to tell the old file from a new one.
  const std::string old = "Old Title\r\n" + std::string(kDefaultFile).substr(11);
  auto posix = platform::makePosixFileSystem();
  // The wrapper uses *posix and the services point at the wrapper, so this order of declaration
  // matters: they are destroyed in reverse.
  platform::FaultInjectingFileSystem faulty(*posix);
  platform::ScopedServices services({.files = &faulty});
  // The calls of one save, counted on a save that succeeds.
  faulty.failCall(0, 0);
  saveColorScheme();
  const int calls = faulty.calls();
  // Without a sensible count the loop below could run too few times, or not at all, and still
  // pass.
  ASSERT_GE(calls, 17) << "a create, 15 lines, a sync, a close and the replace";
  for (bool hadOne : {true, false}) {
    // Each round makes a different call of the save fail, from the first to the last, so an
    // interruption is tried at every step, both with and without an old file.
    for (int call = 1; call <= calls; ++call) {
      SCOPED_TRACE(testing::Message() << (hadOne ? "over an old file" : "no file before") << ", call " << call);
      std::filesystem::remove("PARVELLA.CNF");
      // The file is set up again in each round, so no round depends on what the one before left.
      if (hadOne) writeBytes("PARVELLA.CNF", old);
      faulty.failCall(call, ENOSPC);
      try {
        saveColorScheme();
        ADD_FAILURE() << "the failure went unreported";
      } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(101, e.code);
      }
      if (hadOne) EXPECT_EQ(old, fileBytes("PARVELLA.CNF"));
      else EXPECT_FALSE(std::filesystem::exists("PARVELLA.CNF"));
      EXPECT_FALSE(std::filesystem::exists("PARVELLA.$$$")) << "nothing of the new file left behind";
    }
  }
  // With no call set to fail, the same file system must save normally again after all the
  // failures.
  faulty.failCall(0, 0);
  saveColorScheme();
  EXPECT_EQ(kDefaultFile, fileBytes("PARVELLA.CNF"));
}

TEST_F(ColorSchemeTest, OutOfRangeAsksAgainWithANewPaletteLine) {
  m.pause([&] {
    EXPECT_EQ("Title text color 10 -->", promptLine());
    // Each number is right-aligned in three columns from column 2, so the 1 stands in column 4.
    EXPECT_EQ("1  2  3  4  5  6  7  8  9 10 11 12 13 14 15", trimmed(at(4, cursorRow() - 1, 75)));
  });
  m.keys("9");
  m.key(13);  // 9 is a text colour: taken
  m.pause([&] {
    EXPECT_EQ("Title background color  1 -->", promptLine());
    EXPECT_EQ("  1  2  3  4  5  6  7", paletteLine());
  });
  // A background goes up to 7 only, so the 9 accepted for the text colour is refused here.
  m.keys("9");
  m.key(13);  // not a background: asked again
  m.pause([&] {
    // The refused 9 has become the current value in the prompt. The new palette and prompt are
    // written below the old prompt, with an empty row between.
    EXPECT_EQ("Title background color  9 -->", promptLine());
    EXPECT_EQ("  1  2  3  4  5  6  7", paletteLine());
    EXPECT_EQ("", trimmed(at(2, cursorRow() - 2, 77)));
    EXPECT_EQ("Title background color  1 --> 9", trimmed(at(2, cursorRow() - 3, 77)));
  });
  m.key(13);  // an empty entry keeps 9, which is still out of range
  m.pause([&] { EXPECT_EQ("Title background color  9 -->", promptLine()); });
  m.keys("-1");
  m.key(13);
  m.pause([&] { EXPECT_EQ("Title background color -1 -->", promptLine()); });
  m.keys("3");
  m.key(27);  // Esc only ends the field
  m.pause([&] { EXPECT_EQ("Bottom window text color 15 -->", promptLine()); });
  // Two slots are settled, however many tries the second one took, so nine Enters remain.
  enterTheRest(2);
  editColorScheme();
  EXPECT_EQ("Main Menu\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n9\r\n3\r\n4\r\n11\r\n15\r\n2\r\n1\r\n",
            fileBytes("PARVELLA.CNF"));
  EXPECT_EQ(9, colors.titleText);
  EXPECT_EQ(3, colors.titleBackground);
}

TEST_F(ColorSchemeTest, LabelsAreWrittenInTheirSlotsColours) {
  colors.titleText = 0;
  colors.titleBackground = 0;
  auto labelAttr = [&] { return attr(2, cursorRow()); };
  m.pause([&] {
    // The palette: each number in its own colour on black.
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(i, attr(2 + 3 * i - 1, cursorRow() - 1)) << "colour " << i;
    EXPECT_EQ("Title text color  0 -->", promptLine());
    EXPECT_EQ(0x0F, labelAttr());  // title text 0 is shown in white
  });
  m.key(13);
  m.pause([&] {
    EXPECT_EQ("Title background color  0 -->", promptLine());
    EXPECT_EQ(0x00, labelAttr());  // black on black
  });
  m.key(13);
  m.pause([&] { EXPECT_EQ(0x0F, labelAttr()); });  // bottom text 15
  m.key(13);
  m.pause([&] {
    EXPECT_EQ("Bottom window function key color 11 -->", promptLine());
    EXPECT_EQ(0x0B, labelAttr());
  });
  // Three Enters pass the function key, bottom background and top text slots, to reach the seventh
  // prompt.
  m.key(13);
  m.key(13);
  m.key(13);
  m.pause([&] {
    EXPECT_EQ("Top window background color 1 -->", promptLine());  // no blank before the 1
    EXPECT_EQ(0x01, labelAttr());
  });
  m.key(13);
  m.pause([&] {
    EXPECT_EQ("Slide Bar color  4 -->", promptLine());
    EXPECT_EQ(0x04, labelAttr());
  });
  enterTheRest(7);
  editColorScheme();
  EXPECT_EQ(0u, m.scriptLeft());
}

TEST_F(ColorSchemeTest, LabelSetAndFieldLengthComeFromTheScreen) {
  const ColorDialogLabels sideBySide = {"Title text color ",
                                        "Title background color ",
                                        "Left text ",
                                        "Left keys ",
                                        "Left back ",
                                        "Right text ",
                                        "Right back ",
                                        "Slide Bar color ",
                                        "Pattern Color ",
                                        "Help window foreground color ",
                                        "Help window background color "};
  struct Case {
    const ColorDialogLabels* labels;
    int fieldLength;
    std::vector<std::string> prompts;  // slots 3..7
    int typedTitleText;                // "00012" typed in a field of that length
  } cases[] = {
      {&kFrameColorLabels,
       5,
       {"Bottom window text color 15 -->", "Bottom window function key color 11 -->",
        "Bottom window background color  4 -->", "Top window text color 15 -->", "Top window background color 1 -->"},
       12},
      {&sideBySide,
       4,
       {"Left text 15 -->", "Left keys 11 -->", "Left back  4 -->", "Right text 15 -->", "Right back 1 -->"},
       1},
  };
  for (const Case& c : cases) {
    colors = mainMenuDefaults();
    screen.colorLabels = c.labels;
    screen.integerFieldLength = c.fieldLength;
    setActiveScreen(screen);
    const size_t tones = m.tones().size();
    m.keys("00012");
    m.key(13);
    m.key(13);
    for (const std::string& prompt : c.prompts) {
      m.pause([&, prompt] { EXPECT_EQ(prompt, promptLine()); });
      m.key(13);
    }
    enterTheRest(7);
    editColorScheme();
    EXPECT_EQ(c.typedTitleText, colors.titleText);
    EXPECT_EQ(5 - c.fieldLength, static_cast<int>(m.tones().size() - tones));  // a beep per digit refused
  }
}

TEST_F(ColorSchemeTest, EndsByClosingThreeWindowsAndRedrawingTheScreen) {
  // The redraw lambda captures nothing, so it needs a static to count in; the reset keeps a
  // repeated run in the same process from starting at an old count.
  static int redraws;
  redraws = 0;
  screen.redraw = [] { ++redraws; };
  setActiveScreen(screen);
  openWindow(13, 21, 67, 23, 15, 4);
  openWindow(25, 10, 55, 18, 15, 1);
  openWindow(30, 12, 40, 14, 15, 1);  // one more below the frame's two: stays
  // Three windows opened here and one by the dialog make four; closing three at the end leaves the
  // depth of 1 checked below.
  m.pause([&] { EXPECT_EQ(4, windowStack().windowDepth); });
  enterTheRest(0);
  editColorScheme();
  EXPECT_EQ(1, windowStack().windowDepth);
  EXPECT_EQ(1, redraws);
  EXPECT_EQ(kDefaultFile, fileBytes("PARVELLA.CNF"));
}
