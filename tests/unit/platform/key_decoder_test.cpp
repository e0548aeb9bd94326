/*
 * Feeds the bytes a terminal sends into KeyDecoder and checks the DOS keys that come out, where an
 * extended key is a 0 followed by its scan code. Bytes enter through feed and leave through take;
 * bytes that may still begin a longer sequence are held until more bytes or a timeout settle them.
 * A table of sequences runs as one parameterised suite, while separate tests cover timeouts, split
 * reads, the limit on waiting keys and pasted text, which leaves through takePaste. The parser of
 * sequence parameters is tested directly.
 */
#include "platform/screen/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using platform::KeyDecoder;

namespace {

// Uses a fresh decoder for each call, so cases cannot affect one another. Without thenTimeout,
// bytes still held at the end give no key, and a sequence that was wrongly left unfinished shows
// up as missing keys.
std::vector<int> decode(const std::string& bytes, bool thenTimeout = false) {
  KeyDecoder d;
  d.feed(bytes.data(), bytes.size());
  if (thenTimeout) d.timeout();
  std::vector<int> keys;
  while (d.hasKey()) keys.push_back(d.take());
  return keys;
}

struct Case {
  const char* terminal;
  // A std::string and not a char pointer, because one case begins with a zero byte that would end
  // a C string.
  std::string bytes;
  std::vector<int> keys;
};

// Shown in test listings by its terminal, not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.terminal; }

// Up, for example, is {0, 72}: two values from take for one key.
std::vector<int> ext(int scan) { return {0, scan}; }

class Sequences : public testing::TestWithParam<Case> {};

TEST_P(Sequences, GiveDosKeys) {
  const Case& c = GetParam();
  // An empty list means that the whole sequence was swallowed. Modifiers make no difference:
  // "\x1b[1;5A" gives the same 0, 72 as "\x1b[A".
  EXPECT_EQ(decode(c.bytes), c.keys) << c.terminal;
}

// clang-format off
const Case kCases[] = {
    // xterm, normal cursor mode
    {"xterm up", "\x1b[A", ext(72)},
    {"xterm down", "\x1b[B", ext(80)},
    {"xterm right", "\x1b[C", ext(77)},
    {"xterm left", "\x1b[D", ext(75)},
    {"xterm home", "\x1b[H", ext(71)},
    {"xterm end", "\x1b[F", ext(79)},
    {"xterm ins", "\x1b[2~", ext(82)},
    {"xterm del", "\x1b[3~", ext(83)},
    {"xterm pgup", "\x1b[5~", ext(73)},
    {"xterm pgdn", "\x1b[6~", ext(81)},
    {"xterm F1", "\x1bOP", ext(59)},
    {"xterm F2", "\x1bOQ", ext(60)},
    {"xterm F3", "\x1bOR", ext(61)},
    {"xterm F4", "\x1bOS", ext(62)},
    {"xterm F5", "\x1b[15~", ext(63)},
    {"xterm F6", "\x1b[17~", ext(64)},
    {"xterm F7", "\x1b[18~", ext(65)},
    {"xterm F8", "\x1b[19~", ext(66)},
    {"xterm F9", "\x1b[20~", ext(67)},
    {"xterm F10", "\x1b[21~", ext(68)},
    {"xterm ctrl+up", "\x1b[1;5A", ext(72)},
    {"xterm shift+F1", "\x1b[1;2P", ext(59)},
    {"xterm ctrl+F5", "\x1b[15;5~", ext(63)},
    {"xterm shift+del", "\x1b[3;2~", ext(83)},
    // xterm, application cursor mode
    {"xterm app up", "\x1bOA", ext(72)},
    {"xterm app down", "\x1bOB", ext(80)},
    {"xterm app right", "\x1bOC", ext(77)},
    {"xterm app left", "\x1bOD", ext(75)},
    {"xterm app home", "\x1bOH", ext(71)},
    {"xterm app end", "\x1bOF", ext(79)},
    {"xterm app keypad enter", "\x1bOM", {13}},
    {"xterm app keypad 7", "\x1bOw", {'7'}},
    // Linux console
    {"linux F1", "\x1b[[A", ext(59)},
    {"linux F5", "\x1b[[E", ext(63)},
    {"linux home", "\x1b[1~", ext(71)},
    {"linux end", "\x1b[4~", ext(79)},
    {"linux F6", "\x1b[17~", ext(64)},
    // rxvt
    {"rxvt home", "\x1b[7~", ext(71)},
    {"rxvt end", "\x1b[8~", ext(79)},
    {"rxvt F1", "\x1b[11~", ext(59)},
    {"rxvt F4", "\x1b[14~", ext(62)},
    {"rxvt ctrl+pgup", "\x1b[5^", ext(73)},
    {"rxvt shift+home", "\x1b[7$", ext(71)},
    // tmux and screen
    {"tmux home", "\x1b[1~", ext(71)},
    {"tmux end", "\x1b[4~", ext(79)},
    {"tmux F1", "\x1bOP", ext(59)},
    // Alt+digit for the function keys
    {"alt+1", "\x1b" "1", ext(59)},
    {"alt+4", "\x1b" "4", ext(62)},
    {"alt+9", "\x1b" "9", ext(67)},
    {"alt+0", "\x1b" "0", ext(68)},
    // Plain keys
    {"text", "aZ 9", {'a', 'Z', ' ', '9'}},
    {"ctrl-c", "\x03", {3}},
    {"enter", "\r", {13}},
    {"line feed", "\n", {10}},
    {"tab", "\t", {9}},
    {"delete key as backspace", "\x7f", {8}},
    {"backspace", "\x08", {8}},
    {"ctrl-space dropped", std::string(1, '\0') + "a", {'a'}},
    // Several at once
    {"two arrows", "\x1b[A\x1b[B", {0, 72, 0, 80}},
    {"text around a key", "x\x1bOPy", {'x', 0, 59, 'y'}},
    {"esc then a key", "\x1b" "n", {27, 'n'}},
    {"esc esc then up", "\x1b\x1b[A", {27, 0, 72}},
    // Unknown sequences leave nothing behind
    {"F12", "\x1b[24~", {}},
    {"unknown tilde", "\x1b[99~", {}},
    {"shift-tab", "\x1b[Z", {}},
    {"mouse report", "\x1b[<0;12;5M", {}},
    {"focus in", "\x1b[I", {}},
    {"unknown ss3", "\x1bOz" "a", {'a'}},
    {"overlong sequence", "\x1b[" + std::string(40, '1') + "~b", {'b'}},
    {"overlong ss3", "\x1bO" + std::string(40, '5') + "Ab", {'b'}},
    // UTF-8
    {"e acute", "\xc3\xa9", {130}},
    {"light shade", "\xe2\x96\x91", {176}},
    {"pound sign", "\xc2\xa3", {156}},
    {"euro sign not in the set", "\xe2\x82\xac" "a", {'a'}},
    {"cjk dropped", "\xe4\xb8\xad" "a", {'a'}},
    {"emoji dropped", "\xf0\x9f\x98\x80" "a", {'a'}},
    {"heart glyph is not ctrl-c", "\xe2\x99\xa5", {}},
    {"broken utf-8 dropped", "\xc3" "a", {'a'}},
    {"stray continuation dropped", "\x80\xbf" "a", {'a'}},
    {"overlong utf-8 dropped", "\xc0\xa9" "a", {'a'}},
};
// clang-format on

std::string caseName(const testing::TestParamInfo<Case>& info) {
  // Test names may hold only letters, digits and underscores, so everything else becomes an
  // underscore. The index keeps names apart that this would make equal: the eleventh case, "xterm
  // F1", becomes "xterm_F1_10".
  std::string name;
  for (const char* p = info.param.terminal; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Terminals, Sequences, testing::ValuesIn(kCases), caseName);

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder d;
  // Esc also begins every arrow and function key sequence, so it cannot be given out until it is
  // clear that nothing follows.
  d.feed(27);
  EXPECT_FALSE(d.hasKey());
  EXPECT_TRUE(d.pending());
  d.timeout();
  EXPECT_FALSE(d.pending());
  ASSERT_EQ(d.take(), 27);
  // An empty decoder answers -1, which is no key, whereas 0 announces an extended one.
  EXPECT_EQ(d.take(), -1);
}

// Two Escs in a row: the first never stands alone while the second waits
// for the timeout, so that a menu sees it with a key behind it.
TEST(KeyDecoder, EscapeBeforeAPendingEscapeWaitsWithIt) {
  KeyDecoder d;
  d.feed("\x1b\x1b", 2);
  EXPECT_FALSE(d.hasKey());
  d.timeout();
  EXPECT_EQ(d.available(), 2u);
  EXPECT_EQ(d.take(), 27);
  EXPECT_EQ(d.take(), 27);
  // No timeout is needed here: the x cannot continue a sequence, so it settles both Escs at once.
  EXPECT_EQ(decode("\x1b\x1b"
                   "x"),
            (std::vector<int>{27, 27, 'x'}));
  EXPECT_EQ(decode("\x1b\x1b\x1b", true), (std::vector<int>{27, 27, 27}));
  EXPECT_EQ(decode("\x1b\x1b[99~"), (std::vector<int>{27}));  // before a sequence that means nothing
  // The unfinished sequence is dropped by the timeout, but the Esc in front of it was a key of its
  // own and stays.
  EXPECT_EQ(decode("\x1b\x1b[1;", true), (std::vector<int>{27}));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsStillDecodes) {
  KeyDecoder d;
  // The two reads join to "\x1b[15~", which is F5: 0, 63. The first alone could still become
  // several keys, so nothing is given out yet.
  d.feed("\x1b[1", 3);
  EXPECT_FALSE(d.hasKey());
  d.feed("5~", 2);
  EXPECT_EQ(d.take(), 0);
  EXPECT_EQ(d.take(), 63);
}

TEST(KeyDecoder, TimeoutSettlesWhatWasHeld) {
  // Esc and [ or O typed by hand come out as typed; a sequence cut short
  // in the middle is dropped.
  EXPECT_EQ(decode("\x1b[", true), (std::vector<int>{27, '['}));
  EXPECT_EQ(decode("\x1bO", true), (std::vector<int>{27, 'O'}));
  EXPECT_EQ(decode("\x1b[1;", true), std::vector<int>{});
  // Two bytes of a three-byte UTF-8 character; the rest never comes, so they are dropped.
  EXPECT_EQ(decode("\xe2\x96", true), std::vector<int>{});
  KeyDecoder d;
  d.feed("\x1b[1", 3);
  d.timeout();
  // Had the timeout left "\x1b[1" in place, this A would complete it as the up arrow, giving 0 and
  // not 'A'.
  d.feed('A');
  EXPECT_EQ(d.take(), 'A');
}

TEST(KeyDecoder, TimeoutWithNothingHeldDoesNothing) {
  KeyDecoder d;
  d.feed('a');
  d.timeout();
  EXPECT_EQ(d.take(), 'a');
  EXPECT_EQ(d.take(), -1);
}

TEST(KeyDecoder, LatinOneTerminal) {
  KeyDecoder d(false);
  // With false, each byte is a character by itself. As UTF-8, 0xE9 would be the lead byte of a
  // three-byte character and would be held.
  d.feed(0xE9);  // é in Latin-1
  d.feed(0xA0);  // no-break space
  EXPECT_EQ(d.take(), 130);
  // 255 is a real character and must stay distinct from the -1 of an empty decoder.
  EXPECT_EQ(d.take(), 255);
}

}  // namespace

