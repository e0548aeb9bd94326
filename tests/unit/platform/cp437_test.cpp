#include "platform/core/cp437.h"

#include <gtest/gtest.h>

namespace cp = platform::cp437;

namespace {

TEST(Cp437, CharactersTheScreensUse) {
  struct {
    int c;
    char32_t u;
    char ascii;
  } cases[] = {
      {0, U' ', ' '},        {16, U'\u25BA', '>'},  {176, U'\u2591', ':'}, {205, U'\u2550', '='}, {179, U'\u2502', '|'},
      {213, U'\u2552', '+'}, {184, U'\u2555', '+'}, {212, U'\u2558', '+'}, {190, U'\u255B', '+'}, {219, U'\u2588', '#'},
      {130, U'\u00E9', 'e'}, {154, U'\u00DC', 'U'}, {225, U'\u00DF', 'B'}, {127, U'\u2302', '^'}, {255, U'\u00A0', ' '},
      {'A', U'A', 'A'},      {1, U'\u263A', 'o'},   {31, U'\u25BC', 'v'},  {196, U'\u2500', '-'},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(cp::toUnicode(static_cast<uint8_t>(k.c)), k.u) << k.c;
    EXPECT_EQ(cp::toAscii(static_cast<uint8_t>(k.c)), k.ascii) << k.c;
  }
}

TEST(Cp437, AsciiStandInsArePrintable) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int c = 0; c < 256; ++c) {
    char a = cp::toAscii(static_cast<uint8_t>(c));
    EXPECT_GE(a, 32) << c;
    EXPECT_LE(a, 126) << c;
  }
}

// Code 0 is left out because it becomes a space, which has to come back as 32.
TEST(Cp437, EveryCharacterComesBackFromItsUnicode) {
  // Each of 1..255 has its own code point, and the reverse map finds it.
  for (int c = 1; c < 256; ++c) EXPECT_EQ(cp::fromUnicode(cp::toUnicode(static_cast<uint8_t>(c))), c) << c;
}

TEST(Cp437, UnicodeWithoutACharacter) {
  EXPECT_EQ(cp::fromUnicode(U'\u4E2D'), -1);
  EXPECT_EQ(cp::fromUnicode(U'\u00E8'), 138);  // è
  // The reverse map accepts more than the forward one yields: 225 itself becomes U+00DF.
  EXPECT_EQ(cp::fromUnicode(U'\u03B2'), 225);  // beta typed for sharp s
  EXPECT_EQ(cp::fromUnicode(U'\u00C0'), -1);   // À is not in the set
}

}  // namespace

namespace {

TEST(Cp437, TerminalTextInUtf8OrAscii) {
  // C4 is 196, the horizontal line, and 82 is 130, the e acute.
  const std::string line = "  \xC4\xC4 Cannot find \x82\r\n";
  EXPECT_EQ(cp::toTerminalText(line, true), "  \u2500\u2500 Cannot find \u00E9\r\n");
  EXPECT_EQ(cp::toTerminalText(line, false), "  -- Cannot find e\r\n");
  EXPECT_EQ(cp::toTerminalText("\xB0\t", true), "\u2591\t");  // three bytes, the tab kept
}

}  // namespace
