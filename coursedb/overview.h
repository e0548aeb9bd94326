/*
 * Fixes the byte layout of one overview record and declares the functions a record-file engine
 * calls on it. The layout is laid over the engine's single record buffer, so these functions take
 * no record: they all mean the one held there now.
 */
#pragma once
// The course overview: its record in OVERVIEW.DAT, its form and its profile.
#include <cstddef>

#include "coursedb/profile.h"
#include "toolkit/real6.h"
#include "toolkit/types.h"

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

// Records lie in the file without gaps, so a shifted field would misread existing files. A counted
// text takes its capacity plus a length byte: 51 + 13 + 13 + 8 * 6 + 2 * 2 + 4 * 66 = 393.
static_assert(sizeof(OverviewRecord) == 393);
static_assert(offsetof(OverviewRecord, proShop) == 51);
static_assert(offsetof(OverviewRecord, clubHouse) == 64);
static_assert(offsetof(OverviewRecord, weekDayRate9) == 77);
static_assert(offsetof(OverviewRecord, pullCartRate18) == 119);
static_assert(offsetof(OverviewRecord, par) == 125);
static_assert(offsetof(OverviewRecord, yardage) == 127);
static_assert(offsetof(OverviewRecord, comments) == 129);

const DatabaseProfile& overviewProfile();
// Refers into the shared buffer, so the next record read changes what the reference shows.
OverviewRecord& currentOverview();

bool isDeletedOverviewRecord();
void resetOverviewNumbers();

void drawOverviewForm();
void paintOverviewInputAreas();
void showOverviewRecord();
void editOverviewRecord(int recordNumber);
