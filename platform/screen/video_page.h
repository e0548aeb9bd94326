#pragma once
// The one 80 x 25 text page everything above the platform writes into: a
// character byte and an attribute byte per cell (4000 bytes), then the 96
// bytes that complete the 4-kilobyte page, the cursor and its shape.
#include <cstdint>
#include <cstring>

namespace platform {

struct VideoPage {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kSize = 4096;

  uint8_t bytes[kSize] = {};
  int cursorColumn = 0;     // 0-based, absolute
  int cursorRow = 0;        // 0-based, absolute
  uint8_t cursorStart = 6;  // scan lines of the cursor shape, 0..7
  uint8_t cursorEnd = 7;
  uint8_t mode = 3;  // 3 colour text, 7 monochrome text

  uint8_t charAt(int column, int row) const { return bytes[(row * kColumns + column) * 2]; }
  uint8_t attrAt(int column, int row) const { return bytes[(row * kColumns + column) * 2 + 1]; }
  void put(int column, int row, uint8_t ch, uint8_t attr) {
    bytes[(row * kColumns + column) * 2] = ch;
    bytes[(row * kColumns + column) * 2 + 1] = attr;
  }
  // A cursor whose start line lies below its end line is hidden.
  bool cursorVisible() const { return cursorStart <= cursorEnd; }
};

}  // namespace platform
