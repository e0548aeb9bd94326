/*
 * Scripted keys go into a headless machine, the field editor and the number fields read them, and
 * the screen, tones, bells and waits the machine recorded are compared with what is expected.
 * Checks on a half-finished field are queued among the keys as pauses, so they run when the editor
 * reaches that point of the script. The colours, the field length and the Ctrl-Q switch come from
 * the active screen, which the fixture sets before a test and puts back afterwards. Keys must be
 * queued before the call that reads them, because that call returns only when a key ends the field
 * or the program halts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/run_time_error.h"
#include "platform/screen/crt.h"
#include "platform/screen/headless.h"
#include "platform/screen/tone.h"
#include "scripted_keys.h"
#include "toolkit/editor.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace {

// The headless machine, with a look at the screen whenever the program lets
// time pass (the one-second field messages are shown during such a wait).
class FieldMachine : public platform::HeadlessMachine {
 public:
  // Receives the length of the wait before it is added to the machine's total. A refused key waits
  // 200 ms and a field message 1000 ms, so a hook that looks for the message has to check ms
  // first.
  std::function<void(int ms)> onSleep;
  void sleep(int ms) override {
    if (onSleep) onSleep(ms);
    HeadlessMachine::sleep(ms);
  }
};

// Keys of a script: characters as they are, extended keys as 0x100 + scan.
constexpr int kHome = 0x100 + 71, kUp = 0x100 + 72, kLeft = 0x100 + 75, kRight = 0x100 + 77, kEnd = 0x100 + 79,
              kDown = 0x100 + 80, kDel = 0x100 + 83, kF1 = 0x100 + 59;
// A control key's code is its letter's place in the alphabet: Ctrl-A is 1, Ctrl-S 19, Ctrl-Y 25.
constexpr int kCtrlA = 1, kCtrlD = 4, kCtrlF = 6, kCtrlG = 7, kBackspace = 8, kTab = 9, kEnter = 13, kCtrlS = 19,
              kCtrlY = 25, kEsc = 27;

// Both count from 1, as crt::gotoXY does. Column 10 leaves nine dots to the left of the field,
// where a stray write would show.
constexpr int kColumn = 10, kRow = 5;  // where the fields are edited

// Gives each test a machine, a screen with an integer field of 5 characters and a row of dots
// under the field. The active screen holds pointers to colors and clockOn, which die with the
// fixture, so TearDown has to put the earlier screen back.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window stack is shared by the whole program and would otherwise carry its depth over
    // from an earlier test.
    initWindowStack();
    saved_ = activeScreen();
    colors.messageFrame = 14;
    colors.messageBackground = 1;
    ScreenContext screen;
    screen.colors = &colors;
    screen.clockOn = &clockOn;
    screen.integerFieldLength = 5;
    setActiveScreen(screen);
    // A row of dots, so that a write beyond the field shows.
    crt::gotoXY(1, kRow);
    // The dots stop at column 79, because a character in column 80 would move the cursor on to the
    // next row.
    crt::write(std::string(79, '.'));
  }
  void TearDown() override { setActiveScreen(saved_); }

  void type(const std::vector<int>& script) { typeScript(m, script); }
  std::string at(int column, int row, int length) const { return m.text(column, row, length); }
  int tones220() const {
    int n = 0;
    for (int hz : m.tones()) n += hz == 220;
    return n;
  }

  FieldMachine m;
  ColorScheme colors;
  bool clockOn = false;
  ScreenContext saved_;
};

// The text must not be longer than width: the difference is unsigned and would become a huge count
// instead of a negative one.
std::string padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// Each case edits a field of five cells from its first column. In "Ctrl twins of End, Left",
// Ctrl-F goes behind the D of ABCD, Ctrl-S steps back onto it, and X is inserted there, which
// gives ABCXD.
TEST_F(EditorTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<int> keys;
    std::string after;
    // The key that ended the field. An extended key counts as its scan code plus 128, so Up (72)
    // is 200 and Down (80) is 208.
    KeyCode lastKey;
    int beeps;
  } cases[] = {
      {"End then typing appends", "ABC", {kEnd, 'D', kEnter}, "ABCD", 13, 0},
      {"the first typed key replaces the text", "ABC", {'X', kEnter}, "X", 13, 0},
      {"a full field pushes its last character out", "ABCDE", {kHome, 'X', kEnter}, "XABCD", 13, 0},
      {"inside a full field", "ABCDE", {kRight, kRight, 'X', kEnter}, "ABXCD", 13, 0},
      {"typing after the last cell beeps", "ABCDE", {kEnd, 'X', kTab}, "ABCDE", 9, 1},
      {"typing fills the field, then beeps", "ABC", {'1', '2', '3', '4', '5', '6', kEnter}, "12345", 13, 1},
      {"a character outside the set beeps", "AB", {kEnd, '{', '~', kEnter}, "AB", 13, 2},
      {"Backspace at the start does nothing", "ABC", {kBackspace, kEnter}, "ABC", 13, 0},
      {"Del at the end does nothing", "ABC", {kEnd, kDel, kEnter}, "ABC", 13, 0},
      {"Backspace inside", "ABCD", {kEnd, kLeft, kBackspace, kEnter}, "ABD", 13, 0},
      {"Del inside", "ABCD", {kHome, kRight, kDel, kEnter}, "ACD", 13, 0},
      {"Ctrl-Y cuts from the cursor", "ABCDE", {kRight, kRight, kCtrlY, kEnter}, "AB", 13, 0},
      {"Ctrl-Y at the start empties", "ABC", {kCtrlY, kEnter}, "", 13, 0},
      {"Ctrl twins of End, Left", "ABCD", {kCtrlF, kCtrlS, 'X', kEnter}, "ABCXD", 13, 0},
      {"Ctrl twins of Right, Home", "ABC", {kCtrlD, kCtrlD, kCtrlA, 'Z', kEnter}, "ZABC", 13, 0},
      {"Ctrl-G deletes like Del", "ABCD", {kCtrlG, kEnter}, "BCD", 13, 0},
      {"Right stops at the end, Left at the start",
       "AB",
       {kRight, kRight, kRight, 'X', kLeft, kLeft, kLeft, kLeft, 'Y', kEnter},
       "YABX",
       13,
       0},
      {"an unknown key is ignored, and ends the first-key rule", "AB", {kF1, 'X', kEnter}, "XAB", 13, 0},
      {"Up as the first key keeps the text", "ABC", {kUp}, "ABC", 200, 0},
      {"Down", "ABC", {kDown}, "ABC", 208, 0},
      {"Esc", "ABC", {'Q', kEsc}, "Q", 27, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A machine for each case starts with no tones, no waits and an empty script, so the totals
    // below belong to this case alone. Its screen is new as well, which is why the dots are
    // written again.
    platform::HeadlessMachine local;
    initWindowStack();
    crt::gotoXY(1, kRow);
    crt::write(std::string(79, '.'));
    for (int k : c.keys) {
      // Taking off 0x100 leaves the scan code, so kUp is queued as extended key 72.
      if (k >= 0x100) local.extended(k - 0x100);
      else local.key(k);
    }
    std::string text = c.before;
    KeyCode last = 0;
    editLine(text, 5, kColumn, kRow, allowedCharacters(), fieldTerminators(), last);
    EXPECT_EQ(c.after, text);
    EXPECT_EQ(c.lastKey, last);
    // One refused key is one 220 Hz tone and a wait of 200 ms, so a case with two beeps expects
    // {220, 220} here and 400 ms below.
    EXPECT_EQ(std::vector<int>(c.beeps, 220), local.tones());
    EXPECT_EQ(0, local.bells());
    EXPECT_EQ(200 * c.beeps, local.totalSleptMs());
    // The field shows the text and blanks; nothing beside it is touched.
    EXPECT_EQ(padded(c.after, 5), local.text(kColumn, kRow, 5));
    EXPECT_EQ(".........", local.text(1, kRow, 9));
    // The field covers columns 10 to 14, and the 65 dots from column 15 to column 79 must still be
    // there.
    EXPECT_EQ(std::string(65, '.'), local.text(kColumn + 5, kRow, 65));
    // The field has to stop at its ending key and must also have read all keys up to it.
    EXPECT_EQ(0u, local.scriptLeft());
  }
}

// Control bytes take one cell each and must not move the cursor as they would in ordinary output.
// Right passes the A and x goes in before the line feed. End and Backspace then remove the bell,
// which leaves eight bytes again.
TEST_F(EditorTest, StoredControlBytesEchoedAsGlyphs) {
  // A damaged text: line feed, carriage return, backspace and bell stored in it.
  const std::string stored("A\nB\rC\bD\a", 8);
  // The row of commas below the field would be overwritten or moved if a stored line feed were
  // carried out.
  crt::gotoXY(1, kRow + 1);
  crt::write(std::string(79, ','));
  // A pause runs its check when the program asks for the next key. This one comes before the first
  // key, so it sees the stored text as it was first drawn.
  m.pause([&] {
    EXPECT_EQ(stored, at(kColumn, kRow, 8));
    EXPECT_EQ(std::string(79, ','), at(1, kRow + 1, 79));
  });
  type({kRight, 'x', kEnd, kBackspace, kEnter});
  std::string text = stored;
  KeyCode last = 0;
  editLine(text, 10, kColumn, kRow, allowedCharacters(), fieldTerminators(), last);
  const std::string expected("Ax\nB\rC\bD", 8);
  EXPECT_EQ(expected, text);
  EXPECT_EQ(expected + "  ", at(kColumn, kRow, 10));
  EXPECT_EQ(".", at(kColumn + 10, kRow, 1)) << "nothing beyond the field";
  EXPECT_EQ(std::string(79, ','), at(1, kRow + 1, 79)) << "no line moved or scrolled";
  // cursorRow counts from 0 and kRow from 1.
  EXPECT_EQ(kRow - 1, m.page().cursorRow);
  EXPECT_EQ(0, m.bells());
}

// Typed q matches Q in the terminator set, ends the field and is reported as Q without entering
// the text. A terminator as the first key does not replace the old text either, so Q alone leaves
// ABC.
TEST_F(EditorTest, LowerCaseTerminatorEndsTheFieldInUpperCase) {
  KeySet terminators = fieldTerminators();
  terminators.set('Q');
  terminators.set(keys::ctrlQ);
  struct Case {
    std::vector<int> keys;
    std::string after;
    KeyCode last;
  } cases[] = {
      {{'a', 'q'}, "a", 'Q'},
      {{'Q'}, "ABC", 'Q'},
      {{'x', keys::ctrlQ}, "x", keys::ctrlQ},
      {{'w', kEnter}, "w", kEnter},
  };
  for (const Case& c : cases) {
    type(c.keys);
    std::string text = "ABC";
    KeyCode last = 0;
    editLine(text, 8, kColumn, kRow, allowedCharacters(), terminators, last);
    EXPECT_EQ(c.after, text);
    EXPECT_EQ(c.last, last);
  }
  // Without it in the set, q is typed.
  m.keys("q");
  m.key(kEnter);
  std::string text;
  KeyCode last = 0;
  editLine(text, 8, kColumn, kRow, allowedCharacters(), fieldTerminators(), last);
  EXPECT_EQ("q", text);
}

// The pauses follow one edit step by step: j replaces HELLO, ab makes jab, and two Lefts put the
// cursor on the a. X then goes in before it, giving jXab with the cursor still on the a, and
// Backspace takes the X out again.
TEST_F(EditorTest, ScreenWhileEditing) {
  crt::textColor(14);
  crt::textBackground(1);
  m.pause([&] {
    // The old text is shown, the cursor at the field's start.
    EXPECT_EQ("HELLO", at(kColumn, kRow, 5));
    EXPECT_EQ(kColumn, crt::whereX());
    EXPECT_EQ(kRow, crt::whereY());
  });
  m.key('j');
  m.pause([&] {
    // The first key blanked the old text.
    EXPECT_EQ("j    ", at(kColumn, kRow, 5));
    EXPECT_EQ(kColumn + 1, crt::whereX());
  });
  m.keys("ab");
  m.extended(75);  // Left
  m.extended(75);
  m.pause([&] { EXPECT_EQ(kColumn + 1, crt::whereX()); });
  m.key('X');  // inserts before the character under the cursor
  m.pause([&] {
    EXPECT_EQ("jXab ", at(kColumn, kRow, 5));
    EXPECT_EQ(kColumn + 2, crt::whereX());
  });
  m.key(kBackspace);
  m.pause([&] {
    EXPECT_EQ("jab  ", at(kColumn, kRow, 5));
    EXPECT_EQ(kColumn + 1, crt::whereX());
  });
  m.key(kEnter);
  std::string text = "HELLO";
  KeyCode last = 0;
  editLine(text, 5, kColumn, kRow, allowedCharacters(), fieldTerminators(), last);
  EXPECT_EQ("jab", text);
  // An attribute is the background times 16 plus the text colour, so yellow 14 on blue 1 is 0x1E.
  // The field's last cell has it although it is blank, while the dot behind the field keeps the
  // 0x07 it was written with before the colours changed.
  EXPECT_EQ(0x1E, m.attrAt(kColumn, kRow));  // written in the current colours
  EXPECT_EQ(0x1E, m.attrAt(kColumn + 4, kRow));
  EXPECT_EQ(0x07, m.attrAt(kColumn + 5, kRow));
}

// Field positions count from the window's interior. With the interior at (21, 11), column 3 and
// row 2 are screen column 21 + 2 = 23 and row 11 + 1 = 12.
TEST_F(EditorTest, FieldInsideATextWindow) {
  openWindow(20, 10, 60, 14, 15, 1);  // interior from (21, 11)
  m.keys("ok");
  m.key(kEnter);
  std::string text = "old";
  KeyCode last = 0;
  editLine(text, 4, 3, 2, allowedCharacters(), fieldTerminators(), last);
  EXPECT_EQ("ok  ", at(23, 12, 4));
}

// Extended keys become scan code plus 128, as Home 71 gives 199 and F1 59 gives 187. Ordinary keys
// keep their own code.
TEST_F(EditorTest, KeyCodes) {
  struct Case {
    std::vector<int> keys;
    KeyCode code;
  } cases[] = {
      {{kHome}, 199}, {{kUp}, 200}, {{kLeft}, 203}, {{kRight}, 205}, {{kEnd}, 207}, {{kDown}, 208},    {{kDel}, 211},
      {{kF1}, 187},   {{'a'}, 'a'}, {{kEnter}, 13}, {{kEsc}, 27},    {{kTab}, 9},   {{kBackspace}, 8},
  };
  for (const Case& c : cases) {
    type(c.keys);
    EXPECT_EQ(c.code, crt::readWholeKey().keyCode());
  }
  m.key(0);  // a 0 with nothing after it stays 0
  EXPECT_EQ(0, crt::readWholeKey().keyCode());
  // Scan code 0x83 is 131, and 131 + 128 = 259 would be 3 in a single byte, the code of Ctrl-C.
  // Such a key has to come out as 0 instead.
  m.typeAhead(std::string("\0\x83", 2));  // a scan code above 127 does not wrap onto Ctrl-C
  EXPECT_EQ(0, crt::readWholeKey().keyCode());
}

// A command prompt's key: an extended key by its scan code, so F1 and ';'
// are one command; letters in upper case; Ctrl-C is only a key here.
TEST_F(EditorTest, CommandKeysCountExtendedKeysByTheirScanCode) {
  struct Case {
    std::vector<int> keys;
    // No 128 is added here: F1 has scan code 59, which is the character code of ';', and Up is
    // plain 72.
    int code;
  } cases[] = {{{kF1}, ';'}, {{';'}, ';'}, {{'b'}, 'B'}, {{'+'}, '+'}, {{kUp}, 72}, {{kEsc}, 27}, {{keys::ctrlC}, 3}};
  for (const Case& c : cases) {
    type(c.keys);
    EXPECT_EQ(c.code, readCommandKey());
  }
  EXPECT_EQ(0u, m.scriptLeft());
}

// Ctrl-C in a field leaves by a platform::Halt exception with exit code 0, after the closing
// message is written. The caller's value must be untouched at that point.
TEST_F(EditorTest, CtrlCStopsTheProgramRun) {
  openWindow(5, 3, 40, 12, 15, 4);
  crt::textColor(14);
  // writeDirect counts from 0, so this fills screen row 25. With the open window, the yellow text
  // colour and this old row, the message shows that it ignores the window and the current colours
  // and clears the whole line.
  writeDirect(0, 24, 0x4E, std::string(80, '#'));
  m.keys("12");
  m.key(keys::ctrlC);
  int16_t value = 5;
  bool up = true, esc = true;
  try {
    readIntegerField(value, 2, 2, up, esc);
    ADD_FAILURE() << "no halt";
  } catch (const platform::Halt& h) {
    EXPECT_EQ(0, h.exitCode);
  }
  EXPECT_EQ(padded("Program terminated by user", 80), m.row(25));
  for (int x = 1; x <= 80; ++x) EXPECT_EQ(0x07, m.attrAt(x, 25)) << x;  // light grey on black
  EXPECT_EQ(5, value);
  EXPECT_TRUE(up);  // the integer field sets its flags only after an edit
}

// Unlike the integer field, the real field clears both flags before it reads a key, so they are
// already false when Ctrl-C throws.
TEST_F(EditorTest, CtrlCInTheRealFieldAfterItsFlagsAreCleared) {
  m.key(keys::ctrlC);
  Real6 value = Real6::fromDouble(3.0);
  bool up = true, esc = true;
  EXPECT_THROW(readRealField(value, 2, 2, up, esc), platform::Halt);
  EXPECT_FALSE(up);
  EXPECT_FALSE(esc);
  EXPECT_EQ("Program terminated by user", at(1, 25, 26));
}

// Of the 370 characters, 70 a's and 185 b's remain. At 80 to a row they make three full rows and
// 15 characters, and each full row scrolls the screen by one. The first row therefore ends on row
// 22 and the last 15 characters on row 25.
TEST_F(EditorTest, FatalStopCutsTheMessageAt255) {
  EXPECT_THROW(fatalStop(std::string(70, 'a') + std::string(300, 'b')), platform::Halt);
  // 255 characters from (1, 25): the screen scrolls as the bottom row fills.
  EXPECT_EQ(std::string(70, 'a') + std::string(10, 'b'), m.row(22));
  EXPECT_EQ(std::string(15, 'b') + std::string(65, ' '), m.row(25));
}

// A paste goes into the field as one insertion, as far as there is room;
// the rest is dropped with one tone.
TEST_F(EditorTest, PasteIsOneInsertion) {
  // Room is counted from the cursor to the field's end, not by the empty cells. In the full field
  // the cursor is on the C, so xyz fits and JKL is pushed out without a tone. Several refused
  // characters in one paste still make a single tone.
  const struct {
    const char* what;
    std::string before;
    std::vector<int> keysFirst;
    std::string pasted;
    std::string after;
    int tones;
  } cases[] = {
      {"into an empty field", "", {}, "Cedar Ridge", "Cedar Ridge", 0},
      {"as the first input, replacing the text", "OLD", {}, "NEW", "NEW", 0},
      {"after End", "Cedar", {kEnd}, " Ridge", "Cedar Ridge", 0},
      {"too long", "", {}, std::string(300, 'x'), std::string(12, 'x'), 1},
      {"into a full field", "ABCDEFGHIJKL", {kHome, kRight, kRight}, "xyz", "ABxyzCDEFGHI", 0},
      {"with characters no field takes", "", {}, "a{b}c\x82", "abc", 1},
  };
  constexpr int kLength = 12;
  for (const auto& c : cases) {
    std::string text = c.before;
    type(c.keysFirst);
    m.paste(c.pasted);
    m.key(kEnter);
    // All cases share the fixture's machine, whose list of tones keeps growing, so only the
    // increase belongs to this case.
    const size_t tonesBefore = m.tones().size();
    KeyCode last = 0;
    editLine(text, kLength, kColumn, kRow, allowedCharacters(), fieldTerminators(), last);
    EXPECT_EQ(text, c.after) << c.what;
    EXPECT_EQ(last, kEnter) << c.what;
    EXPECT_EQ(static_cast<int>(m.tones().size() - tonesBefore), c.tones) << c.what;
    EXPECT_EQ(at(kColumn, kRow, kLength), padded(c.after, kLength)) << c.what;
  }
}

// Outside a field a paste does nothing: the next key is read past it.
TEST_F(EditorTest, PasteOutsideAFieldIsDropped) {
  m.paste("text");
  m.key('k');
  EXPECT_EQ(crt::readWholeKey().code, 'k');
}

// The tone and the bell are recorded separately, which lets the other tests tell a refused key (a
// tone) from an entry that is no number (a bell).
TEST_F(EditorTest, BeepIsATone) {
  platform::warningTone();
  EXPECT_EQ(std::vector<int>{220}, m.tones());
  EXPECT_EQ(0, m.bells());
  EXPECT_EQ(200, m.totalSleptMs());
  ringBell();
  EXPECT_EQ(1, m.bells());
  EXPECT_EQ(1u, m.tones().size());
}

// Values wrap into 16 bits instead of failing: 40000 - 65536 is -25536, and 65536 becomes 0. A $
// starts a hexadecimal number and may follow a sign, so -$10 is -16. A leading blank is accepted.
TEST_F(EditorTest, IntegerEntries) {
  struct Case {
    std::string typed;
    int16_t value;
  } cases[] = {
      {"$1F", 31},   {"-7", -7},    {"40000", -25536}, {"+12", 12}, {" 42", 42},
      {"$ffff", -1}, {"-$10", -16}, {"32767", 32767},  {"-0", 0},   {"65536", 0},
  };
  for (const Case& c : cases) {
    m.keys(c.typed);
    m.key(kEnter);
    int16_t value = 99;
    // Both flags start true so that the field has to clear them itself.
    bool up = true, esc = true;
    readIntegerField(value, kColumn, kRow, up, esc);
    EXPECT_EQ(c.value, value) << c.typed;
    EXPECT_FALSE(up);
    EXPECT_FALSE(esc);
  }
  EXPECT_EQ(0, m.bells());
  EXPECT_EQ(0, m.totalSleptMs());
}

TEST_F(EditorTest, EmptyIntegerEntryKeepsTheValue) {
  struct Case {
    int key;
    bool up, esc;
  } cases[] = {{kEnter, false, false}, {kUp, true, false}, {kEsc, false, true}, {kDown, false, false}};
  for (const Case& c : cases) {
    type({c.key});
    int16_t value = 1234;
    // Each flag starts as the opposite of the expected result, so a field that left it alone would
    // fail.
    bool up = !c.up, esc = !c.esc;
    readIntegerField(value, kColumn, kRow, up, esc);
    EXPECT_EQ(1234, value);
    EXPECT_EQ(c.up, up);
    EXPECT_EQ(c.esc, esc);
  }
  // Up after typing a number: the number is taken and Up reported.
  m.keys("77");
  m.extended(72);
  int16_t value = 0;
  bool up = false, esc = false;
  readIntegerField(value, kColumn, kRow, up, esc);
  EXPECT_EQ(77, value);
  EXPECT_TRUE(up);
}

// With the switch off, Ctrl-Q between 1 and 2 neither ends the field nor enters the text, and the
// result is 12. With it on, the same key ends integer and real fields alike, and an entry left
// empty keeps the old 1234.
TEST_F(EditorTest, CtrlQEndsNumberFieldsOnlyWhereTheScreenSaysSo) {
  struct Case {
    bool ctrlQ;
    std::vector<int> keys;
    int16_t value;
    KeyCode last;
  } cases[] = {
      {true, {'1', '2', keys::ctrlQ}, 12, keys::ctrlQ},
      {true, {keys::ctrlQ}, 1234, keys::ctrlQ},              // empty: the value stays
      {false, {'1', keys::ctrlQ, '2', kEnter}, 12, kEnter},  // elsewhere Ctrl-Q does nothing
  };
  for (const Case& c : cases) {
    // Changes the active screen in place, so the setting stays until the next case sets it or
    // TearDown restores the earlier screen.
    activeScreen().ctrlQEndsFields = c.ctrlQ;
    type(c.keys);
    int16_t value = 1234;
    bool up = true, esc = true;
    KeyCode last = 0;
    readIntegerField(value, kColumn, kRow, up, esc, &last);
    EXPECT_EQ(c.value, value);
    EXPECT_EQ(c.last, last);
    EXPECT_FALSE(up);
    EXPECT_FALSE(esc);
  }
  activeScreen().ctrlQEndsFields = true;
  m.keys("2.5");
  m.key(keys::ctrlQ);
  Real6 rate;
  bool up = true, esc = true;
  readRealField(rate, kColumn, kRow, up, esc);
  EXPECT_EQ(2.5, rate.toDouble());
  EXPECT_EQ(0u, m.scriptLeft());
}

// Six digits are typed whatever the length. With length 4 the field takes 1234 and refuses 5 and
// 6, which makes 6 - 4 = 2 tones.
TEST_F(EditorTest, IntegerFieldLengthComesFromTheScreen) {
  for (int length : {5, 4, 3}) {
    activeScreen().integerFieldLength = length;
    platform::HeadlessMachine local;
    local.keys("123456");
    local.key(kEnter);
    int16_t value = 0;
    bool up, esc;
    readIntegerField(value, kColumn, kRow, up, esc);
    EXPECT_EQ(std::stoi(std::string("123456").substr(0, length)), value) << length;
    EXPECT_EQ(6 - length, static_cast<int>(local.tones().size())) << length;
  }
}

TEST_F(EditorTest, IntegerExpected) {
  // Text placed where the message window will open, so that closing the window can be seen to
  // bring it back.
  crt::gotoXY(21, 10);
  crt::write("under the message");
  std::vector<std::string> shown;
  int16_t value = 55;
  // The message is on the screen only during its wait of 1000 ms, so it has to be examined from
  // inside that wait.
  m.onSleep = [&](int ms) {
    if (ms != 1000) return;
    // The message window, in the screen's message frame colour on black.
    EXPECT_EQ(0xD5, m.charAt(20, 9));
    EXPECT_EQ(0x0E, m.attrAt(20, 9));
    EXPECT_EQ(0xBE, m.charAt(60, 12));
    shown.push_back(at(21, 10, 39));
    EXPECT_EQ(0, value);  // a failed conversion sets it to 0
  };
  m.keys("12a");
  m.key(kEnter);
  m.pause([&] {
    // Asked again: the window is gone, the field blanked.
    EXPECT_EQ(1, m.bells());
    EXPECT_EQ(1000, m.totalSleptMs());
    EXPECT_EQ("under the message", at(21, 10, 17));
    EXPECT_EQ("     ", at(kColumn, kRow, 5));
    EXPECT_EQ(0, windowStack().windowDepth);
  });
  m.key(kEnter);  // then left empty
  bool up, esc;
  readIntegerField(value, kColumn, kRow, up, esc);
  // The empty second entry keeps the value, but the failed 12a had already set it to 0, so the 55
  // from before does not return.
  EXPECT_EQ(0, value);
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(padded("Integer number expected.", 39), shown[0]);
  EXPECT_EQ(1, m.bells());
  EXPECT_TRUE(m.tones().empty());
}

// A lone $ or -, a blank between digits and an entry of blanks only are all failures; only a field
// with nothing in it counts as empty. Each of the six entries shows one message and rings once
// before the 8 is accepted.
TEST_F(EditorTest, IntegerFailuresRepeatUntilANumber) {
  int windows = 0;
  m.onSleep = [&](int ms) {
    if (ms == 1000 && at(21, 10, 24) == "Integer number expected.") ++windows;
  };
  for (const char* bad : {"12a", "$", "-", "1 2", "$G", "  "}) {
    m.keys(bad);
    m.key(kEnter);
  }
  m.keys("8");
  m.key(kEnter);
  int16_t value = 3;
  bool up, esc;
  readIntegerField(value, kColumn, kRow, up, esc);
  EXPECT_EQ(8, value);
  EXPECT_EQ(6, windows);
  EXPECT_EQ(6, m.bells());
}

// The real field takes six characters. 1234.56 has seven, so its last digit is refused with a beep
// and the value is 1234.5.
TEST_F(EditorTest, RealEntries) {
  struct Case {
    std::string typed;
    double value;
    int beeps;
  } cases[] = {
      {"12.50", 12.5, 0}, {"-1", -1, 0}, {"1234.5", 1234.5, 0}, {"1234.56", 1234.5, 1}, {"2e3", 2000, 0},
  };
  for (const Case& c : cases) {
    size_t tones = m.tones().size();
    m.keys(c.typed);
    m.key(kEnter);
    Real6 value;
    bool up, esc;
    readRealField(value, kColumn, kRow, up, esc);
    EXPECT_EQ(c.value, value.toDouble()) << c.typed;
    EXPECT_EQ(c.beeps, static_cast<int>(m.tones().size() - tones)) << c.typed;
  }
  m.key(kEnter);  // empty: unchanged
  Real6 value = Real6::fromDouble(7.25);
  bool up, esc;
  readRealField(value, kColumn, kRow, up, esc);
  EXPECT_EQ(7.25, value.toDouble());
}

TEST_F(EditorTest, RealNumberExpected) {
  std::vector<std::string> shown;
  Real6 value = Real6::fromDouble(4.0);
  m.onSleep = [&](int ms) {
    if (ms != 1000) return;
    // Here the frame is 14 on background 1, that is 0x1E, whereas the integer message has its
    // frame on black, 0x0E.
    EXPECT_EQ(0x1E, m.attrAt(20, 9));  // frame colour on the message background
    // The mask 0x70 keeps the background bits alone, and background 1 stands there as 0x10.
    EXPECT_EQ(0x10, m.attrAt(40, 11) & 0x70);
    shown.push_back(at(21, 10, 21));
    EXPECT_EQ(0.0, value.toDouble());
  };
  m.keys("abc");
  m.key(kEnter);
  m.keys("5.5");
  m.key(kTab);
  bool up, esc;
  readRealField(value, kColumn, kRow, up, esc);
  EXPECT_EQ(5.5, value.toDouble());
  EXPECT_EQ(std::vector<std::string>{"Real number expected."}, shown);
  EXPECT_EQ(1, m.bells());
}

// An entry can be a well-formed number and still be refused for its size: the limit lies between
// 1e38 and 2e38, for negative numbers too. It gets the same message and bell as letters do.
TEST_F(EditorTest, RealTooLargeIsAskedForAgain) {
  std::vector<std::string> shown;
  m.onSleep = [&](int ms) {
    if (ms == 1000) shown.push_back(at(21, 10, 21));
  };
  m.keys("9e99");
  m.key(kEnter);
  m.keys("-2e38");
  m.key(kEnter);
  m.keys("1e38");
  m.key(kEnter);
  Real6 value;
  bool up, esc;
  readRealField(value, kColumn, kRow, up, esc);
  // The tolerance is one part in 10^11, because the six-byte real keeps fewer digits than a
  // double.
  EXPECT_NEAR(1e38, value.toDouble(), 1e27);  // in range: taken
  EXPECT_EQ(std::vector<std::string>(2, "Real number expected."), shown);
  EXPECT_EQ(2, m.bells());
}

}  // namespace
