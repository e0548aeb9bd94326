#pragma once
// A player's handicap card on one page: the name and the date printed, the
// handicap as the module works it out and the WHS-style index (labelled as
// no official one), the rounds oldest first with the ones the handicap
// counts marked, the statistics, and the trend chart, all drawn as vectors.
#include <cairo.h>

#include <string>

#include "datatool/history.h"
#include "datatool/pdf_page.h"

namespace datatool {

// The mark beside a round the handicap counts.
inline constexpr const char* kCountedMark = "\u2713";

// `history` holds at least one round; `name` is UTF-8.
void drawHandicapCard(cairo_t* cr, PaperSize page, const std::string& name, const PlayerHistory& history,
                      const PrintDate& printed);

}  // namespace datatool
