// The trend chart as vectors (SVG, and the PDF of the handicap card): each
// round's point is a circle of its own, with no line drawn into it from
// what was drawn before.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "datatool/trend_chart.h"

namespace {

using namespace datatool;

TEST(TrendVectors, EachPointIsACircleAlone) {
  PlayerFileContents file = *decodePlayerFile(newPlayerFileBytes());
  for (int d : {12, 15, 9}) addRound(file, scoreRecordOf("24/05/1" + std::to_string(d % 10), 72 + d, 72));
  const std::string svg = trendSvg("Handicap trend: A PLAYER", playerHistory(file), 900, 500);
  // The points' colour, as cairo writes it, and the outline of each.
  const std::regex point(R"re(fill:rgb\(12\.156863%,46\.666667%,70\.588235%\);fill-opacity:1;" d="([^"]*)")re");
  int points = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), point); it != std::sregex_iterator(); ++it) {
    const std::string d = (*it)[1];
    EXPECT_EQ(std::string::npos, d.find('L')) << "a line into a point: " << d;
    ++points;
  }
  EXPECT_EQ(4, points);  // three rounds and the legend's
}

}  // namespace
