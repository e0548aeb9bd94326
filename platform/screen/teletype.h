#pragma once
// Text written on the page as the PC's teletype output writes it, the way a
// program started from the system's command line writes on the screen: at
// the cursor, each character into its cell, keeping the cell's colours, and
// the cursor moving on. A carriage return goes to the row's first column, a
// line feed to the next row's first column, a backspace one column back, a
// tab to the next column of eight, and a bell sounds; after the last column
// the cursor goes on to the next row, and below the last row the page scrolls
// up a row, the new row blank in light grey on black.
//
// The bytes are UTF-8 (as a Linux program writes) or of the PC set: a UTF-8
// character that the set has shows as its glyph, any other byte as the
// glyph of its own code.
#include <string>
#include <string_view>

#include "platform/screen/video_page.h"

namespace platform {

class Teletype {
 public:
  explicit Teletype(VideoPage& page) : page_(page) {}
  // Writes the bytes; returns how many bells rang. A UTF-8 character cut
  // off at the end waits for the rest in the next write.
  int write(std::string_view bytes);
  // The end of the text: a character still cut off is written as bytes.
  void finish();
  // Goes to the first column of the next row, unless the cursor is in a
  // row's first column already.
  void startLine();

 private:
  void put(uint8_t glyph);
  void control(uint8_t c);
  void lineFeed();
  // The glyph of the UTF-8 character at s[i], moving i past it; -1 when
  // s ends inside the character.
  int glyphAt(std::string_view s, size_t& i) const;

  VideoPage& page_;
  std::string pending_;
  int bells_ = 0;
};

}  // namespace platform
