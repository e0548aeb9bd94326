#include "datatool/trend_layout.h"

#include <algorithm>
#include <cmath>

namespace datatool {
namespace {

// The texts' sizes at 900 x 500, in pixels.
constexpr TrendTextSizes kDesignSizes{16, 11, 11, 10, 12};

TrendTextSizes sizesFor(double scale, double smallest) {
  auto sized = [&](double design) { return std::max(design * scale, smallest); };
  return {std::max(kDesignSizes.title * scale, smallest * 1.25), sized(kDesignSizes.legend), sized(kDesignSizes.value),
          sized(kDesignSizes.date), sized(kDesignSizes.axisTitle)};
}

struct Extents {
  double ascent, descent;
};

Extents extentsAt(cairo_t* cr, double size) {
  cairo_set_font_size(cr, size);
  cairo_font_extents_t e;
  cairo_font_extents(cr, &e);
  return {e.ascent, e.descent};
}

double widest(cairo_t* cr, const std::vector<std::string>& texts, double size) {
  double w = 0;
  for (const std::string& t : texts) w = std::max(w, trendTextWidth(cr, t, size));
  return w;
}

// The legend's entries from left to right, a new row where the next one
// would pass the right edge; returns the bottom of the last row.
double placeLegend(cairo_t* cr, const TrendLayoutInput& in, TrendLayout& l, double top) {
  const double rowHeight = l.size.legend * 1.3, gap = l.size.legend;
  const double markWidth = l.markLength, left = l.size.value, right = in.width - l.size.value / 2;
  double x = left, y = top + rowHeight / 2;
  for (const std::string& text : in.legendTexts) {
    const double width = markWidth + l.size.legend / 2 + trendTextWidth(cr, text, l.size.legend);
    if (x > left && x + width > right) {
      x = left;
      y += rowHeight;
    }
    l.legend.push_back({x + markWidth / 2, y, x + markWidth + l.size.legend / 2, y + l.size.legend * 0.36});
    x += width + gap;
  }
  return y + rowHeight / 2;
}

// Dates run up at 45 degrees, or lie flat where the slanted ones would have
// to leave out every other date or more and flat ones leave out at most
// twice as many: their room below the axis, how far the first reaches left
// of its round, and which of them are written.
struct DateRoom {
  bool slanted;
  double below, leftReach, rightReach;
  int every;
};

int everyNth(double apart, double perRound) { return std::max(1, static_cast<int>(std::ceil(apart / perRound))); }

DateRoom dateRoom(cairo_t* cr, const TrendLayoutInput& in, const TrendTextSizes& size, double perRound) {
  const double w = widest(cr, in.dateLabels, size.date);
  // Slanted ones a line of their text apart across their slant, flat ones
  // their width and a gap.
  const int slanted = everyNth(size.date * 1.3 * std::sqrt(2.0), perRound);
  const int flat = everyNth(w + size.date, perRound);
  if (slanted > 1 && flat <= 2 * slanted) {
    const Extents e = extentsAt(cr, size.date);
    return {false, e.ascent + e.descent, w / 2, w / 2, flat};
  }
  return {true, w / std::sqrt(2.0) + size.date * 0.9, w / std::sqrt(2.0) - size.date * 0.3, size.date, slanted};
}

}  // namespace

double trendTextWidth(cairo_t* cr, const std::string& text, double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

TrendLayout trendLayout(cairo_t* cr, const TrendLayoutInput& in) {
  TrendLayout l{};
  const double designScale = std::min(in.width / 900.0, in.height / 500.0);
  l.size = sizesFor(designScale, in.smallestText);
  // Marks and gaps grow with the texts, so that they stay in proportion.
  l.scale = std::max(designScale, in.smallestText / kDesignSizes.title);
  l.markLength = 24 * l.scale;
  const double unit = l.size.value, pad = unit / 2;

  const Extents title = extentsAt(cr, l.size.title);
  l.titleBaseline = pad + title.ascent;
  double top = placeLegend(cr, in, l, l.titleBaseline + title.descent + unit / 4) + unit / 2;

  const Extents axisTitle = extentsAt(cr, l.size.axisTitle);
  l.dateTitleBaseline = in.height - pad - axisTitle.descent;
  const double values = widest(cr, in.valueLabels, l.size.value) + unit / 2;
  l.right = in.width - std::max(20 * designScale, unit);
  const int rounds = std::max(1, in.rounds);
  const DateRoom dates = dateRoom(cr, in, l.size, (l.right - pad - values) / rounds);
  l.right = std::min(l.right, in.width - pad - dates.rightReach + (l.right - pad - values) / rounds / 2);
  l.datesSlanted = dates.slanted;
  l.dateEvery = dates.every;
  l.bottom = l.dateTitleBaseline - axisTitle.ascent - unit / 2 - dates.below - unit / 2;

  const double valueTitle = trendTextWidth(cr, in.valueTitle, l.size.axisTitle);
  // Upright where it fits beside the plot's height less a little.
  l.valueTitleUpright = valueTitle <= (l.bottom - top - unit) * 0.95;
  if (l.valueTitleUpright) {
    l.left = pad + axisTitle.ascent + axisTitle.descent + unit / 2 + values;
    l.valueTitleX = pad + axisTitle.ascent;
  } else {
    l.valueTitleX = pad;
    l.valueTitleY = top + axisTitle.ascent;
    top += axisTitle.ascent + axisTitle.descent + unit / 2;
    l.left = pad + values;
  }
  l.left = std::max(l.left, pad + dates.leftReach);
  l.top = top + unit / 2;  // room for the top value's label
  l.bottom = std::max(l.bottom, l.top + 1);
  if (l.valueTitleUpright) l.valueTitleY = (l.top + l.bottom) / 2;
  return l;
}

}  // namespace datatool
