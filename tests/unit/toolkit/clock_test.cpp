/*
 * Checks the title-window clock, the waits that keep it running and the question of whether the
 * display has colour, all on a scripted machine. A test sets the machine's time and queues keys or
 * clicks, calls the toolkit, then reads back screen cells, attributes and elapsed time. The
 * fixture must make its own screen active first, because the drawing code takes its colours and
 * clock switch from there.
 */
#include "toolkit/clock.h"
#include "headless_fixture.h"
#include "toolkit/screen.h"

class ClockTest : public HeadlessTest {
 protected:
  explicit ClockTest(platform::ColorCapability display = platform::ColorCapability::Color) : HeadlessTest(display) {}
  void SetUp() override {
    HeadlessTest::SetUp();
    colors.titleText = 10;
    colors.titleBackground = 1;
    ScreenContext screen;
    // The screen holds pointers to these members, so a test can change clockOn or a colour after
    // SetUp and the toolkit sees it.
    screen.colors = &colors;
    screen.clockOn = &clockOn;
    setActiveScreen(screen);
  }
  ColorScheme colors;
  bool clockOn = true;
};

// Midnight and noon both show as 12: hour 0 gives 12 AM, hour 12 gives 12 PM, and 13 wraps to 01
// PM.
TEST_F(ClockTest, TimeTexts) {
  struct Case {
    int h, mi, s;
    const char* time;
    const char* amPm;
  } cases[] = {{0, 5, 9, "12:05:09", " AM"},    {12, 0, 0, "12:00:00", " PM"}, {13, 7, 0, "01:07:00", " PM"},
               {11, 59, 59, "11:59:59", " AM"}, {23, 0, 1, "11:00:01", " PM"}, {3, 4, 5, "03:04:05", " AM"}};
  for (const Case& c : cases) {
    m.setNow({1991, 12, 20, c.h, c.mi, c.s, 0});
    std::string time, amPm;
    timeText(time, amPm);
    EXPECT_EQ(c.time, time);
    EXPECT_EQ(c.amPm, amPm);
  }
}

TEST_F(ClockTest, DateTexts) {
  struct Case {
    int y, mo, d;
    const char* text;
  } cases[] = {{2005, 3, 1, "03/01/05."}, {1991, 12, 20, "12/20/91."}, {2000, 1, 9, "01/09/00."}};
  for (const Case& c : cases) {
    m.setNow({c.y, c.mo, c.d, 10, 0, 0, 0});
    std::string date;
    dateText(date);
    EXPECT_EQ(c.text, date);
  }
}

TEST_F(ClockTest, ClockLineInTheTitleWindow) {
  m.setNow({1991, 12, 20, 15, 4, 5, 0});
  drawClock();
  EXPECT_EQ("12/20/91. - 03:04:05 PM", at(51, 5, 23));
  // Background 1 in the high four bits and text 10 in the low four make 0x1A; the 23 characters
  // fill columns 51 to 73.
  EXPECT_EQ(0x1A, attr(51, 5));
  EXPECT_EQ(0x1A, attr(73, 5));
}

TEST_F(ClockTest, WaitForKeyKeepsTheClockAndSleeps) {
  m.setNow({1991, 12, 20, 15, 4, 5, 0});
  // 2.5 seconds after 15:04:05 the last whole second shown is 07.
  m.keyAt(2500, 'x');
  waitForKey();
  EXPECT_EQ("12/20/91. - 03:04:07 PM", at(51, 5, 23));  // redrawn as the seconds passed
  EXPECT_TRUE(crt::keyPressed());                       // waiting, not read
  EXPECT_EQ('x', crt::readKey());
  EXPECT_LE(m.presents(), 4);  // one present per second waited, not a spin
}

// A screen that reads keys alone passes over a click and keeps its clock
// running to the key; one that takes the mouse stops at the click.
TEST_F(ClockTest, AClickIsNoKeyToWaitForKey) {
  m.setNow({1991, 12, 20, 15, 4, 5, 0});
  m.click(10, 10);
  m.keyAt(2500, 'x');
  waitForKey();
  EXPECT_EQ("12/20/91. - 03:04:07 PM", at(51, 5, 23));
  EXPECT_EQ('x', crt::readKey());

  m.click(10, 10);
  m.keyAt(5000, 'y');
  const int64_t before = m.elapsedMs();
  waitForKeyOrMouse();
  EXPECT_EQ(before, m.elapsedMs());
  Key key;
  // Takes the click off the queue, so that the next read gets the key behind it.
  EXPECT_TRUE(crt::readWholeKeyOrMouse(key));
  EXPECT_EQ('y', crt::readKey());
}

TEST_F(ClockTest, ClockOffReturnsAtOnce) {
  clockOn = false;
  m.keyAt(5000, 'x');
  waitForKey();
  // With no clock to redraw, the wait is left to whoever reads the key.
  EXPECT_EQ(0, m.elapsedMs());
  EXPECT_EQ(std::string(23, ' '), at(51, 5, 23));
}

class UnknownDisplayTest : public ClockTest {
 protected:
  UnknownDisplayTest() : ClockTest(platform::ColorCapability::Unknown) {}
};

TEST_F(UnknownDisplayTest, NoticeWaitsForAKeyThenSaysMonochrome) {
  colors.messageFrame = 15;
  colors.messageBackground = 1;
  crt::write("under");
  EXPECT_THROW(isColorDisplay(), platform::ScriptExhausted);  // it waits for a key
  const std::string first = "I can`t determine what kind of monitor you have.";
  EXPECT_EQ(first, at(11, 11, static_cast<int>(first.size())));
  EXPECT_EQ("The default will be Monochrome.", at(11, 12, 31));
  EXPECT_EQ("Press any key...", at(11, 14, 16));
  // The throw cut the first call short, so the stack starts afresh and the final depth of 0 speaks
  // for the second call alone.
  initWindowStack();
  m.key('q');
  crt::gotoXY(1, 1);
  EXPECT_FALSE(isColorDisplay());
  EXPECT_EQ(0, windowStack().windowDepth);
}

TEST_F(ClockTest, ColourTerminalIsAColourDisplay) { EXPECT_TRUE(isColorDisplay()); }
