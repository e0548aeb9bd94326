// The value axis of the trend chart: round ticks that bound the values
// closely, whatever their spread.
#include "datatool/trend_axis.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using datatool::ValueAxis;

TEST(TrendAxis, RoundTicksCloseAroundTheValues) {
  struct Case {
    std::vector<double> values;
    int mostIntervals;
    double low, high, step;
  } cases[] = {
      {{40, 1098}, 10, 0, 1200, 200}, {{40, 1098}, 5, 0, 1500, 500}, {{6, 30, 14.3}, 10, 5, 30, 5},
      {{6, 30, 14.3}, 4, 0, 30, 10},  {{-3, 4}, 10, -3, 4, 1},       {{12.3, 12.6}, 10, 12, 13, 1},
      {{12}, 10, 11, 13, 1},  // one value alone: a step either side
      {{0, 0}, 6, -1, 1, 1},          {{-250, 37}, 8, -250, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values) + " in " + std::to_string(c.mostIntervals));
    const ValueAxis a = datatool::valueAxis(c.values, c.mostIntervals);
    EXPECT_DOUBLE_EQ(c.low, a.low);
    EXPECT_DOUBLE_EQ(c.high, a.high);
    EXPECT_DOUBLE_EQ(c.step, a.step);
    EXPECT_LE(a.intervals(), c.mostIntervals);
  }
}

}  // namespace