// The count includes parameters left out and those beyond the four that are kept: "1;" counts 2,
// and five numbers count 5 while the fifth reads as -1. Only empty input counts 0.
TEST(SequenceParameters, ParsedOnceIntoNumbers) {
  struct Case {
    const char* bytes;
    int count;
    std::vector<int> values;  // the first of them, -1 where left out
  } cases[] = {
      {"", 0, {-1}},
      {"15", 1, {15, -1}},
      {"1;5", 2, {1, 5, -1}},
      {"15;5", 2, {15, 5}},
      {";5", 2, {-1, 5}},
      {"1;", 2, {1, -1}},
      {"<0;12;5", 3, {-1, 12, 5}},  // a mouse report: the first has no leading digit
      {"2 ", 1, {2}},               // an intermediate byte ends the number
      {"1001;3", 2, {-1, 3}},       // above 1000: none
      {"1000", 1, {1000}},
      {"1;2;3;4;5", 5, {1, 2, 3, 4, -1}},  // the fifth is counted, not kept
  };
  for (const Case& c : cases) {
    const platform::SequenceParameters p = platform::parseSequenceParameters(c.bytes);
    EXPECT_EQ(c.count, p.count) << c.bytes;
    // The lists often run one past the count, to check that asking for a parameter that was not
    // sent gives -1.
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(c.values[i], p[static_cast<int>(i)]) << c.bytes << " #" << i;
  }
}

