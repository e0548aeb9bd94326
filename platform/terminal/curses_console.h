#pragma once
// The console on a real terminal: the page drawn through ncursesw (only the
// cells that changed), the keyboard read as raw bytes from standard input
// and decoded into DOS key codes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/screen/console.h"
#include "platform/screen/key_decoder.h"
#include "platform/screen/video_page.h"

namespace platform {

class CursesConsole final : public Console {
 public:
  // Curses is set up (newterm) before; wakeFd is read end of the pipe the
  // window-size signal writes to. utf8: the locale's character set. The
  // clock times the waits and the escape key's pause.
  CursesConsole(bool utf8, ColorCapability capability, int wakeFd, Clock& clock);

  void present(const VideoPage& page) override;
  bool waitInput(int timeoutMs) override;
  int takeKey() override { return decoder_.take(); }
  std::optional<std::string> takePaste() override { return decoder_.takePaste(); }
  void sleep(int ms) override;
  void bell() override;
  void tone(int hz) override;
  ColorCapability colors() override { return capability_; }
  void suspend() override;
  void resume() override;
  void holdAfterChild(const std::string& line) override;

  // Puts the cursor style and the paste mode back to the terminal's own
  // (at the end).
  void leaveModes();
  // Bytes the keyboard sent before the console read it itself.
  void typed(const char* bytes, size_t n) { unread_.append(bytes, n); }
  // Something else wrote on the screen: the next present draws it all afresh.
  void screenOverwritten();
  // Asked first when the terminal changes size: true when something else
  // shows on the screen now (the graphics) and has drawn itself afresh, so
  // the page is not drawn.
  void onResize(std::function<bool()> redrawOther) { redrawOther_ = std::move(redrawOther); }

 private:
  enum class Palette { Mono, Eight, Sixteen };
  void setUpColors();
  void drawCell(int column, int row, uint8_t ch, uint8_t attr);
  // The terminal is smaller than the page: only the notice shows.
  bool tooSmall() const;
  void drawNotice();
  void placeCursor(const VideoPage& page);
  void resetCursorShape();
  void setBracketedPaste(bool on);
  void feedUnread();
  // Reads what the terminal sent within timeoutMs.
  void readInput(int timeoutMs);
  void resized();

  bool utf8_;
  ColorCapability capability_;
  int wakeFd_;
  Clock& clock_;
  Palette palette_ = Palette::Mono;
  bool cursorStyles_ = false;  // the terminal takes DECSCUSR
  KeyDecoder decoder_;
  std::string unread_;  // bytes read from the terminal, not yet decoded
  int64_t lastByteMs_ = 0;

  VideoPage last_;  // the page last presented
  bool haveLast_ = false;
  uint8_t shown_[VideoPage::kColumns * VideoPage::kRows * 2] = {};  // cells on the terminal
  bool shownValid_ = false;
  bool noticeShown_ = false;
  int cursorVisibility_ = -1;  // what curs_set was last given
  int cursorStyle_ = -1;       // the DECSCUSR style last sent
  std::function<bool()> redrawOther_;
};

}  // namespace platform
