// The text-screen library's colour calls on the text attribute.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/screen/crt.h"
#include "platform/screen/headless.h"

TEST(Crt, TextColorKeepsTheBackgroundAndBlinksAbove15) {
  platform::HeadlessMachine m;
  struct Case {
    int color;
    uint8_t attr;  // starting from light grey on blue
  } cases[] = {
      {14, 0x1E},        // yellow
      {15 + 128, 0x9F},  // white, blinking
      {16, 0x90},        // above 15: its low four bits, blinking
      {20, 0x94},       {127, 0x9F},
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

// A whole key takes both codes of an extended key; readKey takes one code at
// a time and leaves the scan code for the next reader.
TEST(Crt, ReadWholeKeyTakesBothCodesOfAnExtendedKey) {
  platform::HeadlessMachine m;
  m.extended(59);  // F1: 0 then 59, the code of ';'
  m.key(';');
  m.extended(72);
  m.key(0);  // a 0 with nothing behind it
  const Key f1 = crt::readWholeKey();
  EXPECT_TRUE(f1.isScan(59));
  EXPECT_FALSE(f1.isCharacter(';'));
  const Key semicolon = crt::readWholeKey();
  EXPECT_TRUE(semicolon.isCharacter(';'));
  EXPECT_FALSE(semicolon.isScan(59));
  EXPECT_EQ(0, crt::readKey());
  EXPECT_TRUE(crt::keyPressed());
  EXPECT_EQ(72, crt::readKey());
  const Key zero = crt::readWholeKey();
  EXPECT_TRUE(zero.isCharacter(0));
  EXPECT_EQ(0, m.scriptLeft());
}

// Mouse events keep their place among the keys for a reader that takes
// them; every other reader passes over them to the next key.
TEST(Crt, MouseEventsKeepTheirPlaceAmongTheKeys) {
  using Kind = platform::MouseEvent::Kind;
  platform::HeadlessMachine m;
  m.key('a');
  m.click(3, 5);
  m.extended(72);
  m.mouse({Kind::WheelDown, 10, 20});
  m.mouse({Kind::WheelUp, 0, 0});
  m.key('b');
  m.click(1, 1);
  m.key('c');  // read by a reader of keys alone: the click before it is dropped
  m.mouse({Kind::WheelDown, 0, 0});
  m.key('d');
  std::string seen;
  for (int i = 0; i < 7; ++i) {
    Key key;
    if (std::optional<platform::MouseEvent> e = crt::readWholeKeyOrMouse(key)) {
      const char* kinds[] = {"click", "up", "down"};
      seen += std::string("[") + kinds[static_cast<int>(e->kind)] + " " + std::to_string(e->column) + "," +
              std::to_string(e->row) + "]";
    } else {
      seen += key.extended ? "(" + std::to_string(key.code) + ")" : std::string(1, static_cast<char>(key.code));
    }
  }
  EXPECT_EQ("a[click 2,4](72)[down 10,20][up 0,0]b[click 0,0]", seen);
  EXPECT_TRUE(crt::readWholeKey().isCharacter('c'));
  EXPECT_TRUE(crt::readWholeKey().isCharacter('d'));
  EXPECT_EQ(0, m.scriptLeft());
}

TEST(Crt, RightAlignedTakesTheRoomAWideNumberNeeds) {
  struct Case {
    long value;
    int width;
    const char* text;
  } cases[] = {{0, 4, "   0"}, {-2, 3, " -2"}, {12345, 4, "12345"}, {-32768, 5, "-32768"}, {7, 0, "7"}};
  platform::HeadlessMachine m;
  crt::resetState();
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, crt::rightAligned(c.value, c.width)) << c.value;
    crt::gotoXY(1, 1);
    crt::write("########");
    crt::gotoXY(2, 1);
    crt::write(c.value, c.width);
    EXPECT_EQ(std::string("#") + c.text, m.text(1, 1, static_cast<int>(std::strlen(c.text)) + 1))
        << "written at the cursor";
  }
}

// A counter shown during long work reaches the display at once, then at
// most once in every interval, however often it changes.
TEST(Crt, ProgressIsPresentedAtABoundedRate) {
  platform::HeadlessMachine m;
  crt::resetState();
  const int before = m.presents();
  for (int i = 0; i < 1000; ++i) crt::presentProgress();
  EXPECT_EQ(before + 1, m.presents()) << "the first at once, then none while no time passes";
  crt::delay(crt::kProgressIntervalMs - 1);  // presents once itself
  crt::presentProgress();
  EXPECT_EQ(before + 2, m.presents());
  crt::delay(1);
  for (int i = 0; i < 1000; ++i) crt::presentProgress();
  EXPECT_EQ(before + 4, m.presents()) << "one more once the interval has passed";
}
