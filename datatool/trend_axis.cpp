/*
 * Turns a player's history into the list of plotted values, and such a list into an axis whose
 * ends are whole multiples of its step.
 */
#include "datatool/trend_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace datatool {

int ValueAxis::intervals() const { return static_cast<int>(std::lround((high - low) / step)); }

std::vector<double> chartValues(const PlayerHistory& h) {
  std::vector<double> values;
  for (size_t i = 0; i < h.rounds.size(); ++i) {
    values.push_back(h.rounds[i].differential);
    values.push_back(h.handicapAfter[i]);
    // The index is kept in tenths, so 124 is drawn at 12.4.
    if (const std::optional<int>& index = h.indexAfter[i]) values.push_back(*index / 10.0);
  }
  return values;
}

namespace {

ValueAxis ticksAround(double lowest, double highest, double step) {
  ValueAxis a{std::floor(lowest / step) * step, std::ceil(highest / step) * step, step};
  if (a.high - a.low < step / 2) {
    a.low -= step;
    a.high += step;
  }
  return a;
}

}  // namespace

ValueAxis valueAxis(const std::vector<double>& values, int mostIntervals) {
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  const int most = std::max(mostIntervals, 2);
  for (double power = 1;; power *= 10)
    for (double factor : {1.0, 2.0, 5.0}) {
      // Values from 3 to 27 with at most 10 intervals: step 1 gives 24, step 2 runs from 2 to 28
      // and gives 13, step 5 runs from 0 to 30 and gives 6, which is taken.
      const ValueAxis a = ticksAround(*lowest, *highest, factor * power);
      if (a.intervals() <= most || power > 1e12) return a;
    }
}

std::string tickLabel(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace datatool
