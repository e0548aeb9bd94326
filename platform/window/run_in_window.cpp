// Opening the window for the program and closing it at the end.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "platform/machine/machine.h"
#include "platform/machine/system_clock.h"
#include "platform/window/pc_font.h"
#include "platform/window/window.h"
#include "platform/window/window_console.h"
#include "platform/window/window_display.h"
#include "platform/window/window_screen.h"

namespace platform {
namespace {

// Room kept for the window's frame and title bar.
constexpr int kFrameRoom = 48;

// SDL falls back on drivers that show nothing; only a driver asked for by
// name counts as a display then.
bool onRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return true;
  return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}

void say(const WindowProgram& p, const std::string& text) {
  std::fprintf(stderr, "%s%s\n", p.name.c_str(), text.c_str());
}

std::optional<PcFont> pcFont(const WindowProgram& p) {
  const std::string path = installedPcFontPath();
  if (path.empty()) {
    say(p, " cannot find the PC font default8x16.psf.gz (install console-data, or set PARVELLA_FONT).");
    return std::nullopt;
  }
  std::optional<PcFont> font = loadPsfFont(path);
  if (!font) say(p, " cannot read the PC font " + path + ".");
  return font;
}

SDL_Window* openWindow(const WindowProgram& p) {
  SDL_Rect usable{0, 0, PagePainter::kWidth, PagePainter::kHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const int scale = openingScale(usable.w, usable.h);
  return SDL_CreateWindow(p.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, PagePainter::kWidth * scale,
                          PagePainter::kHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

int runProgram(const WindowProgram& p, SDL_Window* window, const PcFont& font) {
  WindowScreen screen(window, font);
  SystemClock clock;
  WindowConsole console(screen, clock);
  WindowDisplay display(screen);
  installMachine(Services{.console = &console, .clock = &clock, .graphics = &display}, 3);
  screen.refresh();
  int code = 0;
  try {
    code = p.program();
  } catch (const std::exception& e) {
    say(p, std::string(": ") + e.what());
    code = 255;
  } catch (...) {
    say(p, ": unexpected failure");
    code = 255;
  }
  installMachine(Services{}, 3);
  return code;
}

}  // namespace

int openingScale(int w, int h) {
  return std::max(1, std::min(w / PagePainter::kWidth, (h - kFrameRoom) / PagePainter::kHeight));
}

int runInWindow(const WindowProgram& p) {
  // Ctrl-C is a key of the window, never a signal that ends the program;
  // the window's pixels go straight to it, never through a renderer.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !onRealDisplay()) {
    say(p, " --window needs a display to open its window on (none found: set DISPLAY or WAYLAND_DISPLAY).");
    SDL_Quit();
    return 1;
  }
  std::optional<PcFont> font = pcFont(p);
  SDL_Window* window = font ? openWindow(p) : nullptr;
  if (font && window == nullptr) say(p, std::string(" cannot open its window: ") + SDL_GetError());
  int code = 1;
  if (window != nullptr) code = runProgram(p, window, *font);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}

}  // namespace platform
