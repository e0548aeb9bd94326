// The message windows and the yes/no questions: what each takes as an
// answer, what it echoes and when it rings the bell.
#include "toolkit/messages.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

#include "headless_fixture.h"
#include "toolkit/screen.h"

namespace {

class MessagesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Saved before the fixture's own context goes in, which points at colors; TearDown puts it
    // back before colors is destroyed.
    saved_ = activeScreen();
    colors.messageFrame = 15;
    colors.messageBackground = 1;
    ScreenContext screen;
    screen.colors = &colors;
    setActiveScreen(screen);
  }
  void TearDown() override {
    setActiveScreen(saved_);
    HeadlessTest::TearDown();
  }

  ColorScheme colors;
  ScreenContext saved_;
};

// One scripted key: a character, or an extended key given as -scan.
void type(platform::HeadlessMachine& m, int key) {
  // The sign tells the two kinds apart: -59 is sent as extended key 59, 'y' as the character
  // itself.
  if (key < 0) m.extended(-key);
  else m.key(key);
}

// The headless machine, with a look at the screen whenever the program lets
// time pass (a timed message is shown during such a wait).
class SleepWatcher : public platform::HeadlessMachine {
 public:
  std::function<void(int ms)> onSleep;
  // The callback runs before the base class handles the wait, so it sees the screen as it stood
  // when the wait began.
  void sleep(int ms) override {
    if (onSleep) onSleep(ms);
    HeadlessMachine::sleep(ms);
  }
};

// Needs a SleepWatcher as its machine, so it does the fixture's set-up itself, with the machine
// made before the window stack.
TEST(TimedMessage, ShowsForOneSecondAfterTheBellThenRestoresTheScreen) {
  SleepWatcher m;
  initWindowStack();
  ColorScheme colors;
  colors.messageFrame = 15;
  colors.messageBackground = 1;
  const ScreenContext saved = activeScreen();
  ScreenContext screen;
  screen.colors = &colors;
  setActiveScreen(screen);
  struct Case {
    const char* name;
    std::function<void()> show;
    WindowRect rect;
    // Background in the high four bits, foreground in the low: 15 on 1 is 0x1F, 14 on 0 is 0x0E.
    uint8_t frameAttr;
    const char* text;
  } cases[] = {
      {"the message window",
       [] { showTimedMessage(" End of file reached."); },
       {20, 10, 60, 13},
       0x1F,
       " End of file reached."},
      {"a rectangle and colours of its own",
       [] {
         showTimedMessage(WindowRect{20, 9, 60, 12}, 14, 0, "Integer number expected.");
       },
       {20, 9, 60, 12},
       0x0E,
       "Integer number expected."},
  };
  for (const Case& c : cases) {
    // Puts a row of text under both windows, so that merely blanking the area on closing would not
    // pass as restoring it.
    writeDirect(0, 10, 0x2A, std::string(80, '#'));
    uint8_t before[platform::VideoPage::kSize];
    std::memcpy(before, m.page().bytes, sizeof before);
    // Both cases ring and wait on the same machine, so bells and time are measured from here.
    const int bells = m.bells();
    const int64_t start = m.elapsedMs();
    int waits = 0;
    // Captures locals of this loop pass by reference, so the callback is cleared once show()
    // returns.
    m.onSleep = [&](int ms) {
      ++waits;
      EXPECT_EQ(1000, ms) << c.name;
      EXPECT_EQ(bells + 1, m.bells()) << c.name;
      EXPECT_EQ(0xD5, m.charAt(c.rect.left, c.rect.top)) << c.name;
      EXPECT_EQ(0xBE, m.charAt(c.rect.right, c.rect.bottom)) << c.name;
      EXPECT_EQ(c.frameAttr, m.attrAt(c.rect.left, c.rect.top)) << c.name;
      const std::string text = c.text;
      EXPECT_EQ(text, m.text(c.rect.left + 1, c.rect.top + 1, static_cast<int>(text.size()))) << c.name;
    };
    c.show();
    m.onSleep = nullptr;
    // Also proves that the checks inside the callback ran at all.
    EXPECT_EQ(1, waits) << c.name;
    EXPECT_EQ(1000, m.elapsedMs() - start) << c.name;
    EXPECT_EQ(0, std::memcmp(before, m.page().bytes, sizeof before)) << c.name;
    EXPECT_EQ(0, windowStack().windowDepth) << c.name;
  }
  setActiveScreen(saved);
}

struct Question {
  const char* name;
  bool (*ask)();
  std::vector<int> keys;
  bool answer;
  int bells;
  char echo;  // what stands at the cursor afterwards; ' ' for nothing
};

// GoogleTest finds this by its parameter type and prints the name instead of the raw bytes of a
// Question.
void PrintTo(const Question& q, std::ostream* os) { *os << q.name; }

class Questions : public MessagesTest, public testing::WithParamInterface<Question> {};

TEST_P(Questions, TakeTheirAnswerAsDescribed) {
  const Question& q = GetParam();
  for (int key : q.keys) type(m, key);
  // Fixes the cell where an echo must appear, which is read back below.
  crt::gotoXY(1, 1);
  EXPECT_EQ(q.answer, q.ask());
  // Each parameter gets a fresh fixture and machine, so the total is compared directly.
  EXPECT_EQ(q.bells, m.bells());
  EXPECT_EQ(q.echo, static_cast<char>(m.charAt(1, 1)));
  EXPECT_EQ(0u, m.scriptLeft());
}

constexpr int kF1 = -59;

// With the bell, Enter, Esc, F1 and 'x' are each refused with one ring and 'Y' then answers, hence
// 4; the extended key counts once.
INSTANTIATE_TEST_SUITE_P(
    All, Questions,
    testing::Values(
        Question{"quiet y", readYesOrNoQuietly, {'y'}, true, 0, ' '},
        Question{"quiet ignores others silently", readYesOrNoQuietly, {13, 27, kF1, 'x', 'N'}, false, 0, ' '},
        Question{"with bell rings for each wrong key", readYesOrNoWithBell, {13, 27, kF1, 'x', 'Y'}, true, 4, ' '},
        Question{"with bell n", readYesOrNoWithBell, {'n'}, false, 0, ' '},
        Question{"one key y echoed", readOneKeyEchoedIsYes, {'y'}, true, 0, 'Y'},
        Question{"one key other is no, echoed", readOneKeyEchoedIsYes, {'q'}, false, 0, 'Q'},
        Question{"one key extended is no, not echoed", readOneKeyEchoedIsYes, {kF1}, false, 0, ' '}),
    [](const testing::TestParamInfo<Question>& p) {
      // Test names may hold only letters, digits and underscores: "quiet y" becomes "quiet_y". The
      // results must stay distinct within the suite.
      std::string name = p.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(MessagesTest, ChoiceTakesOnlyItsLettersInEitherCase) {
  // 'x' and the extended key are passed over and 't' comes back as 'T'. The int{} wrappers give
  // the list one element type, which the loop needs to deduce it.
  for (int key : {int{'x'}, -30, int{'t'}}) type(m, key);  // -30: the scan code of A
  EXPECT_EQ('T', readChoiceQuietly("FT"));
  for (int key : {int{'c'}, int{'b'}}) type(m, key);
  EXPECT_EQ('B', readChoiceQuietly("AB"));
  EXPECT_EQ(0, m.bells());
}

}  // namespace
