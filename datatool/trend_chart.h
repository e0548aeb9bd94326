#pragma once
// The trend chart of a player's history, drawn once with cairo and handed to
// a PNG, an SVG or a picture in memory: each round's differential as a
// point, the handicap after each round as a step line, the WHS-style index
// as a second line, the dates and values on the axes, and a legend.
#include <cstdint>
#include <string>
#include <vector>

#include "datatool/history.h"

namespace datatool {

struct TrendPoint {
  double x = 0, y = 0;
};

// Where the chart put each round's point, oldest first.
struct TrendMarks {
  std::vector<TrendPoint> points;
};

// The colours of the rounds' points, the handicap's line and the index's,
// 0xRRGGBB.
constexpr uint32_t kTrendPointColor = 0x1F77B4;
constexpr uint32_t kTrendHandicapColor = 0xFF7F0E;
constexpr uint32_t kTrendIndexColor = 0x2CA02C;

struct RgbaPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // rows top down, 4 bytes a pixel: red, green, blue, alpha
};

// The chart of `history` (at least one round) for `title`, width x height
// pixels (points in the SVG).
std::string trendPng(const std::string& title, const PlayerHistory& history, int width, int height,
                     TrendMarks* marks = nullptr);
std::string trendSvg(const std::string& title, const PlayerHistory& history, int width, int height,
                     TrendMarks* marks = nullptr);
// The picture for the terminal; weight above 1 thickens the lines and
// points, for a picture that becomes character cells. No text is smaller
// than smallestText pixels (the terminal's font), and the chart makes room
// for its texts, leaving dates out where they would crowd.
RgbaPicture trendPicture(const std::string& title, const PlayerHistory& history, int width, int height,
                         double weight = 1, double smallestText = 0);

}  // namespace datatool
