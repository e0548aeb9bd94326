#pragma once
// The course overview's record, 393 bytes, as it lies in OVERVIEW.DAT (no
// header; record n at (n - 1) * 393).
#include <array>
#include <cstddef>

#include "formats/counted_string.h"
#include "formats/int16.h"
#include "formats/real6.h"

#pragma pack(push, 1)
struct OverviewRecord {
  CountedString<50> courseName;
  CountedString<12> proShop;
  CountedString<12> clubHouse;
  Real6 weekDayRate9;
  Real6 weekDayRate18;
  Real6 weekendRate9;
  Real6 weekendRate18;
  Real6 powerCartRate9;
  Real6 powerCartRate18;
  Real6 pullCartRate9;
  Real6 pullCartRate18;
  Int16LE par;
  Int16LE yardage;
  CountedString<65> comments[4];
};
#pragma pack(pop)

static_assert(sizeof(OverviewRecord) == 393);
static_assert(offsetof(OverviewRecord, proShop) == 51);
static_assert(offsetof(OverviewRecord, clubHouse) == 64);
static_assert(offsetof(OverviewRecord, weekDayRate9) == 77);
static_assert(offsetof(OverviewRecord, pullCartRate18) == 119);
static_assert(offsetof(OverviewRecord, par) == 125);
static_assert(offsetof(OverviewRecord, yardage) == 127);
static_assert(offsetof(OverviewRecord, comments) == 129);

// The texts a deletion blanks (formats/deletion.h): the name, the pro shop's
// and club house's numbers and the four comment lines.
inline constexpr std::array<int, 7> kOverviewDeletionTexts = {
    offsetof(OverviewRecord, courseName),  offsetof(OverviewRecord, proShop),     offsetof(OverviewRecord, clubHouse),
    offsetof(OverviewRecord, comments[0]), offsetof(OverviewRecord, comments[1]), offsetof(OverviewRecord, comments[2]),
    offsetof(OverviewRecord, comments[3])};
// Deleted: the seven texts each exactly one blank, whatever the numbers.
bool isDeleted(const OverviewRecord& r);
// The eight rates 0.0, par and yardage 0; the texts as they are.
void resetNumbers(OverviewRecord& r);
