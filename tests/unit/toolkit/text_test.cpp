// Upper case of the letters a to z only.
#include <gtest/gtest.h>

#include "toolkit/text.h"

namespace {

TEST(TextTest, UpperCaseChangesOnlyTheLettersAToZ) {
  EXPECT_EQ("PINE VALLEY {}@`[] 1", upperCaseLetters("Pine valley {}@`[] 1"));
  EXPECT_EQ("\x81\xE1\xFF", upperCaseLetters("\x81\xE1\xFF")) << "bytes of the PC character set stay";
}

}  // namespace
