/*
 * Turns SDL's events into queued input and the program's page into pixels. Events go through
 * handle into input_, where the take methods find them. waitInput and sleep wait on those events
 * and wake in between to let blink repaint and the speaker give up its device. While a child runs,
 * page_ holds its teletype output and programPage_ the page to restore: suspend must come before
 * childOutput, which does nothing without a teletype, and resume ends it.
 */
#include "platform/window/window_console.h"

#include <algorithm>

#include "platform/screen/key_decoder.h"

namespace platform {

WindowConsole::WindowConsole(WindowScreen& screen, Clock& clock) : screen_(screen), clock_(clock) {
  // SDL sends SDL_TEXTINPUT only while text input is started, and plain letters reach the program
  // only that way.
  SDL_StartTextInput();
}

bool WindowConsole::blinkPhase(int periodMs) const { return (clock_.monotonicMs() / periodMs) % 2 == 0; }

bool WindowConsole::needsBlink() const {
  if (!havePage_) return false;
  if (page_.cursorVisible()) return true;
  // The odd byte of each cell is its attribute, whose top bit marks blinking text.
  for (int i = 0; i < VideoPage::kColumns * VideoPage::kRows; ++i)
    if (page_.bytes[2 * i + 1] & 0x80) return true;
  return false;
}

void WindowConsole::present(const VideoPage& page) {
  page_ = page;
  havePage_ = true;
  cursorOn_ = blinkPhase(kCursorBlinkMs);
  textOn_ = blinkPhase(kTextBlinkMs);
  screen_.showPage(page_, textOn_, cursorOn_);
  ++paints_;
}

int WindowConsole::blink() {
  if (!needsBlink() || screen_.showingPicture()) return -1;
  const bool cursorOn = blinkPhase(kCursorBlinkMs), textOn = blinkPhase(kTextBlinkMs);
  if (cursorOn != cursorOn_ || textOn != textOn_) {
    cursorOn_ = cursorOn;
    textOn_ = textOn;
    screen_.showPage(page_, textOn_, cursorOn_);
    ++paints_;
  }
  const int64_t now = clock_.monotonicMs();
  // Time left to the next edge of the cursor's phase: at 500 ms, 500 % 233 is 34, so 199 ms.
  return static_cast<int>(kCursorBlinkMs - now % kCursorBlinkMs);
}

void WindowConsole::pasteText(char* text) {
  if (text == nullptr) return;
  if (*text != '\0') input_.paste(pastedText(text, true));
  // SDL hands the text over to its caller, so it is freed here even when it was empty.
  SDL_free(text);
}

void WindowConsole::onKeyDown(const SDL_KeyboardEvent& e) {
  const SDL_Keycode sym = e.keysym.sym;
  const uint16_t mod = e.keysym.mod;
  textFromKey_ = false;
  const bool ctrlV = sym == SDLK_v && (mod & KMOD_CTRL) && !(mod & KMOD_ALT);
  const bool shiftInsert = sym == SDLK_INSERT && (mod & KMOD_SHIFT);
  if (ctrlV || shiftInsert) {
    pasteText(SDL_GetClipboardText());
    textFromKey_ = true;
    return;
  }
  if (std::optional<WindowKey> key = keyForPress(sym, mod)) {
    input_.key(*key);
    // Alt or Ctrl with a key that types (Alt-1) may bring its text too.
    textFromKey_ = (mod & (KMOD_ALT | KMOD_CTRL)) != 0;
  }
}

void WindowConsole::onMouseButton(const SDL_MouseButtonEvent& e) {
  if (e.button == SDL_BUTTON_MIDDLE) {
    pasteText(SDL_GetPrimarySelectionText());
    return;
  }
  if (e.button != SDL_BUTTON_LEFT) return;
  if (std::optional<std::pair<int, int>> cell = screen_.cellAt(e.x, e.y))
    input_.mouse({MouseEvent::Kind::Click, cell->first, cell->second});
}

void WindowConsole::onWheel(const SDL_MouseWheelEvent& e) {
  // A flipped wheel reports the opposite sign. However many notches e.y counts, one event is
  // queued.
  int turn = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
  if (turn == 0) return;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  if (std::optional<std::pair<int, int>> cell = screen_.cellAt(x, y))
    input_.mouse({turn > 0 ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown, cell->first, cell->second});
}

void WindowConsole::onWindowEvent(const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_EXPOSED) screen_.refresh();
}

