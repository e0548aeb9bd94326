// How many differentials count, the order of the exchange sort, the average
// and the handicap table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formats/handicap_calculation.h"

namespace {

TEST(HandicapCalculation, DifferentialsUsedForEveryNumberOfRounds) {
  const int expected[21] = {0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10};
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(expected[n], differentialsUsed(n)) << n;
}

ScoreRecord withDifferential(const std::string& date, int differential) {
  ScoreRecord r{};
  r.roundDate.set(date);
  r.differential.set(differential);
  return r;
}

std::vector<std::string> datesAfterSort(std::vector<ScoreRecord> entries) {
  sortByDifferential(entries);
  std::vector<std::string> dates;
  for (const ScoreRecord& r : entries) dates.push_back(r.roundDate.str());
  return dates;
}

TEST(HandicapCalculation, ExchangeSortDecidesWhichEqualDifferentialComesFirst) {
  // Two rounds of 12: the one at entry 2 is swapped to the front when 12
  // first beats 18; the later one at entry 4 is never lower than it.
  EXPECT_EQ((std::vector<std::string>{"B12", "D12", "A18", "C25", "E30"}),
            datesAfterSort({withDifferential("A18", 18), withDifferential("B12", 12), withDifferential("C25", 25),
                            withDifferential("D12", 12), withDifferential("E30", 30)}));
  // Not a stable sort: the first 5 moves behind the second 5 when the 3 is
  // swapped to the front, so the later one is listed first.
  EXPECT_EQ((std::vector<std::string>{"C3", "B5", "A5"}),
            datesAfterSort({withDifferential("A5", 5), withDifferential("B5", 5), withDifferential("C3", 3)}));
  EXPECT_EQ((std::vector<std::string>{"C-2", "A7", "B9"}),
            datesAfterSort({withDifferential("A7", 7), withDifferential("B9", 9), withDifferential("C-2", -2)}));
}

TEST(HandicapCalculation, AverageIsFormedIn32BitsAndTruncatedTowardZero) {
  // Ten differentials of 50: the product 50000 does not fit in 16 bits.
  EXPECT_EQ(5000, averageTimes100(500, 10));
  EXPECT_EQ(99900, averageTimes100(9990, 10));
  EXPECT_EQ(1200, averageTimes100(12, 1));
  EXPECT_EQ(3333, averageTimes100(100, 3));
  EXPECT_EQ(-3333, averageTimes100(-100, 3));
  EXPECT_EQ(4500, averageTimes100(450, 10));
}

TEST(HandicapCalculation, HandicapAtEveryBound) {
  const int bounds[] = {52,   156,  260,  364,  468,  572,  677,  781,  885,  989,  1093, 1197, 1302, 1406,
                        1510, 1614, 1718, 1822, 1927, 2031, 2135, 2239, 2343, 2447, 2552, 2656, 2760, 2864,
                        2968, 3072, 3177, 3281, 3385, 3489, 3593, 3697, 3802, 3906, 4010, 4114};
  for (int h = 0; h < 40; ++h) {
    EXPECT_EQ(h, handicapFor(bounds[h])) << bounds[h];
    EXPECT_EQ(h + 1, handicapFor(bounds[h] + 1)) << bounds[h] + 1;
  }
  struct Case {
    int32_t average;
    int handicap;
  } cases[] = {{-54, -1}, {-53, 0}, {-32000, -1}, {0, 0}, {1200, 12}, {3850, 37}, {4115, 40}, {4500, 40}, {50000, 40}};
  for (const Case& c : cases) EXPECT_EQ(c.handicap, handicapFor(c.average)) << c.average;
}

TEST(HandicapCalculation, FromZeroUpTheHandicapIsTheNearestWholeNumberOf96Percent) {
  for (int32_t average = 0; average <= 4114; ++average) {
    const int nearest = static_cast<int>(std::lround(0.96 * average / 100));
    ASSERT_EQ(nearest, handicapFor(average)) << average;
  }
}

}  // namespace
