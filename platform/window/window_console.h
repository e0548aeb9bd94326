#pragma once
// The console in a window of its own: the page shown by a WindowScreen, the
// keyboard, the mouse and the clipboard read from SDL's events, the speaker
// through SDL's audio. It waits on the window's events with a deadline and
// wakes otherwise only for the blink of the cursor and of blinking text.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen/console.h"
#include "platform/screen/teletype.h"
#include "platform/window/window_input.h"
#include "platform/window/window_screen.h"
#include "platform/window/window_speaker.h"

namespace platform {

class WindowConsole final : public Console {
 public:
  // The cursor's blink and that of blinking text: each phase this long.
  static constexpr int kCursorBlinkMs = 233;
  static constexpr int kTextBlinkMs = 467;

  WindowConsole(WindowScreen& screen, Clock& clock);

  void present(const VideoPage& page) override;
  bool waitInput(int timeoutMs) override;
  int takeKey() override { return input_.takeKey(); }
  std::optional<std::string> takePaste() override { return input_.takePaste(); }
  std::optional<MouseEvent> takeMouse() override { return input_.takeMouse(); }
  void sleep(int ms) override;
  void bell() override;
  void tone(int hz) override;
  ColorCapability colors() override { return ColorCapability::Color; }
  // A child's output, with no terminal for it: teletype text on the page
  // after what it shows, from the start of the row below the cursor; the
  // page as it was once the child has ended and the console resumes.
  void suspend() override;
  void resume() override;
  bool showsChildOutput() const override { return true; }
  void childOutput(std::string_view bytes) override;
  void childRunning() override;
  void holdAfterChild(const std::string& line) override;

  // Takes one event of the window (for a test that makes its own).
  void handle(const SDL_Event& event);
  // How many times the page went to the window (present or blink).
  int64_t paints() const { return paints_; }

 private:
  // Takes the events that are waiting, then waits up to ms for one more
  // (negative: no limit) and takes it and those behind it.
  void pump(int ms);
  void onKeyDown(const SDL_KeyboardEvent& e);
  void onMouseButton(const SDL_MouseButtonEvent& e);
  void onWheel(const SDL_MouseWheelEvent& e);
  void onWindowEvent(const SDL_WindowEvent& e);
  void pasteText(char* text);
  // The page painted again when a blink phase changed; the ms until the
  // next change (negative: none due).
  int blink();
  bool blinkPhase(int periodMs) const;
  bool needsBlink() const;

  WindowScreen& screen_;
  Clock& clock_;
  WindowInput input_;
  WindowSpeaker speaker_;
  VideoPage page_;
  bool havePage_ = false;
  VideoPage programPage_;  // the program's page while a child's output is on the screen
  std::optional<Teletype> teletype_;
  bool cursorOn_ = true, textOn_ = true;
  bool textFromKey_ = false;  // the key press just taken has its own code: its text is not typed again
  int64_t paints_ = 0;
};

}  // namespace platform
