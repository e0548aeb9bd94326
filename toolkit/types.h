#pragma once
// Types shared by every screen: the colours of a screen, the menu texts.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct ColorScheme {
  std::string screenTitle;  // at most 60 characters
  int16_t messageFrame = 0;
  int16_t messageBackground = 0;
  int16_t bottomText = 0;
  int16_t bottomFunctionKey = 0;
  int16_t bottomBackground = 0;
  int16_t topText = 0;
  int16_t topBackground = 0;
  int16_t titleText = 0;
  int16_t titleBackground = 0;
  int16_t slideBar = 0;
  int16_t pattern = 0;
  int16_t helpForeground = 0;
  int16_t helpBackground = 0;
  int16_t reservedValue = 0;
};

// Menu texts, entries 1..12 at indexes 1..12 (index 0 unused).
using MenuTable = std::array<std::string, 13>;

// An attribute byte: background * 16 + foreground, taken as one byte.
inline uint8_t attribute(int foreground, int background) { return static_cast<uint8_t>(background * 16 + foreground); }
