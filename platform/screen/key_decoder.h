#pragma once
// Turns the bytes a terminal sends for the keyboard into DOS key codes: a
// character as its byte of the PC character set, an extended key as 0 and
// then its PC scan code. Knows the sequences of xterm (normal and
// application cursor mode), the Linux console, rxvt and tmux/screen.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The parameters of a control sequence, parsed once at its final byte:
// numbers separated by ';' ("15;5" is 15 and 5). A parameter is the number
// its leading digits make, -1 when it has none or is above 1000.
struct SequenceParameters {
  static constexpr int kKept = 4;
  int count = 0;                         // parameters present: 0 for none, else one more than the ';'s
  int values[kKept] = {-1, -1, -1, -1};  // the first kKept of them

  int operator[](int i) const { return i >= 0 && i < kKept && i < count ? values[i] : -1; }
};
SequenceParameters parseSequenceParameters(std::string_view bytes);

// A pasted text (UTF-8, or Latin-1 when utf8 is false) as text of the PC
// character set: a line break or a tab is a blank (none after the last
// line), other control characters and characters the set lacks are dropped.
std::string pastedText(std::string_view bytes, bool utf8);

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

  // At most this many keys (and pasted texts) wait to be read, as in the
  // PC's keyboard buffer; what comes beyond is dropped.
  static constexpr size_t kMaxWaiting = 15;

  // A key or a pasted text is waiting.
  bool hasKey() const { return scanCodeDue_ >= 0 || !inputs_.empty(); }
  // The next key byte, or -1. A pasted text in the way is dropped: only a
  // field takes one.
  int take();
  // The pasted text that is the next input, taken whole.
  std::optional<std::string> takePaste();
  size_t available() const;                          // key bytes waiting
  size_t waiting() const { return inputs_.size(); }  // keys and pasted texts
  // True once for each run of input dropped because the buffer was full:
  // the keyboard's bell is owed.
  bool takeOverflowBell();

 private:
  enum class State { Ground, Escape, Csi, CsiLinux, Ss3, Skip, Utf8, Paste };
  // One input waiting: a character, an extended key (kExtended + its scan
  // code) or a pasted text.
  struct Input {
    uint16_t key = 0;
    bool pasted = false;
    std::string text;
  };
  static constexpr uint16_t kExtended = 0x100;
  void step(uint8_t b);
  // What a byte does in each state.
  void ground(uint8_t b);
  void escape(uint8_t b);
  void csi(uint8_t b);
  void csiLinux(uint8_t b);
  void ss3(uint8_t b);
  void skip(uint8_t b);
  void utf8(uint8_t b);
  void paste(uint8_t b);
  void endPaste();
  static Input keyInput(uint16_t key);
  void queue(Input input);
  // A sequence that came to nothing, ended by b.
  void abandon(uint8_t b);
  void holdParameter(uint8_t b);
  void startUtf8(uint8_t lead, int continuations, char32_t minimum);
  void csiFinal(uint8_t final, const SequenceParameters& p);
  void ss3Final(uint8_t final, const SequenceParameters& p);
  void push(uint8_t key);
  void flushHeldEscapes();
  void extended(uint8_t scanCode);
  void character(char32_t u);

  bool utf8_;
  State state_ = State::Ground;
  std::string params_;  // parameter and intermediate bytes of a sequence
  char32_t codePoint_ = 0;
  int utf8Left_ = 0;
  char32_t utf8Min_ = 0;
  int heldEscapes_ = 0;  // Escs typed before the one now pending
  std::string pasted_;   // the bytes of a paste so far
  std::deque<Input> inputs_;
  int scanCodeDue_ = -1;   // the scan code of the extended key whose 0 was taken
  bool dropping_ = false;  // input is being dropped since the last key was taken
  int bellsOwed_ = 0;
};

}  // namespace platform
