/*
 * Draws the scorecard from top to bottom: the course block, the heading, yards and par rows, the
 * player rows, then the signature lines and the foot. The position moves down by each part's
 * height, and the Columns worked out from the page width give every row the same column edges.
 * Grey boxes are painted before the text and lines that lie on them, because later drawing covers
 * earlier drawing.
 */
#include "datatool/scorecard_drawing.h"

#include "platform/core/cp437.h"

namespace datatool {
namespace {

constexpr double kMargin = 30, kLabelWidth = 88, kSumWidth = 30;
constexpr double kHeadRow = 18, kCardRow = 20, kPlayerRow = 32;
constexpr double kLine = 0.6, kFrame = 1.4;
constexpr double kHeadingGrey = 0.82, kSumGrey = 0.92;

// For the texts of the course record; a ScorecardPlayer's name is UTF-8 already and must not pass
// through here.
std::string utf8(const std::string& cp437Text) { return platform::cp437::toTerminalText(cp437Text, true); }

// The card's columns after the label: 21 of them, the holes and the sums.
struct Columns {
  double left = 0, hole = 0;
  // Column 0..20: holes 1..9, out, holes 10..18, in, total.
  double x(int c) const {
    // Counts the hole and sum columns to the left of c. Hole 10 is column 10, with 9 holes and 1
    // sum before it; the total is column 20, with 18 holes and 2 sums.
    const int holesBefore = c <= 9 ? c : c <= 19 ? c - 1 : 18;
    const int sumsBefore = c <= 9 ? 0 : c <= 19 ? 1 : 2;
    return left + kLabelWidth + holesBefore * hole + sumsBefore * kSumWidth;
  }
  static bool isSum(int c) { return c == 9 || c >= 19; }
  double width(int c) const { return isSum(c) ? kSumWidth : hole; }
  double right() const { return x(20) + kSumWidth; }
};

// The label and the three sums have fixed widths and the 18 holes share the rest: on a page 612
// wide, (612 - 60 - 88 - 90) / 18 is about 20.8. This makes right() fall on the right margin.
Columns columnsFor(PaperSize page) { return {kMargin, (page.width - 2 * kMargin - kLabelWidth - 3 * kSumWidth) / 18}; }

// The values of the card's columns from the holes: each hole's, then the
// sums as the form works them out.
std::vector<std::string> rowOf(const DirectoryRecord& r, bool yards) {
  // The values must come in the order of Columns: nine holes, out, nine holes, in, total. The sums
  // are read from the record, so computeTotals must have run on it.
  auto value = [yards](const HoleCard& h) { return std::to_string(yards ? h.yards.get() : h.par.get()); };
  std::vector<std::string> row;
  for (int n = 0; n < 9; ++n) row.push_back(value(r.holes[n]));
  row.push_back(std::to_string(yards ? r.outYards.get() : r.outPar.get()));
  for (int n = 9; n < 18; ++n) row.push_back(value(r.holes[n]));
  row.push_back(std::to_string(yards ? r.inYards.get() : r.inPar.get()));
  row.push_back(std::to_string(yards ? r.totalYards.get() : r.totalPar.get()));
  return row;
}

std::vector<std::string> headingRow() {
  std::vector<std::string> row;
  for (int n = 1; n <= 9; ++n) row.push_back(std::to_string(n));
  row.emplace_back("Out");
  for (int n = 10; n <= 18; ++n) row.push_back(std::to_string(n));
  row.emplace_back("In");
  row.emplace_back("Total");
  return row;
}

// Draws the left edge of each value column, the first of which closes off the label. The outer
// edge on the right comes from the frame.
void drawGrid(cairo_t* cr, const Columns& cols, double top, double bottom) {
  for (int c = 0; c <= 20; ++c) {
    cairo_move_to(cr, cols.x(c), top);
    cairo_line_to(cr, cols.x(c), bottom);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kLine);
  cairo_stroke(cr);
}

// One row of the card: its label and a value a column, on grey where asked.
void drawCardRow(cairo_t* cr, const Columns& cols, double y, double h, const std::string& label,
                 const std::vector<std::string>& values, TextStyle style, bool heading) {
  if (heading) fillBox(cr, cols.left, y, cols.right() - cols.left, h, kHeadingGrey);
  // A heading is grey all over already, so the lighter grey of the sums is left out there.
  for (int c = 0; c <= 20 && !heading; ++c)
    if (Columns::isSum(c)) fillBox(cr, cols.x(c), y, cols.width(c), h, kSumGrey);
  // Text is placed by its baseline, so it goes a little below the middle of the row: with a height
  // of 20 and size 9, 10 + 3.24 below the top.
  const double baseline = y + h / 2 + style.size * 0.36;
  setTextInCell(cr, label, cols.left, kLabelWidth, baseline, {style.size, true}, Align::Left);
  for (int c = 0; c <= 20 && c < static_cast<int>(values.size()); ++c)
    setTextInCell(cr, values[static_cast<size_t>(c)], cols.x(c), cols.width(c), baseline, style);
  strokeBox(cr, cols.left, y, cols.right() - cols.left, h, kLine);
}

// A null player leaves the label empty, so that a name can be written in by hand.
void drawPlayerRow(cairo_t* cr, const Columns& cols, double y, const ScorecardPlayer* player) {
  for (int c = 0; c <= 20; ++c)
    if (Columns::isSum(c)) fillBox(cr, cols.x(c), y, cols.width(c), kPlayerRow, kSumGrey);
  if (player) {
    setTextInCell(cr, player->name, cols.left, kLabelWidth, y + 13, {8.5, true}, Align::Left);
    const std::string handicap = player->handicap ? std::to_string(*player->handicap) : "none yet";
    setTextInCell(cr, "Handicap " + handicap, cols.left, kLabelWidth, y + 25, {7.5, false}, Align::Left);
  }
  strokeBox(cr, cols.left, y, cols.right() - cols.left, kPlayerRow, kLine);
}

// Name, address, telephone numbers and tees above the card; the bottom of
// the block.
double drawCourseBlock(cairo_t* cr, const DirectoryRecord& r, PaperSize page) {
  // From here y is the baseline of each line of text. It starts at 56 and the block ends at 132,
  // whatever the record holds, so empty texts do not move the card.
  double y = kMargin + 26;
  setTextInCell(cr, utf8(r.courseName.str()), kMargin, page.width - 2 * kMargin, y, {22, true}, Align::Left);
  y += 22;
  const std::string place = utf8(r.city.str()) + (r.postalCode.length > 0 ? " " + utf8(r.postalCode.str()) : "");
  // The comma appears only when there is text on both sides of it.
  setText(cr, utf8(r.address.str()) + (r.address.length > 0 && !place.empty() ? ", " : "") + place, kMargin + 2, y,
          {11});
  y += 18;
  setText(cr, "Pro shop: " + utf8(r.proShopNumber.str()), kMargin + 2, y, {11});
  setText(cr, "Club house: " + utf8(r.clubHouseNumber.str()), kMargin + 2 + page.width / 3, y, {11});
  y += 18;
  setText(cr, "Tees played: " + utf8(r.teesPlayed.str()), kMargin + 2, y, {11, true});
  setText(cr, "19th hole: " + utf8(r.nineteenthHole.str()), kMargin + 2 + page.width / 3, y, {11});
  return y + 18;
}

void drawSignatures(cairo_t* cr, const Columns& cols, double y) {
  const char* const fields[] = {"Date", "Marker", "Player"};
  // Each field has a third of the card's width. On a card 552 wide that is 184, with the line
  // running from 40 to 172 after the word's start.
  const double each = (cols.right() - cols.left) / 3;
  for (int i = 0; i < 3; ++i) {
    const double x = cols.left + i * each;
    setText(cr, fields[i], x, y, {9});
    cairo_move_to(cr, x + 40, y + 2);
    cairo_line_to(cr, x + each - 12, y + 2);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kLine);
  cairo_stroke(cr);
}

}  // namespace

void drawScorecard(cairo_t* cr, PaperSize page, const DirectoryRecord& course,
                   const std::vector<ScorecardPlayer>& players, const PrintDate& printed) {
  // The totals are worked out on a copy, since the caller's record is const.
  DirectoryRecord r = course;
  computeTotals(r);
  const Columns cols = columnsFor(page);
  const double top = drawCourseBlock(cr, r, page) + 8;
  double y = top;
  drawCardRow(cr, cols, y, kHeadRow, "Hole", headingRow(), {9, true}, true);
  y += kHeadRow;
  drawCardRow(cr, cols, y, kCardRow, "Yards", rowOf(r, true), {9, false}, false);
  y += kCardRow;
  drawCardRow(cr, cols, y, kCardRow, "Par", rowOf(r, false), {9, true}, false);
  y += kCardRow;
  // Always draws all the rows, blank ones included. Afterwards y is the bottom of the card, which
  // the grid, frame and signatures use.
  for (size_t i = 0; i < kScorecardPlayerRows; ++i, y += kPlayerRow)
    drawPlayerRow(cr, cols, y, i < players.size() ? &players[i] : nullptr);
  // Drawn after the rows, whose grey boxes would otherwise cover the lines.
  drawGrid(cr, cols, top, y);
  strokeBox(cr, cols.left, top, cols.right() - cols.left, y - top, kFrame);
  drawSignatures(cr, cols, y + 34);
  setText(cr, "Printed " + printed.text() + " by parvella-data", cols.right(), page.height - kMargin, {7},
          Align::Right);
}

}  // namespace datatool
