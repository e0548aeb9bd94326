// A child program run from the window: its standard output and error shown
// on the window's page as teletype text after what the page shows, through
// the child-process service the course modules use; the exit line held
// until a key; the program's page back after it.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "platform/machine/machine.h"
#include "platform/machine/system_clock.h"
#include "platform/window/window_console.h"
#include "tests/unit/window/sdl_fixture.h"

namespace {

using platform::VideoPage;
using window_test::pcFont;

constexpr uint8_t kWindowAttr = 0x1F;  // white on blue: the program's page

class WindowChildTest : public window_test::OffscreenVideo {
 protected:
  void SetUp() override {
    screen_ = std::make_unique<platform::WindowScreen>(open(640, 400), pcFont());  // scale 1
    console_ = std::make_unique<platform::WindowConsole>(*screen_, clock_);
    platform::installMachine(platform::Services{.console = console_.get(), .clock = &clock_});
    VideoPage page;
    for (int row = 0; row < VideoPage::kRows; ++row)
      for (int col = 0; col < VideoPage::kColumns; ++col) page.put(col, row, ' ', kWindowAttr);
    const std::string shown = " Sort in progress...";
    for (size_t i = 0; i < shown.size(); ++i) page.put(1 + static_cast<int>(i), 1, shown[i], kWindowAttr);
    page.cursorColumn = 1 + static_cast<int>(shown.size());
    page.cursorRow = 1;
    page.cursorStart = 0x20;  // hidden
    page.cursorEnd = 0;
    console_->present(page);
  }
  void TearDown() override {
    platform::installMachine(platform::Services{});
    OffscreenVideo::TearDown();
  }

  // The glyph shown in the cell, read from the window's pixels: the first
  // of the font's glyphs (printable ones first) whose pixels are the cell's
  // in the attribute's foreground colour; -1 when none is.
  int glyphIn(int column, int row, uint8_t attr) const {
    const platform::Rgb fg = platform::kPcPalette[attr & 15];
    for (int k = 0; k < 256; ++k) {
      const auto glyph = static_cast<uint8_t>((k + 32) % 256);
      bool all = true;
      for (int y = 0; y < 16 && all; ++y)
        for (int x = 0; x < 8 && all; ++x) {
          const platform::Rgb c = screen_->pixelAt(column * 8 + x, row * 16 + y);
          const bool lit = c.r == fg.r && c.g == fg.g && c.b == fg.b;
          all = lit == pcFont().pixel(glyph, x, y);
        }
      if (all) return glyph;
    }
    return -1;
  }
  // The text of n cells of the row from a column, as the window shows it.
  std::string shownText(int column, int row, int n, uint8_t attr) const {
    std::string s;
    for (int i = 0; i < n; ++i) {
      const int g = glyphIn(column + i, row, attr);
      s.push_back(g < 0 ? '?' : static_cast<char>(g));
    }
    return s;
  }
  int run(const std::string& script, const platform::ChildProcesses::AtEnd& atEnd) {
    int status = -1;
    EXPECT_EQ(0, platform::childProcesses().run("/bin/sh", {"-c", script}, status, atEnd));
    return status;
  }
  void pushKey(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }

  platform::SystemClock clock_;
  std::unique_ptr<platform::WindowScreen> screen_;
  std::unique_ptr<platform::WindowConsole> console_;
};

// Lines of standard output and error from the row below the cursor, in the
// cells' own colours; CR, LF and tabs as a PC's screen takes them; the PC's
// line characters whether written in UTF-8 or as their own bytes; and the
// program's page back once the child has ended.
TEST_F(WindowChildTest, TheChildsOutputIsTeletypeTextAfterThePage) {
  const std::string script =
      "printf 'Sorting...\\n\\nxxxx\\rOpening data file\\n'; printf 'on error\\n' >&2; "
      "printf 'Input routine \\342\\224\\200\\304 sending\\tN\\n'";
  const int status = run(script, [&](int) {
    EXPECT_EQ(" Sort in progress...", shownText(1, 1, 20, kWindowAttr));
    EXPECT_EQ("Sorting...   ", shownText(0, 2, 13, kWindowAttr));
    EXPECT_EQ("          ", shownText(0, 3, 10, kWindowAttr));
    EXPECT_EQ("Opening data file ", shownText(0, 4, 18, kWindowAttr));
    EXPECT_EQ("on error", shownText(0, 5, 8, kWindowAttr));
    EXPECT_EQ("Input routine \xC4\xC4 sending        N", shownText(0, 6, 33, kWindowAttr));
  });
  EXPECT_EQ(0, status);
  EXPECT_EQ("                    ", shownText(0, 2, 20, kWindowAttr));
  EXPECT_EQ(" Sort in progress...", shownText(1, 1, 20, kWindowAttr));
}

// At the bottom the page scrolls up as a PC's screen does, the new rows
// light grey on black; after a line's 80th character the cursor is in the
// next row.
TEST_F(WindowChildTest, AtTheBottomThePageScrolls) {
  const std::string script = "i=1; while [ $i -le 30 ]; do echo line$i; i=$((i+1)); done; printf '%080d' 0";
  run(script, [&](int) {
    // line1 went to row 2; 9 rows have scrolled off.
    EXPECT_EQ("line11", shownText(0, 3, 6, kWindowAttr));  // scrolled up with its colours
    EXPECT_EQ("line30", shownText(0, 22, 6, 0x07));
    EXPECT_EQ(std::string(80, '0'), shownText(0, 23, 80, 0x07));
    EXPECT_EQ(std::string(79, ' '), shownText(1, 24, 79, 0x07));
  });
}

// A child that fails: its exit line under what it wrote, held until a key;
// a key typed before the line showed does not count, and the key that ends
// the hold goes nowhere.
TEST_F(WindowChildTest, TheExitLineIsHeldUntilAKey) {
  pushKey(SDLK_F1);  // typed while the child runs
  std::atomic<bool> holding = false;
  std::thread typist([&] {
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pushKey(SDLK_RETURN);
  });
  const int status = run("echo failed; exit 3", [&](int exitStatus) {
    holding = true;
    console_->holdAfterChild("Exit code = " + std::to_string(exitStatus));
    EXPECT_EQ("failed", shownText(0, 2, 6, kWindowAttr));
    EXPECT_EQ("Exit code = 3", shownText(0, 3, 13, kWindowAttr));
  });
  typist.join();
  EXPECT_EQ(3, status);
  console_->waitInput(50);
  EXPECT_EQ(-1, console_->takeKey());
}

}  // namespace
