#pragma once
// A graphics picture as a display of character cells shows it. Symbols
// made of a cell's few pixels cannot draw a thin line or a small text
// clearly: the picture's rectangles become box characters on the cells
// their sides fall in (two sides in the same cells a double line), and
// texts whose capitals are lower than two text rows become their own
// characters, centred on the row their middle falls in; larger texts are
// drawn anew in braille over the free cells around them
// (platform/pixels/braille_label.h) where the terminal takes UTF-8. What is
// left is the picture for the symbols, without those lines' and texts'
// pixels, its strokes drawn wide enough to fill the symbols' parts of a cell.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/framebuffer.h"

namespace platform {

// Characters written over the symbols at (column, row), 0-based, in a PC
// colour on black; text as the terminal shows it (UTF-8 or ASCII).
struct CellText {
  int column = 0, row = 0;
  uint8_t color = 0;
  std::string text;
};

struct CellPicture {
  Framebuffer symbols;  // the picture for the symbols
  std::vector<CellText> texts;
};

CellPicture cellPicture(const Framebuffer& picture, int columns, int rows, bool utf8);

}  // namespace platform
