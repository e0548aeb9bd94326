#pragma once
// SDL's video on its offscreen driver, for tests that open windows: no
// display is needed, and a window's surface is ordinary memory.
#include <SDL.h>

#include <cstdlib>

#include "gtest/gtest.h"
#include "platform/window/pc_font.h"

namespace window_test {

class OffscreenVideo : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  SDL_Window* open(int w, int h) {
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, w, h, 0);
    EXPECT_NE(nullptr, window) << SDL_GetError();
    windows_.push_back(window);
    return window;
  }
  void TearDown() override {
    for (SDL_Window* w : windows_) SDL_DestroyWindow(w);
  }

 private:
  std::vector<SDL_Window*> windows_;
};

// The installed PC font, loaded once.
inline const platform::PcFont& pcFont() {
  static const platform::PcFont font = [] {
    std::optional<platform::PcFont> f = platform::loadPsfFont(platform::installedPcFontPath());
    if (!f) std::abort();
    return *f;
  }();
  return font;
}

}  // namespace window_test
