// The window's console: SDL's events become keys, pastes and mouse events in
// the order they came, the close request is the Esc key, and input waits in
// a buffer of the PC's size.
#include "platform/window/window_console.h"

#include "gtest/gtest.h"
#include "platform/machine/system_clock.h"
#include "tests/unit/window/sdl_fixture.h"

namespace {

using platform::MouseEvent;
using window_test::pcFont;

// The helpers build an SDL_Event by hand and pass it straight to handle, so the order of calls in
// a test is the order of arrival.
class WindowConsoleTest : public window_test::OffscreenVideo {
 protected:
  void SetUp() override {
    // At scale 2 the page takes 1280 by 800 pixels, which leaves margins of (1400 - 1280) / 2 = 60
    // and (900 - 800) / 2 = 50.
    window_ = open(1400, 900);  // the page at scale 2, at 60, 50
    screen_ = std::make_unique<platform::WindowScreen>(window_, pcFont());
    console_ = std::make_unique<platform::WindowConsole>(*screen_, clock_);
    console_->present(platform::VideoPage{});
  }

  // Sends only the key press. For a printable key SDL also sends its text as a second event, so a
  // test that wants both calls text after this.
  void keyDown(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    console_->handle(e);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    console_->handle(e);
  }
  void click(int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    console_->handle(e);
  }
  // Every key byte waiting, in order.
  std::vector<int> keys() {
    std::vector<int> out;
    // The loop ends on a negative value, not on 0, because 0 is itself a key byte: the first of
    // the two an extended key gives.
    for (int k = console_->takeKey(); k >= 0; k = console_->takeKey()) out.push_back(k);
    return out;
  }

  // Members are destroyed in reverse order, so the console goes before the screen and the clock it
  // was built on.
  platform::SystemClock clock_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<platform::WindowScreen> screen_;
  std::unique_ptr<platform::WindowConsole> console_;
};

TEST_F(WindowConsoleTest, KeysAndTheirTextComeOnceEach) {
  keyDown(SDLK_a);
  text("a");
  keyDown(SDLK_1, KMOD_LALT);  // F1; the "1" the system may type with it is not typed again
  text("1");
  keyDown(SDLK_c, KMOD_LCTRL);
  keyDown(SDLK_RETURN);
  text("\xC3\xA9");
  keyDown(SDLK_DOWN);
  EXPECT_TRUE(console_->waitInput(0));
  // Alt-1 gives 0, 59 and Down gives 0, 80; the é typed as two UTF-8 bytes is the single byte 130.
  EXPECT_EQ((std::vector<int>{'a', 0, 59, 3, 13, 130, 0, 80}), keys());
  EXPECT_FALSE(console_->waitInput(0));
}

TEST_F(WindowConsoleTest, ClosingTheWindowIsTheEscKey) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  console_->handle(e);
  EXPECT_EQ((std::vector<int>{27}), keys());
}

TEST_F(WindowConsoleTest, ClicksAndTheWheelGiveTheCellUnderThePointer) {
  // A cell is 16 by 32 pixels here: (255 - 60) / 16 is column 12 and (241 - 50) / 32 is row 5, on
  // that row's last pixel line.
  click(60 + 16 * 12 + 3, 50 + 32 * 5 + 31);
  click(10, 10);                      // beside the page: nothing
  click(200, 200, SDL_BUTTON_RIGHT);  // another button: nothing
  keyDown(SDLK_x, KMOD_LCTRL);
  ASSERT_TRUE(console_->waitInput(0));
  // The mouse event has to be taken before the keys, since taking Ctrl-X would drop the click that
  // came ahead of it.
  const std::optional<MouseEvent> m = console_->takeMouse();
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(MouseEvent::Kind::Click, m->kind);
  EXPECT_EQ(12, m->column);
  EXPECT_EQ(5, m->row);
  EXPECT_FALSE(console_->takePaste().has_value());
  EXPECT_EQ((std::vector<int>{24}), keys());
}

TEST_F(WindowConsoleTest, AKeyTakenDropsTheMouseEventsAndPastesBeforeIt) {
  click(100, 100);
  SDL_SetClipboardText("two\nlines");
  keyDown(SDLK_v, KMOD_LCTRL);
  click(100, 100);
  keyDown(SDLK_b, KMOD_LCTRL);
  // Ctrl-B came last, so taking it discards both clicks and the paste, and the wait below finds
  // nothing.
  EXPECT_EQ(2, console_->takeKey());
  EXPECT_FALSE(console_->waitInput(0));

  keyDown(SDLK_v, KMOD_LCTRL);
  ASSERT_TRUE(console_->waitInput(0));
  EXPECT_FALSE(console_->takeMouse().has_value());
  // The line break in the clipboard text arrives as a space.
  EXPECT_EQ(std::optional<std::string>("two lines"), console_->takePaste());
}

TEST_F(WindowConsoleTest, TheBufferHoldsWhatThePcsHolds) {
  // The count typed has to be above kMaxWaiting, or nothing would be turned away.
  for (int i = 0; i < 20; ++i) text("x");
  EXPECT_EQ(platform::WindowInput::kMaxWaiting, keys().size());
}

TEST_F(WindowConsoleTest, WaitingEndsAtItsDeadlineWithNothingTyped) {
  const int64_t before = clock_.monotonicMs();
  EXPECT_FALSE(console_->waitInput(30));
  // Only the lower bound is checked, as a busy machine may wake later than asked.
  EXPECT_GE(clock_.monotonicMs() - before, 30);
}

}  // namespace
