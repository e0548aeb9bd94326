#pragma once
// The arithmetic of the handicap: how many of the lowest differentials
// count, the order in which they are taken, their average and the handicap.
// The one calculation both the handicap module and the data command's
// history run.
#include <cstdint>
#include <span>

#include "formats/player_file.h"

// b: the number of lowest differentials that count for n rounds (1..20).
int differentialsUsed(int n);
// Exchange sort by differential, lowest first: entry i is swapped with every
// later entry j whose differential is lower. This order decides which of
// several equal differentials is listed and used.
void sortByDifferential(std::span<ScoreRecord> entries);
// sum * 100 / b in 32 bits, the quotient truncated toward zero.
int32_t averageTimes100(int16_t sum, int b);
// The whole number nearest to 96 % of the average, from -1 to 40.
int handicapFor(int32_t averageTimes100);
