#pragma once
// Where the trend chart's parts go in a picture of a given size: the sizes
// of its texts (never below the smallest asked for, the terminal's own font
// on a terminal), the title, the legend in as many rows as its entries
// need, the plot's frame inside the axes' labels and titles, and how many
// dates the date axis has room for.
#include <cairo.h>

#include <string>
#include <vector>

namespace datatool {

struct TrendTextSizes {
  double title, legend, value, date, axisTitle;
};

// One entry of the legend: its mark's middle and its text's baseline start.
struct LegendPlace {
  double markX, markY, textX, textY;
};

struct TrendLayout {
  double left, top, right, bottom;  // the plot's frame
  double scale;                     // of lines, points and gaps: 1 at 900 x 500
  TrendTextSizes size;
  double titleBaseline;
  std::vector<LegendPlace> legend;
  double markLength;  // of a line in the legend
  // The value axis's title runs up beside the axis when the plot is tall
  // enough for it, else it stands above the plot from valueTitleX.
  bool valueTitleUpright;
  double valueTitleX, valueTitleY;
  double dateTitleBaseline;
  bool datesSlanted;  // up at 45 degrees, else flat and centred under their rounds
  int dateEvery;      // a date under every n-th round, the newest always
};

struct TrendLayoutInput {
  int width, height;
  double smallestText;  // pixels; 0 for none
  int rounds;
  std::vector<std::string> legendTexts;  // in order
  std::vector<std::string> valueLabels;  // the widest decides the left margin
  std::vector<std::string> dateLabels;
  std::string valueTitle, dateTitle;
};

// Measured in cr's current font face.
TrendLayout trendLayout(cairo_t* cr, const TrendLayoutInput& in);

// The width of text at size in cr's current font face.
double trendTextWidth(cairo_t* cr, const std::string& text, double size);

}  // namespace datatool
