/*
 * Shows short notices and questions in framed windows on the shared window stack, and reads answer
 * keys with or without such a window. Functions that show a complete notice or question pair each
 * open with a close, so the screen beneath comes back; openMessageWindow leaves the close to its
 * caller. The default colours are those of the active screen, which must be set first.
 */
#include "toolkit/messages.h"

#include "platform/screen/crt.h"
#include "platform/screen/keys.h"
#include "toolkit/screen.h"

namespace {
constexpr int kMessageMs = 1000;
}  // namespace

void openMessageWindow(int left, int top, int right, int bottom) {
  const ColorScheme& c = screenColors();
  openWindow(left, top, right, bottom, c.messageFrame, c.messageBackground);
}

bool confirmExit() {
  openMessageWindow(15, 8, 65, 11);
  crt::write(" Are you sure you want to exit? (Y/N) ");
  const bool leaving = askYesNo();
  closeWindow();
  return leaving;
}

void showTimedMessage(const WindowRect& rect, int frameColor, int background, std::string_view text) {
  ringBell();
  openWindow(rect.left, rect.top, rect.right, rect.bottom, frameColor, background);
  crt::write(text);
  crt::delay(kMessageMs);
  closeWindow();
}

void showTimedMessage(std::string_view text) {
  const ColorScheme& c = screenColors();
  showTimedMessage(WindowRect{20, 10, 60, 13}, c.messageFrame, c.messageBackground, text);
}

void showFileOpenElsewhere(std::string_view fileName) {
  openMessageWindow(10, 9, 70, 13);
  ringBell();
  crt::writeln();
  crt::write(" ");
  crt::write(fileName);
  crt::writeln(" is open in another copy of the program.");
  crt::write(" Press any key...");
  // Reading a whole key takes both parts of an extended key, so no second half is left to answer
  // the next read.
  crt::readWholeKey();
  closeWindow();
}

bool readYesOrNoQuietly() { return readChoiceQuietly("YN") == 'Y'; }

bool readYesOrNoWithBell() {
  for (;;) {
    const Key key = crt::readWholeKey();
    // The code of an extended key is a scan code, which must not be compared with letters.
    if (!key.extended) {
      const uint8_t k = keys::upperCaseLetter(key.code);
      if (k == 'Y' || k == 'N') return k == 'Y';
    }
    ringBell();
  }
}

bool readOneKeyEchoedIsYes() {
  const Key key = crt::readWholeKey();
  if (key.extended) return false;
  const uint8_t k = keys::upperCaseLetter(key.code);
  crt::write(static_cast<char>(k));
  return k == 'Y';
}

char readChoiceQuietly(std::string_view choices) {
  for (;;) {
    const Key key = crt::readWholeKey();
    if (key.extended) continue;
    const char k = static_cast<char>(keys::upperCaseLetter(key.code));
    // The key is in upper case by now, so a lower-case letter in choices can never match, and an
    // empty choices would keep the loop running.
    if (k != '\0' && choices.find(k) != std::string_view::npos) return k;
  }
}
