#pragma once
// Stroked fonts held in the program: for each printable character its side
// bearings and its strokes, in the font's design units (x to the right, y
// downwards, 0 at the glyph's centre line).
#include <cstdint>

namespace graph {

// A point whose x is kPenUp lifts the pen: the next point starts a stroke.
constexpr int8_t kPenUp = -128;

struct StrokeGlyph {
  int8_t left, right;  // side bearings: the advance is right - left
  uint16_t first;      // index of the first point in StrokeFont::points
  uint16_t count;      // points of the glyph
};

struct StrokeFont {
  const StrokeGlyph* glyphs;  // for the characters from 32 on
  int glyphCount;
  const int8_t* points;  // x, y pairs
  int8_t capTop;         // the capitals' top
  int8_t baseline;       // the capitals' foot
  int capHeight() const { return baseline - capTop; }
  // The glyph of a character; one that the font lacks draws as a blank.
  const StrokeGlyph& glyph(unsigned char c) const {
    int i = c - 32;
    return glyphs[i >= 0 && i < glyphCount ? i : 0];
  }
};

// Built from Debian's hershey-fonts-data: Gothic English and Simplex Roman.
extern const StrokeFont kGothicStrokes;
extern const StrokeFont kSmallStrokes;

}  // namespace graph