namespace {

// Wraps the text in the marks a terminal sends around a paste in bracketed paste mode.
std::string bracketed(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

}  // namespace

// Keys beyond the fifteen the keyboard's buffer holds are dropped, with one
// bell for each run of them; an extended key counts as one key.
TEST(KeyDecoder, AtMostFifteenKeysWait) {
  KeyDecoder d;
  // Sixteen more than fit: all of them are one run, so they ring one bell, and asking for it
  // clears it.
  const std::string plusses(31, '+');
  d.feed(plusses.data(), plusses.size());
  EXPECT_EQ(d.waiting(), KeyDecoder::kMaxWaiting);
  EXPECT_TRUE(d.takeOverflowBell());
  EXPECT_FALSE(d.takeOverflowBell());
  EXPECT_EQ(d.take(), '+');
  // The take above freed one place. The a fills it, and the b is dropped and starts a new run,
  // which earns a second bell.
  d.feed("ab", 2);  // room for one
  EXPECT_TRUE(d.takeOverflowBell());
  std::string keys;
  while (d.hasKey()) keys.push_back(static_cast<char>(d.take()));
  EXPECT_EQ(keys, std::string(14, '+') + "a");

  KeyDecoder arrows;
  for (int i = 0; i < 20; ++i) arrows.feed("\x1b[A", 3);
  EXPECT_EQ(arrows.waiting(), 15u);
  // waiting counts keys and available counts values for take, so fifteen arrows are thirty values.
  // The limit never splits a key's 0 from its scan code.
  EXPECT_EQ(arrows.available(), 30u);
  EXPECT_EQ(arrows.take(), 0);
  EXPECT_EQ(arrows.take(), 72);
}

// A paste becomes one line in the DOS character set. Line ends at its end go, those inside and
// tabs become one space each, with "\r\n" as a single end, and control bytes are dropped:
// "a\x1b[Ab" keeps "[A" as plain text instead of turning into an arrow.
TEST(KeyDecoder, BracketedPasteIsOneText) {
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a line", bracketed("Cedar Ridge"), "Cedar Ridge"},
      {"a line and its end", bracketed("Cedar Ridge\r\n"), "Cedar Ridge"},
      {"lines and a tab", bracketed("one\r\ntwo\nthree\tfour"), "one two three four"},
      {"control keys",
       bracketed("a\x1b[Ab\x03"
                 "c"),
       "a[Abc"},
      {"UTF-8", bracketed("caf\xc3\xa9 \xc2\xbd"), "caf\x82 \xab"},
      {"broken UTF-8",
       bracketed("a\xc3"
                 "b"),
       "ab"},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes.data(), c.bytes.size());
    // However long, a paste takes one place among the waiting keys.
    EXPECT_EQ(d.waiting(), 1u) << c.what;
    std::optional<std::string> text = d.takePaste();
    ASSERT_TRUE(text.has_value()) << c.what;
    EXPECT_EQ(*text, c.text) << c.what;
    EXPECT_FALSE(d.hasKey()) << c.what;
  }
}

