#pragma once
// The golf course directory: its record in COURSE.DAT, its form with the
// per-hole card and the sums, and its profile.
#include <cstddef>

#include "coursedb/profile.h"
#include "toolkit/types.h"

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
  Int16LE inYards;   // holes 10..18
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

const DatabaseProfile& directoryProfile();
DirectoryRecord& currentDirectory();

bool isDeletedDirectoryRecord();
void resetDirectoryNumbers();
void computeDirectoryTotals();

void drawDirectoryForm();
void paintDirectoryInputAreas();
void showDirectoryRecord();
void editDirectoryRecord(int recordNumber);
