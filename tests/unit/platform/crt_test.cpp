// The text-screen library's colour calls on the text attribute.
#include <gtest/gtest.h>

#include "platform/crt.h"
#include "platform/headless.h"

TEST(Crt, TextColorKeepsTheBackgroundAndBlinksAbove15) {
  platform::HeadlessMachine m;
  struct Case {
    int color;
    uint8_t attr;  // starting from light grey on blue
  } cases[] = {
      {14, 0x1E},        // yellow
      {15 + 128, 0x9F},  // white, blinking
      {16, 0x90},        // above 15: its low four bits, blinking
      {20, 0x94},
      {127, 0x9F},
  };
  for (const Case& c : cases) {
    crt::state().textAttr = 0x17;
    crt::textColor(c.color);
    EXPECT_EQ(c.attr, crt::state().textAttr) << c.color;
  }
  crt::state().textAttr = 0x9E;
  crt::textBackground(12);  // only the low three bits: red
  EXPECT_EQ(0xCE, crt::state().textAttr);
}
