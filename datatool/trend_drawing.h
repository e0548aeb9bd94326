#pragma once
// The one drawing of the trend chart, on whatever surface the context has;
// weight thickens the lines and points (for pictures that become cells),
// and no text is smaller than smallestText pixels.
#include <cairo.h>

#include <string>

#include "datatool/trend_chart.h"

namespace datatool {

TrendMarks drawTrendChart(cairo_t* cr, const std::string& title, const PlayerHistory& history, int width, int height,
                          double weight, double smallestText = 0);

}  // namespace datatool
