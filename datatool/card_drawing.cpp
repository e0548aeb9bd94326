/*
 * Draws the handicap card from top to bottom on a cairo context, with y growing downwards. The
 * head and the rounds table each return the y where they end, and the next block is placed from
 * that value, so they must be drawn in this order. The statistics stand beside the rounds from the
 * same top, and the trend chart gets the height that is left.
 */
#include "datatool/card_drawing.h"

#include <cstdio>
#include <set>

#include "datatool/history_report.h"
#include "datatool/trend_drawing.h"
#include "platform/core/cp437.h"

namespace datatool {
namespace {

// On a cairo PDF surface a unit is 1/72 inch, so the margin of 36 is half an inch.
constexpr double kMargin = 36, kRoundRow = 14.5, kLine = 0.6;
constexpr double kStatisticsWidth = 180;

// The dates of the rounds are stored in code page 437 and need this before drawing; the player's
// name arrives as UTF-8 and must not pass through it.
std::string utf8(const std::string& cp437Text) { return platform::cp437::toTerminalText(cp437Text, true); }

std::string twoPlaces(double value) {
  char buffer[32];
  // The size limit cuts an overlong number short instead of running past the buffer; 87.5 gives
  // "87.50".
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

void rule(cairo_t* cr, double x1, double x2, double y, double width) {
  // Colour and width are set on each call, as the context keeps whatever the drawing before left
  // in it.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x1, y);
  cairo_line_to(cr, x2, y);
  cairo_stroke(cr);
}

// The name, the date printed and the two values across the top; the bottom
// of the block.
double drawHead(cairo_t* cr, PaperSize page, const std::string& name, const PlayerHistory& h,
                const PrintDate& printed) {
  const double right = page.width - kMargin;
  setText(cr, "Handicap card", kMargin, kMargin + 10, {10});
  setText(cr, "Printed " + printed.text(), right, kMargin + 10, {10}, Align::Right);
  setTextInCell(cr, name, kMargin - 2, right - kMargin, kMargin + 36, {22, true}, Align::Left);
  rule(cr, kMargin, right, kMargin + 46, 1.2);
  // The base for both value columns: with y = 120 the labels stand at 98, the large values at 126
  // and the notes at 140 and 150. The 44 added in the return value clears the lowest note and
  // gives 164.
  const double y = kMargin + 84;
  setText(cr, "Handicap", kMargin, y - 22, {10});
  setText(cr, std::to_string(h.handicap), kMargin, y + 6, {30, true});
  if (h.fewerThanFive) setText(cr, "based on fewer than the 5 rounds it asks for", kMargin, y + 20, {8});
  const double index = kMargin + (right - kMargin) / 2;
  setText(cr, "WHS-style index", index, y - 22, {10});
  // The index is kept as a whole number of tenths and is absent when there are too few rounds; the
  // test must come before the dereference.
  setText(cr, h.indexTenths ? tenthsText(*h.indexTenths) : "none", index, y + 6, {30, true});
  setText(cr, h.indexTenths ? "not an official Handicap Index" : "not an official Handicap Index; none below 3 rounds",
          index, y + 20, {8});
  setText(cr, "(slope 113, no playing-conditions adjustment, differential = score - rating)", index, y + 30, {7});
  return y + 44;
}

// The rounds oldest first; the bottom of the table.
double drawRounds(cairo_t* cr, double top, double width, const PlayerHistory& h) {
  // Counted rounds are recognised by their slot, since two rounds can share a date, a score or a
  // differential.
  std::set<int> counted;
  for (const HistoryRound& r : h.used) counted.insert(r.slot);
  // These are the right edges of the columns, except the second, which is the centre of the date.
  const double columns[] = {kMargin + 16, kMargin + 70, kMargin + 125, kMargin + 170, kMargin + 235, kMargin + 290};
  const char* const heads[] = {"#", "Date", "Score", "Rating", "Differential", "Counted"};
  double y = top + 12;
  for (int c = 0; c < 6; ++c) setText(cr, heads[c], columns[c], y, {8.5, true}, c == 1 ? Align::Centre : Align::Right);
  rule(cr, kMargin, kMargin + width, y + 4, kLine);
  int number = 0;
  for (const HistoryRound& r : h.rounds) {
    y += kRoundRow;
    const bool used = counted.count(r.slot) != 0;
    const TextStyle style{9, used};
    // The number is the round's place in the list, oldest first, and not its slot in the file.
    setText(cr, std::to_string(++number), columns[0], y, {9}, Align::Right);
    setText(cr, utf8(r.date), columns[1], y, {9}, Align::Centre);
    setText(cr, std::to_string(r.score), columns[2], y, {9}, Align::Right);
    setText(cr, std::to_string(r.rating), columns[3], y, {9}, Align::Right);
    setText(cr, std::to_string(r.differential), columns[4], y, style, Align::Right);
    if (used) setText(cr, kCountedMark, columns[5], y, {9, true}, Align::Right);
  }
  rule(cr, kMargin, kMargin + width, y + 5, kLine);
  setText(cr,
          std::string(kCountedMark) + " counted for the handicap: the " + std::to_string(h.used.size()) +
              " lowest differentials of " + std::to_string(h.rounds.size()) + " rounds",
          kMargin, y + 17, {8});
  // Ends at the baseline of the note: 20 rounds give top + 12 + 20 * 14.5 + 17 = top + 319.
  return y + 17;
}

void drawStatistics(cairo_t* cr, double x, double top, const PlayerHistory& h) {
  const HistoryStatistics& s = h.statistics;
  const std::pair<std::string, std::string> lines[] = {
      {"Rounds", std::to_string(h.rounds.size())},
      {"Average score", twoPlaces(s.averageScore)},
      {"Average differential", twoPlaces(s.averageDifferential)},
      {"Best differential", std::to_string(s.bestDifferential)},
      {"Worst differential", std::to_string(s.worstDifferential)},
      {"Average of the last 5", twoPlaces(s.last5Average)},
  };
  // The same offsets as in drawRounds, so that the headings, rules and rows of both blocks line
  // up.
  double y = top + 12;
  setText(cr, "Statistics", x, y, {8.5, true});
  rule(cr, x, x + kStatisticsWidth, y + 4, kLine);
  for (const auto& [label, value] : lines) {
    y += kRoundRow;
    setText(cr, label, x, y, {9});
    setText(cr, value, x + kStatisticsWidth, y, {9, true}, Align::Right);
  }
}

void drawChart(cairo_t* cr, double x, double y, double w, double h, const std::string& name,
               const PlayerHistory& history) {
  // Moves the origin to the corner of the box and clips to it, so the chart can draw from 0, 0 and
  // cannot spill over the card.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  const double weight = 1;
  // The chart takes whole units: a width of 523.3 becomes 523, less than one unit short of the
  // box.
  drawTrendChart(cr, "Handicap trend: " + name, history, static_cast<int>(w), static_cast<int>(h), weight);
  cairo_restore(cr);
  // Stroked after the restore, in page coordinates again; under the clip the outer half of the
  // line would be cut off.
  strokeBox(cr, x, y, w, h, kLine);
}

}  // namespace

void drawHandicapCard(cairo_t* cr, PaperSize page, const std::string& name, const PlayerHistory& history,
                      const PrintDate& printed) {
  const double width = page.width - 2 * kMargin;
  const double top = drawHead(cr, page, name, history, printed);
  // Leaves a gap of 24 before the statistics: on a page 612 wide the table runs from 36 to 372 and
  // the statistics from 396 to 576.
  const double bottom = drawRounds(cr, top, width - kStatisticsWidth - 24, history);
  drawStatistics(cr, page.width - kMargin - kStatisticsWidth, top, history);
  const double chartTop = bottom + 16;
  // The chart fills the page down to the margin, but is at most 320 high. On a page 792 high, 20
  // rounds put chartTop at 164 + 319 + 16 = 499 and leave 257; with 5 rounds 474.5 would be left,
  // and the limit applies.
  drawChart(cr, kMargin, chartTop, width, std::min(320.0, page.height - kMargin - chartTop), name, history);
}

}  // namespace datatool
