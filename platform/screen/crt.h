#pragma once
// The text-screen library over the video page: a text window that confines
// cursor positioning, output, clearing and scrolling; text attributes; key
// reading; delays and the speaker. Positions given to gotoXY and returned by
// whereX/whereY are 1-based and relative to the text window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/console.h"
#include "platform/screen/keys.h"

namespace crt {

struct State {
  int windMinX = 0, windMinY = 0;  // 0-based absolute corners of the text window
  int windMaxX = 79, windMaxY = 24;
  uint8_t textAttr = 0x07;
  int64_t progressShownAtMs = -1;  // when presentProgress last presented
};
State& state();
void resetState();

void window(int left, int top, int right, int bottom);  // ignored when invalid
void clrScr();
void clrEol();
void gotoXY(int column, int row);  // ignored outside the window
int whereX();
int whereY();
void textColor(int color);       // 0..15; above 15 its low four bits, blinking
void textBackground(int color);  // low three bits
void lowVideo();

// Output at the cursor: CR, LF, backspace and bell (7) act; every other byte
// is shown as its character. Wraps at the window's right edge and scrolls the
// window at its bottom.
void write(std::string_view text);
void write(char c);
// Output at the cursor with every byte shown as its character, control
// bytes too (a stored text echoed as it is shown); wraps and scrolls as write.
void writeGlyphs(std::string_view text);
void writeln(std::string_view text = {});
void write(long value, int width = 0);  // rightAligned(value, width)
// The decimal number right-aligned in at least `width` columns; a wider
// number takes the room it needs.
std::string rightAligned(long value, int width);

// A key is waiting; does not wait. Mouse events in front of it are dropped.
bool keyPressed();
// A key, a pasted text or a mouse event is waiting; does not wait.
bool inputWaiting();
char readKey();  // waits; one code: an extended key gives 0, then its scan code
// Waits for a key and reads it whole: a 0 with a code waiting behind it is
// an extended key with that scan code; a 0 alone is the character 0.
Key readWholeKey();
// Waits for a key or a text pasted on the terminal: the pasted text when
// that came first, else nothing and the key read whole into key. Every
// other reader drops a paste.
std::optional<std::string> readWholeKeyOrPaste(Key& key);
// Waits for a key or a mouse event: the event when that came first, else
// nothing and the key read whole into key. Every other reader drops mouse
// events, and this one drops a paste.
std::optional<platform::MouseEvent> readWholeKeyOrMouse(Key& key);
// Presents the page and waits until a key is waiting or the monotonic clock
// has reached deadlineMs. True when a key is waiting.
bool waitKeyUntil(int64_t deadlineMs);
// Reads a line from the keyboard, echoing what is typed until Enter.
std::string readLine();

void delay(int ms);
void sound(int hz);
void noSound();
void present();  // sends the page to the display now
// For a counter that changes during long work: presents the page at its
// first call and then whenever kProgressIntervalMs have passed on the
// monotonic clock since the last time it did, however fast the work goes.
constexpr int kProgressIntervalMs = 100;
void presentProgress();

}  // namespace crt
