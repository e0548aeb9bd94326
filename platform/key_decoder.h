#pragma once
// Turns the bytes a terminal sends for the keyboard into DOS key codes: a
// character as its byte of the PC character set, an extended key as 0 and
// then its PC scan code. Knows the sequences of xterm (normal and
// application cursor mode), the Linux console, rxvt and tmux/screen.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace platform {

class KeyDecoder {
 public:
  // utf8: the terminal sends UTF-8; otherwise a byte above 127 is taken as
  // a Latin-1 character.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  void feed(uint8_t byte);
  void feed(const void* data, size_t size);
  // No byte came for a while: a lone Esc becomes the Esc key, a sequence
  // cut short is dropped.
  void timeout();
  // Bytes are held that only a further byte or a timeout can settle.
  bool pending() const { return state_ != State::Ground; }

  bool hasKey() const { return !keys_.empty(); }
  int take();  // the next key byte, or -1
  size_t available() const { return keys_.size(); }

 private:
  enum class State { Ground, Escape, Csi, CsiLinux, Ss3, Skip, Utf8 };
  void step(uint8_t b);
  void ground(uint8_t b);
  void push(uint8_t key);
  void flushHeldEscapes();
  void csiFinal(uint8_t final);
  void ss3Final(uint8_t final);
  void extended(uint8_t scanCode);
  void character(char32_t u);

  bool utf8_;
  State state_ = State::Ground;
  std::string params_;  // parameter and intermediate bytes of a sequence
  char32_t codePoint_ = 0;
  int utf8Left_ = 0;
  char32_t utf8Min_ = 0;
  int heldEscapes_ = 0;  // Escs typed before the one now pending
  std::deque<uint8_t> keys_;
};

}  // namespace platform
