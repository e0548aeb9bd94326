// Teletype text on the page: the control characters a program's output
// holds, and its bytes as UTF-8 or as the PC's own set.
#include "platform/screen/teletype.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

using platform::Teletype;
using platform::VideoPage;

// Gives the raw cell bytes of the PC set, not UTF-8.
std::string rowOf(const VideoPage& page, int row, int n) {
  std::string s;
  for (int col = 0; col < n; ++col) s.push_back(static_cast<char>(page.charAt(col, row)));
  return s;
}

TEST(Teletype, ControlsAndBytesAsAPcScreenTakesThem) {
  struct Case {
    const char* what;
    std::vector<std::string> writes;
    std::string row0;
    int column, bells;
  };
  // UTF-8 is turned into the set's byte where there is one: U+2500 becomes C4 and é becomes 82.
  // Otherwise its bytes are shown singly, as for the euro sign or for C4 B3, a well-formed pair
  // whose character the set lacks. A tab after one character goes to column 8, so b leaves the
  // cursor at 9.
  const Case cases[] = {
      {"carriage return", {"abcd\rX"}, "Xbcd", 1, 0},
      {"backspace", {"ab\bX"}, "aX  ", 2, 0},
      {"backspace at the start", {"\bX"}, "X   ", 1, 0},
      {"tab", {"a\tb"}, "a       b", 9, 0},
      {"bells, not shown", {"a\a\ab"}, "ab  ", 2, 2},
      {"UTF-8 of the set", {"\xE2\x94\x80\xC3\xA9"}, "\xC4\x82  ", 2, 0},
      {"UTF-8 cut between writes", {"\xE2\x94", "\x80!"}, "\xC4!  ", 2, 0},
      {"bytes of the set", {"\xC4\xB3\xE2!"}, "\xC4\xB3\xE2!", 4, 0},
      {"UTF-8 the set has not", {"\xE2\x82\xAC"}, "\xE2\x82\xAC ", 3, 0},
      {"control characters as glyphs", {"\x01\x1A"}, "\x01\x1A  ", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VideoPage page;
    for (int col = 0; col < VideoPage::kColumns; ++col) page.put(col, 0, ' ', 0x1F);
    Teletype t(page);
    int bells = 0;
    // One Teletype takes all the pieces, so the start of a cut character is held until the next
    // write.
    for (const std::string& w : c.writes) bells += t.write(w);
    EXPECT_EQ(c.row0, rowOf(page, 0, static_cast<int>(c.row0.size())));
    EXPECT_EQ(c.column, page.cursorColumn);
    EXPECT_EQ(0, page.cursorRow);
    EXPECT_EQ(c.bells, bells);
    EXPECT_EQ(0x1F, page.attrAt(0, 0));  // the cell's colours kept
  }
}

TEST(Teletype, ACutCharacterAtTheEndIsWrittenAsBytes) {
  VideoPage page;
  Teletype t(page);
  t.write("a\xE2\x94");
  // Still 1: the two bytes wait for a third until finish() gives up on it.
  EXPECT_EQ(1, page.cursorColumn);
  t.finish();
  EXPECT_EQ("a\xE2\x94", rowOf(page, 0, 3));
}

TEST(Teletype, LinesWrapAndTheBottomScrolls) {
  VideoPage page;
  // Each row is marked with its own letter, so B at the top proves a scroll of exactly one row.
  for (int row = 0; row < VideoPage::kRows; ++row) page.put(0, row, static_cast<uint8_t>('A' + row), 0x1F);
  page.cursorRow = VideoPage::kRows - 1;
  page.cursorColumn = 78;
  Teletype t(page);
  t.write("xy");  // the 80th character: the cursor in the next row, the page scrolled
  EXPECT_EQ(0, page.cursorColumn);
  EXPECT_EQ(VideoPage::kRows - 1, page.cursorRow);
  EXPECT_EQ('B', page.charAt(0, 0));
  EXPECT_EQ('y', page.charAt(79, VideoPage::kRows - 2));
  EXPECT_EQ(' ', page.charAt(0, VideoPage::kRows - 1));
  // The row scrolled in is blank in 0x07, not in the page's former 0x1F.
  EXPECT_EQ(0x07, page.attrAt(0, VideoPage::kRows - 1));
  t.write("z\n");
  EXPECT_EQ('z', page.charAt(0, VideoPage::kRows - 2));
  // A needless new line would scroll z up once more.
  t.startLine();  // at a row's start already: stays
  EXPECT_EQ('z', page.charAt(0, VideoPage::kRows - 2));
}

}  // namespace