void WindowConsole::handle(const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) {
    if (!textFromKey_) input_.characters(textCharacters(event.text.text));
    textFromKey_ = false;
    return;
  }
  // Only text that comes straight after its key press is held back: Alt-1 gives F1 and its text 1
  // is dropped, but after any other event a 1 types again.
  if (event.type != SDL_KEYDOWN) textFromKey_ = false;
  switch (event.type) {
    case SDL_KEYDOWN: onKeyDown(event.key); break;
    case SDL_MOUSEBUTTONDOWN: onMouseButton(event.button); break;
    case SDL_MOUSEWHEEL: onWheel(event.wheel); break;
    case SDL_WINDOWEVENT: onWindowEvent(event.window); break;
    // Closing the window is the Esc key: it asks what Esc asks where the
    // program is.
    case SDL_QUIT: input_.key(WindowKey{false, 27}); break;
    default: break;
  }
  while (input_.takeOverflow()) speaker_.bell(clock_.monotonicMs());
}

void WindowConsole::pump(int ms) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  // Input already queued must not be slept on, as the events that brought it are gone from SDL's
  // queue.
  if (ms == 0 || input_.hasInput()) return;
  const bool got = ms < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, ms) != 0;
  if (!got) return;
  handle(event);
  while (SDL_PollEvent(&event)) handle(event);
}

// The time until the deadline, the next blink or the speaker's release,
// whichever comes first (negative: none).
namespace {
int64_t soonest(int64_t a, int64_t b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}
}  // namespace

bool WindowConsole::waitInput(int timeoutMs) {
  pump(0);
  if (input_.hasInput()) return true;
  // With a negative timeout the deadline is never used. With zero the loop runs once, so a program
  // that only polls still gets its blink.
  const int64_t deadline = clock_.monotonicMs() + std::max(timeoutMs, 0);
  for (;;) {
    const int64_t now = clock_.monotonicMs();
    int64_t wait = timeoutMs < 0 ? -1 : std::max<int64_t>(0, deadline - now);
    wait = soonest(wait, blink());
    wait = soonest(wait, speaker_.idle(now));
    pump(static_cast<int>(wait));
    if (input_.hasInput()) return true;
    if (timeoutMs >= 0 && clock_.monotonicMs() >= deadline) return false;
  }
}

void WindowConsole::sleep(int ms) {
  const int64_t deadline = clock_.monotonicMs() + ms;
  // A blink, an event or the speaker may end a wait early, so the clock is read again each round.
  // Only the deadline ends the sleep, whatever is typed.
  for (int64_t now = clock_.monotonicMs(); now < deadline; now = clock_.monotonicMs()) {
    int64_t wait = soonest(deadline - now, blink());
    wait = soonest(wait, speaker_.idle(now));
    // Input waits for later; events keep the window drawn meanwhile.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<int64_t>(wait, 1))) != 0) {
      handle(event);
      while (SDL_PollEvent(&event)) handle(event);
    }
  }
}

void WindowConsole::suspend() {
  // Saved first, because the child's output is written into page_ itself.
  programPage_ = page_;
  teletype_.emplace(page_);
  teletype_->startLine();
  page_.cursorStart = 6;  // the command line's cursor
  page_.cursorEnd = 7;
  present(page_);
}

void WindowConsole::childOutput(std::string_view bytes) {
  if (!teletype_) return;
  for (int bells = teletype_->write(bytes); bells > 0; --bells) bell();
  present(page_);
}

void WindowConsole::childRunning() {
  pump(0);
  blink();
}

void WindowConsole::holdAfterChild(const std::string& line) {
  if (!teletype_) return;
  teletype_->finish();
  childOutput("\r" + line);
  pump(0);
  input_.clear();  // typed before the line showed
  waitInput(-1);
  // Takes just the one input that ended the wait. An extended key reads as 0 first, so its scan
  // code is taken too, or the program would later read it as a key.
  if (!input_.takeMouse() && !input_.takePaste() && input_.takeKey() == 0) input_.takeKey();
}

void WindowConsole::resume() {
  if (!teletype_) return;
  teletype_.reset();
  present(programPage_);
}

void WindowConsole::bell() { speaker_.bell(clock_.monotonicMs()); }

void WindowConsole::tone(int hz) { speaker_.tone(hz, clock_.monotonicMs()); }

}  // namespace platform
