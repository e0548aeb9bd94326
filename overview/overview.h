#pragma once
// The course overview: its record in OVERVIEW.DAT, its form and its profile.
#include "coursedb/profile.h"
#include "formats/overview_record.h"

const DatabaseProfile& overviewProfile();
OverviewRecord& currentOverview();

void resetOverviewNumbers();

void drawOverviewForm();
void paintOverviewInputAreas();
void showOverviewRecord();
void editOverviewRecord(int recordNumber);
