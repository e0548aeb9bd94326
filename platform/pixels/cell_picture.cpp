#include "platform/pixels/cell_picture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/cp437.h"
#include "platform/pixels/braille_label.h"

namespace platform {
namespace {

// The cells' grid over the picture: which cell a pixel falls in.
struct Grid {
  int columns, rows, width, height;
  int column(int x) const { return std::clamp(x * columns / std::max(width, 1), 0, columns - 1); }
  int row(int y) const { return std::clamp(y * rows / std::max(height, 1), 0, rows - 1); }
};

// An outline on the cells: its sides' columns and rows.
struct CellBox {
  int left, top, right, bottom;
};

// What the outlines put in one cell.
struct BoxCell {
  int horizontal = 0, vertical = 0;  // sides that pass through it
  int corners = 0;                   // outlines' corners in it
  int corner = 0;                    // which: 0 top left, 1 top right, 2 bottom left, 3 bottom right
  uint8_t color = 0;
};

// Box characters of the PC set: corners top left, top right, bottom left,
// bottom right, then horizontal, vertical and crossing, single and double.
constexpr uint8_t kSingle[] = {218, 191, 192, 217, 196, 179, 197};
constexpr uint8_t kDouble[] = {201, 187, 200, 188, 205, 186, 206};

uint8_t boxCharacter(const BoxCell& c) {
  if (c.corners > 0) return (c.corners >= 2 ? kDouble : kSingle)[c.corner];
  const uint8_t* set = std::max(c.horizontal, c.vertical) >= 2 ? kDouble : kSingle;
  if (c.horizontal > 0 && c.vertical > 0) return set[6];
  return c.horizontal > 0 ? set[4] : set[5];
}

// An outline within one cell of an earlier one shares its cells: the two
// make one double line, as close as the cells can show them.
CellBox snapped(CellBox box, const std::vector<CellBox>& earlier) {
  for (const CellBox& e : earlier)
    if (std::abs(box.left - e.left) <= 1 && std::abs(box.top - e.top) <= 1 && std::abs(box.right - e.right) <= 1 &&
        std::abs(box.bottom - e.bottom) <= 1)
      return e;
  return box;
}

void addBox(std::vector<BoxCell>& cells, const Grid& g, const CellBox& b, uint8_t color) {
  auto at = [&](int column, int row) -> BoxCell& {
    BoxCell& c = cells[static_cast<size_t>(row * g.columns + column)];
    c.color = color;
    return c;
  };
  for (int x = b.left; x <= b.right; ++x) ++at(x, b.top).horizontal, ++at(x, b.bottom).horizontal;
  for (int y = b.top; y <= b.bottom; ++y) ++at(b.left, y).vertical, ++at(b.right, y).vertical;
  const int corners[4][2] = {{b.left, b.top}, {b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}};
  for (int i = 0; i < 4; ++i) {
    BoxCell& c = at(corners[i][0], corners[i][1]);
    ++c.corners;
    c.corner = i;
  }
}

void erase(Framebuffer& p, int left, int top, int right, int bottom) {
  for (int y = std::max(top, 0); y <= std::min(bottom, p.height - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, p.width - 1); ++x) p.plot(x, y, 0);
}

void eraseSides(Framebuffer& p, const Outline& o) {
  erase(p, o.left, o.top, o.right, o.top);
  erase(p, o.left, o.bottom, o.right, o.bottom);
  erase(p, o.left, o.top, o.left, o.bottom);
  erase(p, o.right, o.top, o.right, o.bottom);
}

// The outlines as box characters, their pixels taken out of the symbols.
void outlinesInCells(CellPicture& out, const Framebuffer& picture, const Grid& g, bool utf8) {
  std::vector<BoxCell> cells(static_cast<size_t>(g.columns * g.rows));
  std::vector<CellBox> boxes;
  for (const Outline& o : picture.outlines) {
    CellBox box = snapped({g.column(o.left), g.row(o.top), g.column(o.right), g.row(o.bottom)}, boxes);
    boxes.push_back(box);
    addBox(cells, g, box, o.color);
    eraseSides(out.symbols, o);
  }
  for (int row = 0; row < g.rows; ++row)
    for (int column = 0; column < g.columns; ++column) {
      const BoxCell& c = cells[static_cast<size_t>(row * g.columns + column)];
      if (c.horizontal + c.vertical == 0) continue;
      out.texts.push_back(
          {column, row, c.color, cp437::toTerminalText(std::string(1, static_cast<char>(boxCharacter(c))), utf8)});
    }
}

// Texts whose capitals are lower than two of the text screen's 25 rows.
bool tooSmallForSymbols(const Label& l, const Framebuffer& picture) { return l.capHeight * 25 < 2 * picture.height; }

void labelsInCells(CellPicture& out, const Framebuffer& picture, const Grid& g, bool utf8) {
  for (const Label& l : picture.labels) {
    if (!tooSmallForSymbols(l, picture)) continue;
    erase(out.symbols, l.inkLeft, l.inkTop, l.inkRight, l.inkBottom);
    std::string text = l.text.substr(0, static_cast<size_t>(g.columns));
    const int length = static_cast<int>(text.size());
    const int column = std::clamp(g.column(l.middleX) - length / 2, 0, g.columns - length);
    out.texts.push_back({column, g.row(l.middleY), l.color, cp437::toTerminalText(text, utf8)});
  }
}

// The cells the texts so far take.
TakenCells takenBy(const std::vector<CellText>& texts, const Grid& g) {
  TakenCells c{g.columns, g.rows, std::vector<bool>(static_cast<size_t>(g.columns * g.rows), false)};
  for (const CellText& t : texts) {
    int column = t.column;
    for (char byte : t.text) {
      if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80) continue;  // within a UTF-8 character
      if (column >= 0 && column < g.columns && t.row >= 0 && t.row < g.rows)
        c.taken[static_cast<size_t>(t.row * g.columns + column)] = true;
      ++column;
    }
  }
  return c;
}

// Larger texts in braille, where braille can be written.
void largeLabelsInCells(CellPicture& out, const Framebuffer& picture, const Grid& g, bool utf8) {
  if (!utf8) return;
  for (const Label& l : picture.labels) {
    if (tooSmallForSymbols(l, picture)) continue;
    // Drawn from the symbols' picture, which the small texts' ink has left.
    std::vector<CellText> rows = brailleLabel(out.symbols, l, takenBy(out.texts, g));
    if (rows.empty()) continue;
    erase(out.symbols, l.inkLeft, l.inkTop, l.inkRight, l.inkBottom);
    out.texts.insert(out.texts.end(), rows.begin(), rows.end());
  }
}

// Strokes one pixel wide show as faint dots in a cell of 8 x 8 pixels: the
// symbols get them a quarter of a cell wide.
void thickened(Framebuffer& p, const Grid& g) {
  const int pen = std::max(1, p.width / g.columns / 4);
  if (pen < 2) return;
  const Framebuffer thin = p;
  for (int y = 0; y < thin.height; ++y)
    for (int x = 0; x < thin.width; ++x)
      if (uint8_t c = thin.at(x, y); c != 0)
        for (int dy = 0; dy < pen; ++dy)
          for (int dx = 0; dx < pen; ++dx) p.plot(x + dx, y + dy, c);
}

}  // namespace

CellPicture cellPicture(const Framebuffer& picture, int columns, int rows, bool utf8) {
  CellPicture out;
  out.symbols = picture;
  out.symbols.outlines.clear();
  out.symbols.labels.clear();
  const Grid g{std::max(columns, 1), std::max(rows, 1), picture.width, picture.height};
  outlinesInCells(out, picture, g, utf8);
  labelsInCells(out, picture, g, utf8);
  largeLabelsInCells(out, picture, g, utf8);
  thickened(out.symbols, g);
  return out;
}

}  // namespace platform
