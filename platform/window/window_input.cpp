/*
 * Keeps keys, pastes and mouse events in one queue, so that they are taken in the order they came.
 * Each take method looks at the front only: takePaste and takeMouse leave an input of another kind
 * alone, while takeKey throws away what stands before the next key.
 */
#include "platform/window/window_input.h"

namespace platform {

void WindowInput::queue(Input input) {
  if (inputs_.size() >= kMaxWaiting) {
    // A run of drops counts once: with 15 waiting, three more keys make one overflow. Taking an
    // input ends the run.
    if (!dropping_) ++overflows_;
    dropping_ = true;
    return;
  }
  inputs_.push_back(std::move(input));
}

void WindowInput::key(const WindowKey& key) {
  Input in;
  in.key = key;
  queue(std::move(in));
}

void WindowInput::characters(const std::string& text) {
  for (char c : text) key(WindowKey{false, static_cast<uint8_t>(c)});
}

void WindowInput::paste(std::string text) {
  Input in;
  in.kind = Kind::Paste;
  in.text = std::move(text);
  queue(std::move(in));
}

void WindowInput::mouse(const MouseEvent& event) {
  Input in;
  in.kind = Kind::Mouse;
  in.mouse = event;
  queue(std::move(in));
}

int WindowInput::takeKey() {
  // The second half of an extended key goes before the queue, and until it is taken there is no
  // paste or mouse event to have.
  if (scanCodeDue_ >= 0) {
    const int scanCode = scanCodeDue_;
    scanCodeDue_ = -1;
    return scanCode;
  }
  while (!inputs_.empty() && inputs_.front().kind != Kind::Key) inputs_.pop_front();
  if (inputs_.empty()) return -1;
  const WindowKey k = inputs_.front().key;
  inputs_.pop_front();
  dropping_ = false;
  if (k.extended) {
    scanCodeDue_ = k.code;
    return 0;
  }
  return k.code;
}

std::optional<std::string> WindowInput::takePaste() {
  if (scanCodeDue_ >= 0 || inputs_.empty() || inputs_.front().kind != Kind::Paste) return std::nullopt;
  std::string text = std::move(inputs_.front().text);
  inputs_.pop_front();
  dropping_ = false;
  return text;
}

std::optional<MouseEvent> WindowInput::takeMouse() {
  if (scanCodeDue_ >= 0 || inputs_.empty() || inputs_.front().kind != Kind::Mouse) return std::nullopt;
  const MouseEvent e = inputs_.front().mouse;
  inputs_.pop_front();
  dropping_ = false;
  return e;
}

bool WindowInput::takeOverflow() {
  if (overflows_ == 0) return false;
  --overflows_;
  return true;
}

}  // namespace platform
