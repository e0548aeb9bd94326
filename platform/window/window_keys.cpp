/*
 * Maps SDL's key presses and typed text to DOS codes by two separate ways. keyForPress tries the
 * function and editing keys, then the keypad, then the Alt and Ctrl combinations, and returns
 * nothing for a key whose text is to come by itself. textCharacters turns that text into bytes of
 * the PC character set.
 */
#include "platform/window/window_keys.h"

#include "platform/core/cp437.h"
#include "platform/screen/keys.h"

namespace platform {
namespace {

namespace scan = keys::scan;

std::optional<WindowKey> extendedKey(uint8_t scanCode) { return WindowKey{true, scanCode}; }
std::optional<WindowKey> characterKey(uint8_t code) { return WindowKey{false, code}; }

std::optional<WindowKey> functionOrEditingKey(SDL_Keycode sym) {
  // SDL's codes for F1 to F10 run in sequence, as the scan codes must: F3 is scan::f1 + 2.
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return extendedKey(static_cast<uint8_t>(scan::f1 + (sym - SDLK_F1)));
  switch (sym) {
    case SDLK_UP: return extendedKey(scan::up);
    case SDLK_DOWN: return extendedKey(scan::down);
    case SDLK_LEFT: return extendedKey(scan::left);
    case SDLK_RIGHT: return extendedKey(scan::right);
    case SDLK_HOME: return extendedKey(scan::home);
    case SDLK_END: return extendedKey(scan::end);
    case SDLK_PAGEUP: return extendedKey(scan::pgUp);
    case SDLK_PAGEDOWN: return extendedKey(scan::pgDn);
    case SDLK_INSERT: return extendedKey(scan::ins);
    case SDLK_DELETE: return extendedKey(scan::del);
    case SDLK_ESCAPE: return characterKey(keys::esc);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return characterKey(keys::enter);
    case SDLK_TAB: return characterKey(keys::tab);
    case SDLK_BACKSPACE: return characterKey(keys::backspace);
    default: return std::nullopt;
  }
}

// The keypad with Num Lock off: the editing keys its keys are marked with.
std::optional<WindowKey> keypadEditingKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8: return extendedKey(scan::up);
    case SDLK_KP_2: return extendedKey(scan::down);
    case SDLK_KP_4: return extendedKey(scan::left);
    case SDLK_KP_6: return extendedKey(scan::right);
    case SDLK_KP_7: return extendedKey(scan::home);
    case SDLK_KP_1: return extendedKey(scan::end);
    case SDLK_KP_9: return extendedKey(scan::pgUp);
    case SDLK_KP_3: return extendedKey(scan::pgDn);
    case SDLK_KP_0: return extendedKey(scan::ins);
    case SDLK_KP_PERIOD: return extendedKey(scan::del);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<WindowKey> keyForPress(SDL_Keycode sym, uint16_t mod) {
  if (std::optional<WindowKey> k = functionOrEditingKey(sym)) return k;
  // With Num Lock on the keypad types digits, which come as text, so its keys must give nothing
  // here.
  if (!(mod & KMOD_NUM))
    if (std::optional<WindowKey> k = keypadEditingKey(sym)) return k;
  // Alt and Ctrl together are left out of both branches, since many keyboards report AltGr that
  // way and its character comes as text.
  if ((mod & KMOD_ALT) && !(mod & KMOD_CTRL)) {
    // Alt-1 gives scan::f1 + 0 and Alt-9 scan::f1 + 8. SDLK_0 lies below SDLK_1, so it needs its
    // own line.
    if (sym >= SDLK_1 && sym <= SDLK_9) return extendedKey(static_cast<uint8_t>(scan::f1 + (sym - SDLK_1)));
    if (sym == SDLK_0) return extendedKey(scan::f10);
  }
  if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT)) {
    // The letter's place in the alphabet: for c, 1 + 2 is 3.
    if (sym >= SDLK_a && sym <= SDLK_z) return characterKey(static_cast<uint8_t>(1 + (sym - SDLK_a)));
    switch (sym) {
      case SDLK_LEFTBRACKET: return characterKey(keys::esc);
      case SDLK_BACKSLASH: return characterKey(28);
      case SDLK_RIGHTBRACKET: return characterKey(29);
      default: break;
    }
  }
  return std::nullopt;
}

std::string textCharacters(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    // nextUtf8 moves i past the character it reads; the loop has no step of its own.
    const char32_t u = cp437::nextUtf8(utf8, i);
    if (u >= 32 && u < 127) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    // Only characters of the upper half: a glyph of the lower half would
    // come as a control key (a heart as Ctrl-C).
    const int c = cp437::fromUnicode(u);
    // An é is 130 in the PC set and is kept.
    if (c >= 128) out.push_back(static_cast<char>(c));
  }
  return out;
}

}  // namespace platform
