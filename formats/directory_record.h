#pragma once
// The golf course directory's record, 249 bytes, as it lies in COURSE.DAT
// (no header; record n at (n - 1) * 249), with its card of 18 holes and the
// sums of the card.
#include <array>
#include <cstddef>

#include "formats/counted_string.h"
#include "formats/int16.h"

#pragma pack(push, 1)
struct HoleCard {
  Int16LE yards;
  Int16LE par;
};

struct DirectoryRecord {
  CountedString<50> courseName;
  CountedString<30> address;
  CountedString<25> city;
  CountedString<10> postalCode;
  CountedString<12> proShopNumber;
  CountedString<12> clubHouseNumber;
  CountedString<3> nineteenthHole;
  HoleCard holes[18];
  Int16LE inYards;  // holes 10..18
  Int16LE inPar;
  Int16LE outYards;  // holes 1..9
  Int16LE outPar;
  Int16LE totalYards;
  Int16LE totalPar;
  CountedString<15> teesPlayed;
};
#pragma pack(pop)

static_assert(sizeof(HoleCard) == 4);
static_assert(sizeof(DirectoryRecord) == 249);
static_assert(offsetof(DirectoryRecord, address) == 51);
static_assert(offsetof(DirectoryRecord, city) == 82);
static_assert(offsetof(DirectoryRecord, postalCode) == 108);
static_assert(offsetof(DirectoryRecord, proShopNumber) == 119);
static_assert(offsetof(DirectoryRecord, clubHouseNumber) == 132);
static_assert(offsetof(DirectoryRecord, nineteenthHole) == 145);
static_assert(offsetof(DirectoryRecord, holes) == 149);
static_assert(offsetof(DirectoryRecord, inYards) == 221);
static_assert(offsetof(DirectoryRecord, outYards) == 225);
static_assert(offsetof(DirectoryRecord, totalYards) == 229);
static_assert(offsetof(DirectoryRecord, totalPar) == 231);
static_assert(offsetof(DirectoryRecord, teesPlayed) == 233);

// The texts a deletion blanks (formats/deletion.h): all eight.
inline constexpr std::array<int, 8> kDirectoryDeletionTexts = {
    offsetof(DirectoryRecord, courseName),     offsetof(DirectoryRecord, address),
    offsetof(DirectoryRecord, city),           offsetof(DirectoryRecord, postalCode),
    offsetof(DirectoryRecord, proShopNumber),  offsetof(DirectoryRecord, clubHouseNumber),
    offsetof(DirectoryRecord, nineteenthHole), offsetof(DirectoryRecord, teesPlayed)};
// Deleted: the eight texts each exactly one blank, whatever the numbers.
bool isDeleted(const DirectoryRecord& r);
// The 36 numbers of the card and the six sums 0; the texts as they are.
void resetNumbers(DirectoryRecord& r);
// The six sums worked out from the holes, in 16 bits (they wrap around).
void computeTotals(DirectoryRecord& r);
