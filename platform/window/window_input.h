#pragma once
// What the window's user has done and the program has not yet taken, in
// order: keys (an extended key read as 0, then its scan code), pasted texts
// and mouse events, at most as many as the PC's keyboard buffer holds.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/screen/console.h"
#include "platform/window/window_keys.h"

namespace platform {

class WindowInput {
 public:
  static constexpr size_t kMaxWaiting = 15;

  void key(const WindowKey& key);
  void characters(const std::string& text);  // one character key a byte
  void paste(std::string text);
  void mouse(const MouseEvent& event);

  bool hasInput() const { return scanCodeDue_ >= 0 || !inputs_.empty(); }
  // As Console::takeKey, takePaste and takeMouse.
  int takeKey();
  std::optional<std::string> takePaste();
  std::optional<MouseEvent> takeMouse();
  // True once for each run of input dropped because the buffer was full.
  bool takeOverflow();
  // Drops everything waiting.
  void clear() {
    inputs_.clear();
    scanCodeDue_ = -1;
  }

 private:
  enum class Kind { Key, Paste, Mouse };
  struct Input {
    Kind kind = Kind::Key;
    WindowKey key;
    std::string text;
    MouseEvent mouse;
  };
  void queue(Input input);

  std::deque<Input> inputs_;
  int scanCodeDue_ = -1;
  bool dropping_ = false;
  int overflows_ = 0;
};

}  // namespace platform
