// The window's keys as the DOS codes the terminal gives for the same keys,
// and typed text as the PC character set.
#include "platform/window/window_keys.h"

#include "gtest/gtest.h"

namespace {

using platform::keyForPress;
using platform::WindowKey;

// One key press and what it must give. An extended key reaches the program as a zero byte followed
// by its code; the name serves only the failure messages.
struct Press {
  const char* name;
  SDL_Keycode sym;
  uint16_t mod;
  bool extended;
  int code;  // -1: no key of its own (it types text, or nothing)
};

// F1 to F10 run from 59 to 68, and Alt with a digit stands in for them: Alt-1 is 59, Alt-9 is 67
// and Alt-0 is 68. Ctrl with a letter gives its place in the alphabet, so S is 19 with or without
// Shift. The keypad depends on Num Lock: without it 8 is Up, 72, and with it the key has no code
// because its digit comes as text.
const Press kPresses[] = {
    {"F1", SDLK_F1, KMOD_NONE, true, 59},
    {"F5", SDLK_F5, KMOD_NONE, true, 63},
    {"F10", SDLK_F10, KMOD_NONE, true, 68},
    {"Shift-F2", SDLK_F2, KMOD_LSHIFT, true, 60},
    {"F11", SDLK_F11, KMOD_NONE, false, -1},
    {"Up", SDLK_UP, KMOD_NONE, true, 72},
    {"Down", SDLK_DOWN, KMOD_NONE, true, 80},
    {"Left", SDLK_LEFT, KMOD_NONE, true, 75},
    {"Right", SDLK_RIGHT, KMOD_NONE, true, 77},
    {"Ctrl-Right", SDLK_RIGHT, KMOD_LCTRL, true, 77},
    {"Home", SDLK_HOME, KMOD_NONE, true, 71},
    {"End", SDLK_END, KMOD_NONE, true, 79},
    {"Ins", SDLK_INSERT, KMOD_NONE, true, 82},
    {"Del", SDLK_DELETE, KMOD_NONE, true, 83},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, true, 73},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, true, 81},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, false, 27},
    {"Enter", SDLK_RETURN, KMOD_NONE, false, 13},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, false, 13},
    {"Tab", SDLK_TAB, KMOD_NONE, false, 9},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, false, 8},
    {"Ctrl-A", SDLK_a, KMOD_LCTRL, false, 1},
    {"Ctrl-C", SDLK_c, KMOD_RCTRL, false, 3},
    {"Ctrl-Y", SDLK_y, KMOD_LCTRL, false, 25},
    {"Ctrl-Z", SDLK_z, KMOD_LCTRL, false, 26},
    {"Ctrl-Shift-S", SDLK_s, KMOD_LCTRL | KMOD_LSHIFT, false, 19},
    {"Alt-1", SDLK_1, KMOD_LALT, true, 59},
    {"Alt-9", SDLK_9, KMOD_RALT, true, 67},
    {"Alt-0", SDLK_0, KMOD_LALT, true, 68},
    {"a", SDLK_a, KMOD_NONE, false, -1},
    {"Shift-a", SDLK_a, KMOD_LSHIFT, false, -1},
    {"1", SDLK_1, KMOD_NONE, false, -1},
    {"Alt-a", SDLK_a, KMOD_LALT, false, -1},
    {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, true, 72},
    {"keypad 3 without Num Lock", SDLK_KP_3, KMOD_NONE, true, 81},
    {"keypad . without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, true, 83},
    {"keypad 8 with Num Lock", SDLK_KP_8, KMOD_NUM, false, -1},
};

TEST(WindowKeys, EachKeyGivesTheTerminalsCode) {
  for (const Press& p : kPresses) {
    const std::optional<WindowKey> key = keyForPress(p.sym, p.mod);
    // These rows must leave the loop before the cast below, which would turn -1 into 255.
    if (p.code < 0) {
      EXPECT_FALSE(key.has_value()) << p.name;
      continue;
    }
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(key.has_value()) << p.name;
    // The extended flag is compared too: Up and a capital H share the number 72 and differ only in
    // that flag.
    EXPECT_EQ((WindowKey{p.extended, static_cast<uint8_t>(p.code)}), *key) << p.name;
  }
}

TEST(WindowKeys, TypedTextComesAsThePcCharacterSet) {
  struct Case {
    const char* utf8;
    // One byte for each character kept; an empty string means the character is dropped without a
    // substitute.
    std::string pc;
  };
  const Case cases[] = {
      {"a", "a"},
      {"Z~ ", "Z~ "},
      {"\xC3\xA9", "\x82"},              // é
      {"\xC3\xBC\xC3\x9F", "\x81\xE1"},  // üß
      {"\xE2\x96\x88", "\xDB"},          // the full block
      {"\xE2\x98\xBA", ""},              // a smiling face would be Ctrl-A
      {"\xE2\x82\xAC", ""},              // the euro: not in the set
      {"\x7F", ""},
  };
  // Each string is converted in one call, so üß also shows that two characters of two bytes each
  // become two bytes in the same order.
  for (const Case& c : cases) EXPECT_EQ(c.pc, platform::textCharacters(c.utf8)) << c.utf8;
}

}  // namespace
