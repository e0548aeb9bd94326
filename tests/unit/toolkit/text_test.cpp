// The small text helpers: numbers right-aligned, upper case of the letters a to z only.
#include <gtest/gtest.h>

#include "toolkit/text.h"

namespace {

TEST(TextTest, RightAlignedTakesTheRoomAWideNumberNeeds) {
  struct Case {
    long value;
    int width;
    const char* text;
  } cases[] = {{0, 4, "   0"}, {-2, 3, " -2"}, {12345, 4, "12345"}, {-32768, 5, "-32768"}, {7, 0, "7"}};
  for (const Case& c : cases) EXPECT_EQ(c.text, rightAligned(c.value, c.width)) << c.value;
}

TEST(TextTest, UpperCaseChangesOnlyTheLettersAToZ) {
  EXPECT_EQ("PINE VALLEY {}@`[] 1", upperCaseLetters("Pine valley {}@`[] 1"));
  EXPECT_EQ("\x81\xE1\xFF", upperCaseLetters("\x81\xE1\xFF")) << "bytes of the PC character set stay";
}

}  // namespace
