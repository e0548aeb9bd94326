#pragma once
// The one drawing of the trend chart, on whatever surface the context has.
#include <cairo.h>

#include <string>

#include "datatool/trend_chart.h"

namespace datatool {

TrendMarks drawTrendChart(cairo_t* cr, const std::string& title, const PlayerHistory& history, int width, int height);

}  // namespace datatool
