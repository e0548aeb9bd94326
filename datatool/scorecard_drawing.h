#pragma once
// A course's scorecard on one page: the course's name, address, telephone
// numbers and tees, the card (holes 1-9, out, holes 10-18, in, total) with
// its yards and par, and four rows to write strokes in, each named for a
// player with the player's handicap or left blank. Black on white, with
// light grey behind the headings and the sums, so it prints in black and
// white as it shows.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "datatool/pdf_page.h"
#include "formats/directory_record.h"

namespace datatool {

constexpr size_t kScorecardPlayerRows = 4;

struct ScorecardPlayer {
  std::string name;             // UTF-8
  std::optional<int> handicap;  // none without a round stored
};

void drawScorecard(cairo_t* cr, PaperSize page, const DirectoryRecord& course,
                   const std::vector<ScorecardPlayer>& players, const PrintDate& printed);

}  // namespace datatool
