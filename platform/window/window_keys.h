#pragma once
// The keyboard of the window in the DOS key codes the terminal's keys come
// as (platform/screen/key_decoder.h): a key press as SDL reports it becomes
// a character code, or an extended key's scan code; typed text (SDL's text
// input, UTF-8) becomes the characters of the PC character set.
#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a key press gives.
struct WindowKey {
  bool extended = false;
  uint8_t code = 0;  // the character, or the scan code of an extended key
  bool operator==(const WindowKey&) const = default;
};

// The key a press of sym with the modifiers mod gives, or nothing for a
// key that types text (its text comes through textCharacters) or that has
// no DOS code: the function keys and the editing keys as extended keys
// (whatever Shift, Ctrl or Alt is held), Alt with a digit as F1..F10 (Alt+0
// F10), Ctrl with a letter as its control code (Ctrl-C is 3), Esc, Enter,
// Tab and Backspace as their codes; the keypad's keys without Num Lock as
// the editing keys they are marked with.
std::optional<WindowKey> keyForPress(SDL_Keycode sym, uint16_t mod);
// The characters of the PC character set for typed text: a character the
// set has from its upper half, or printable ASCII; the rest is dropped.
std::string textCharacters(std::string_view utf8);

}  // namespace platform
