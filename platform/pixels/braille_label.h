#pragma once
// A large text of a picture drawn anew in braille dots (two across, four
// down a cell), as large as the free cells around it allow: the block
// symbols of a cell or two per stroke make a stroked font's word a shape
// only those who know it read. Its ink is sampled from the picture, any
// pixel of ink inking its dot, so thin strokes stay whole when shrunk; the
// word keeps its proportions as the cells show the picture.
#include <vector>

#include "platform/machine/framebuffer.h"
#include "platform/pixels/cell_picture.h"

namespace platform {

// The cells of a picture's grid already written (row by row), which the
// word does not take.
struct TakenCells {
  int columns = 0, rows = 0;
  std::vector<bool> taken;
  bool at(int column, int row) const {
    return taken[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
};

// The label as rows of braille characters (UTF-8) in its colour, over the
// free rows above and below its middle and the free columns beside it;
// none when its middle's cell is taken.
std::vector<CellText> brailleLabel(const Framebuffer& picture, const Label& label, const TakenCells& cells);

}  // namespace platform
