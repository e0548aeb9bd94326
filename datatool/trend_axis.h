#pragma once
// The trend chart's value axis, the same in pixels and in cells: round
// ticks (1, 2 or 5 times a power of ten, at least 1) from the tick at or
// below the lowest value to the one at or above the highest, so the axis
// bounds the values closely.
#include <string>
#include <vector>

#include "datatool/history.h"

namespace datatool {

struct ValueAxis {
  double low = 0, high = 1, step = 1;
  int intervals() const;
};

// Every value the chart draws: the differentials, the handicaps after each
// round and the index where there is one.
std::vector<double> chartValues(const PlayerHistory& history);

// The axis over these values (at least one) with at most mostIntervals
// steps where a step of at least 1 allows it. Values all on one tick get a
// step of room on either side.
ValueAxis valueAxis(const std::vector<double>& values, int mostIntervals);

// A tick's value as the axis writes it: 5, -10, 12.5.
std::string tickLabel(double value);

}  // namespace datatool