TEST(KeyDecoder, PasteKeepsItsPlaceAmongTheKeys) {
  KeyDecoder d;
  // 300 characters are far beyond fifteen keys, yet with x and y this is only three places, so
  // nothing is dropped.
  const std::string bytes = "x" + bracketed(std::string(300, 'p')) + "y";
  d.feed(bytes.data(), bytes.size());
  // takePaste answers only when the paste is next in line, and leaves the x where it was.
  EXPECT_FALSE(d.takePaste());  // x comes first
  EXPECT_EQ(d.take(), 'x');
  std::optional<std::string> text = d.takePaste();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, std::string(300, 'p'));
  EXPECT_EQ(d.take(), 'y');

  // A reader of keys drops a paste in its way.
  d.feed(bytes.data(), bytes.size());
  EXPECT_EQ(d.take(), 'x');
  // take passes over the paste to reach the y, and the text is lost with it.
  EXPECT_EQ(d.take(), 'y');
  EXPECT_EQ(d.take(), -1);

  // Split across reads, and an end that never comes.
  KeyDecoder split;
  split.feed("\x1b[200~ab", 8);
  // Even the closing mark is cut in two. Its first part must be held and not taken as pasted text.
  split.feed("c\x1b[20", 5);
  EXPECT_TRUE(split.pending());
  split.feed("1~", 2);
  EXPECT_EQ(split.takePaste().value_or("?"), "abc");
  split.feed("\x1b[200~de", 8);
  // Ends a paste whose closing mark never came and keeps what had arrived, unlike a key sequence
  // cut short, which is dropped.
  split.timeout();
  EXPECT_EQ(split.takePaste().value_or("?"), "de");
}
