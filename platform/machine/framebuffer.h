#pragma once
// The picture of a graphics mode: one byte a pixel, a colour of the 16 of
// the PC palette, row by row from the top left; and beside the pixels the
// rectangles and texts drawn, for a display that shows the picture in
// character cells, where lines and small texts read better as characters
// (platform/pixels/cell_picture.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A rectangle's four sides, as drawn.
struct Outline {
  int left = 0, top = 0, right = 0, bottom = 0;
  uint8_t color = 0;
  bool operator==(const Outline&) const = default;
};

// A text as written from left to right: its middle, the height of its
// capitals, and the box of its ink.
struct Label {
  std::string text;
  uint8_t color = 0;
  int middleX = 0, middleY = 0;
  int capHeight = 0;
  int inkLeft = 0, inkTop = 0, inkRight = -1, inkBottom = -1;
  bool operator==(const Label&) const = default;
};

// A line as drawn, from (x1, y1) to (x2, y2) in the picture's pixels
// (whole numbers at the pixels' middles) before they were rounded to
// pixels: what a display needs to draw the picture again at its own size.
struct Stroke {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t color = 0;
  bool operator==(const Stroke&) const = default;
};

struct Framebuffer {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<Outline> outlines;
  std::vector<Label> labels;
  std::vector<Stroke> strokes;  // every line drawn, in order

  void reset(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    outlines.clear();
    labels.clear();
    strokes.clear();
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  void plot(int x, int y, uint8_t color) {
    if (inside(x, y)) pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = color;
  }
  // The pixels of a line from one pixel to the other, both ends included
  // (Bresenham's), as the pen of the graphics library sets them.
  void line(int x1, int y1, int x2, int y2, uint8_t color);
  bool operator==(const Framebuffer&) const = default;
};

// The picture at width x height: its strokes drawn again at that size, each
// a pixel wide or as wide as a pixel of the picture comes out there; a
// picture without strokes by repeating its pixels. Outlines and labels are
// not carried over.
Framebuffer redrawnAt(const Framebuffer& picture, int width, int height);

// The picture redrawn at the largest size of its own shape inside width x
// height, in the middle, black around it.
Framebuffer fittedOnBlack(const Framebuffer& picture, int width, int height);

// The 16 PC colours as red, green, blue.
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kPcPalette[16] = {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                                {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                                {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                                {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

}  // namespace platform
