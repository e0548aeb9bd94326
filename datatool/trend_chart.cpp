// The drawing: one function of a cairo context, whatever surface lies under it.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "datatool/trend_axis.h"
#include "datatool/trend_chart.h"
#include "datatool/trend_drawing.h"
#include "datatool/trend_layout.h"
#include "platform/core/cp437.h"

namespace datatool {

namespace {

struct Color {
  double r, g, b;
};
// Splits 0xRRGGBB into parts from 0 to 1 as cairo takes them: 0x33 is 51, and 51 / 255 is 0.2.
constexpr Color rgb(uint32_t c) { return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0}; }
constexpr Color kPoint = rgb(kTrendPointColor);
constexpr Color kHandicap = rgb(kTrendHandicapColor);
constexpr Color kIndex = rgb(kTrendIndexColor);
constexpr Color kAxis = rgb(0x333333);
constexpr Color kGrid = rgb(0xDDDDDD);

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// The plot's frame in pixels and the values it spans, and where the texts go.
struct Plot {
  double left, top, right, bottom;
  double low, high, step;
  int rounds;
  double scale;   // of marks, 1 at 900 x 500
  double weight;  // of the marks beyond that
  TrendLayout layout;
  // A round stands in the middle of its slot: 4 rounds between 100 and 900 have slots of 200, with
  // the first at 200 and the last at 800.
  double x(int round) const { return left + (round + 0.5) * (right - left) / rounds; }
  // Cairo's y grows downwards, so low lies at the bottom. On an axis from 0 to 20 between top 50
  // and bottom 450, the value 5 is at 350.
  double y(double value) const { return bottom - (value - low) * (bottom - top) / (high - low); }
  double halfStep() const { return (right - left) / rounds / 2; }
};

constexpr const char* kValueTitle = "strokes over the course rating";
constexpr const char* kDateTitle = "round date, oldest first";
// The order matters: drawLegend chooses the mark by position, first the point, then the solid
// line, then the dashed one.
constexpr const char* kLegendTexts[] = {"differential of the round", "handicap after the round",
                                        "WHS-style index (not official)"};

std::string dateLabel(const PlayerHistory& h, int round) {
  return platform::cp437::toTerminalText(h.rounds[static_cast<size_t>(round)].date, true);
}

TrendLayoutInput layoutInput(const Plot& p, const PlayerHistory& h, int width, int height, double smallestText) {
  TrendLayoutInput in{width, height, smallestText, p.rounds, {}, {}, {}, kValueTitle, kDateTitle};
  in.legendTexts.assign(std::begin(kLegendTexts), std::end(kLegendTexts));
  // The half step beyond high keeps the last tick when the added steps come out slightly above it.
  // drawValueAxis walks the same way, so the labels handed to the layout are those it may draw.
  for (double v = p.low; v <= p.high + p.step / 2; v += p.step) in.valueLabels.push_back(tickLabel(v));
  for (int i = 0; i < p.rounds; ++i) in.dateLabels.push_back(dateLabel(h, i));
  return in;
}

Plot plotFor(cairo_t* cr, const PlayerHistory& h, int width, int height, double weight, double smallestText) {
  Plot p{};
  p.weight = weight;
  p.rounds = static_cast<int>(h.rounds.size());
  // Ten steps at most, as many as a chart of 900 x 500 labels clearly.
  const ValueAxis axis = valueAxis(chartValues(h), 10);
  p.low = axis.low;
  p.high = axis.high;
  p.step = axis.step;
  // The value range and the number of rounds must be set by now, as layoutInput makes the labels
  // from them. The pixel fields come from the result, so p.x and p.y work only after this.
  p.layout = trendLayout(cr, layoutInput(p, h, width, height, smallestText));
  p.scale = p.layout.scale;
  p.left = p.layout.left;
  p.top = p.layout.top;
  p.right = p.layout.right;
  p.bottom = p.layout.bottom;
  return p;
}

void showText(cairo_t* cr, const std::string& text, double x, double y, double size, double alignX) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, x - alignX * e.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

// The grid's lines, and beside every line whose value has room a label.
void drawValueAxis(cairo_t* cr, const Plot& p) {
  const TrendLayout& l = p.layout;
  const double apart = p.step * (p.bottom - p.top) / (p.high - p.low);
  const int every = std::max(1, static_cast<int>(std::ceil(l.size.value * 1.3 / apart)));
  cairo_set_line_width(cr, 1 * p.scale);
  int line = 0;
  for (double v = p.low; v <= p.high + p.step / 2; v += p.step, ++line) {
    setColor(cr, kGrid);
    cairo_move_to(cr, p.left, p.y(v));
    cairo_line_to(cr, p.right, p.y(v));
    cairo_stroke(cr);
    setColor(cr, kAxis);
    if (line % every == 0)
      showText(cr, tickLabel(v), p.left - l.size.value / 2, p.y(v) + l.size.value * 0.36, l.size.value, 1.0);
  }
  if (!l.valueTitleUpright) {
    showText(cr, kValueTitle, l.valueTitleX, l.valueTitleY, l.size.axisTitle, 0);
    return;
  }
  cairo_save(cr);
  // The title's place becomes the origin and the quarter turn makes the text run upwards, centred
  // there. The restore undoes both for what is drawn next.
  cairo_translate(cr, l.valueTitleX, l.valueTitleY);
  cairo_rotate(cr, -M_PI / 2);
  showText(cr, kValueTitle, 0, 0, l.size.axisTitle, 0.5);
  cairo_restore(cr);
}

// The axes, a tick for each round and the dates that have room, the newest always.
void drawDateAxis(cairo_t* cr, const Plot& p, const PlayerHistory& h) {
  const TrendLayout& l = p.layout;
  setColor(cr, kAxis);
  cairo_set_line_width(cr, 1.5 * p.scale);
  // Both axes are one path, so their corner is joined.
  cairo_move_to(cr, p.left, p.top);
  cairo_line_to(cr, p.left, p.bottom);
  cairo_line_to(cr, p.right, p.bottom);
  cairo_stroke(cr);
  const double tick = l.size.value * 0.4;
  for (int i = 0; i < p.rounds; ++i) {
    cairo_move_to(cr, p.x(i), p.bottom);
    cairo_line_to(cr, p.x(i), p.bottom + tick);
    cairo_stroke(cr);
    // Counted back from the newest round: of 10 rounds with dateEvery 4, rounds 9, 5 and 1 get a
    // date. dateEvery must be at least 1, as it divides here.
    if ((p.rounds - 1 - i) % l.dateEvery != 0) continue;
    if (!l.datesSlanted) {
      showText(cr, dateLabel(h, i), p.x(i), p.bottom + tick + l.size.date, l.size.date, 0.5);
      continue;
    }
    cairo_save(cr);
    cairo_translate(cr, p.x(i) + l.size.date * 0.3, p.bottom + tick + l.size.date * 0.7);
    // Turned an eighth upwards and aligned by its end, the date rises from the lower left to its
    // tick.
    cairo_rotate(cr, -M_PI / 4);
    showText(cr, dateLabel(h, i), 0, 0, l.size.date, 1.0);
    cairo_restore(cr);
  }
  showText(cr, kDateTitle, (p.left + p.right) / 2, l.dateTitleBaseline, l.size.axisTitle, 0.5);
}

void drawHandicapSteps(cairo_t* cr, const Plot& p, const PlayerHistory& h) {
  setColor(cr, kHandicap);
  cairo_set_line_width(cr, 2.5 * p.scale * p.weight);
  // One path through all rounds. A slot ends where the next one starts, so the line to the next
  // level is upright.
  for (int i = 0; i < p.rounds; ++i) {
    const double y = p.y(h.handicapAfter[static_cast<size_t>(i)]);
    if (i == 0) cairo_move_to(cr, p.x(i) - p.halfStep(), y);
    else cairo_line_to(cr, p.x(i) - p.halfStep(), y);
    cairo_line_to(cr, p.x(i) + p.halfStep(), y);
  }
  cairo_stroke(cr);
}

// A diamond: the mark of an index that has a single value, where no line
// can be drawn.
void drawIndexMarker(cairo_t* cr, double x, double y, double scale) {
  const double r = 6 * scale;
  setColor(cr, kIndex);
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x + r, y);
  cairo_line_to(cr, x, y + r);
  cairo_line_to(cr, x - r, y);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void drawIndexLine(cairo_t* cr, const Plot& p, const PlayerHistory& h) {
  const auto values = std::count_if(h.indexAfter.begin(), h.indexAfter.end(), [](auto& v) { return v.has_value(); });
  if (values == 1) {
    for (int i = 0; i < p.rounds; ++i)
      if (const std::optional<int>& index = h.indexAfter[static_cast<size_t>(i)])
        drawIndexMarker(cr, p.x(i), p.y(*index / 10.0), p.scale * p.weight);
    return;
  }
  setColor(cr, kIndex);
  cairo_set_line_width(cr, 2 * p.scale * p.weight);
  // The same dash lengths as in drawLegendLine, so the legend's sample looks like the line.
  const double dashes[] = {6 * p.scale, 3 * p.scale};
  cairo_set_dash(cr, dashes, 2, 0);
  bool started = false;
  for (int i = 0; i < p.rounds; ++i) {
    const std::optional<int>& index = h.indexAfter[static_cast<size_t>(i)];
    // Rounds without an index add no point, so the line runs straight across them. If no round has
    // one, the path stays empty and the stroke draws nothing.
    if (!index) continue;
    if (started) cairo_line_to(cr, p.x(i), p.y(*index / 10.0));
    else cairo_move_to(cr, p.x(i), p.y(*index / 10.0));
    started = true;
  }
  cairo_stroke(cr);
  // The dash pattern stays in the context until changed, and later strokes would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void drawPoint(cairo_t* cr, double x, double y, double scale) {
  setColor(cr, kPoint);
  // A fresh path: from the text drawn before it the circle would begin with
  // a line, a sliver that vector pages show as a hairline.
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 4.5 * scale, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Returns the centres of the points in drawing coordinates, in the order of the rounds, so
// points[i] belongs to round i.
TrendMarks drawPoints(cairo_t* cr, const Plot& p, const PlayerHistory& h) {
  TrendMarks marks;
  for (int i = 0; i < p.rounds; ++i) {
    const TrendPoint point{p.x(i), p.y(h.rounds[static_cast<size_t>(i)].differential)};
    drawPoint(cr, point.x, point.y, p.scale * p.weight);
    marks.points.push_back(point);
  }
  return marks;
}

void drawLegendLine(cairo_t* cr, const Plot& p, double x, double y, Color c, bool dashed) {
  setColor(cr, c);
  cairo_set_line_width(cr, 2.5 * p.scale * p.weight);
  const double dashes[] = {6 * p.scale, 3 * p.scale};
  if (dashed) cairo_set_dash(cr, dashes, 2, 0);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + 24 * p.scale, y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Across the top, under the title: what each mark stands for.
void drawLegend(cairo_t* cr, const Plot& p) {
  const TrendLayout& l = p.layout;
  const Color lines[] = {kHandicap, kIndex};
  for (size_t i = 0; i < l.legend.size(); ++i) {
    const LegendPlace& at = l.legend[i];
    if (i == 0) drawPoint(cr, at.markX, at.markY, p.scale * p.weight);
    else drawLegendLine(cr, p, at.markX - l.markLength / 2, at.markY, lines[i - 1], i == 2);
    setColor(cr, kAxis);
    showText(cr, kLegendTexts[i], at.textX, at.textY, l.size.legend, 0);
  }
}

}  // namespace

// The history needs at least one round: valueAxis reads the lowest and highest of the values, and
// the slot width divides by the number of rounds.
TrendMarks drawTrendChart(cairo_t* cr, const std::string& title, const PlayerHistory& h, int width, int height,
                          double weight, double smallestText) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Must come before any text is measured, since showText aligns by the widths of the face in
  // force.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const Plot p = plotFor(cr, h, width, height, weight, smallestText);
  drawValueAxis(cr, p);
  drawDateAxis(cr, p, h);
  drawHandicapSteps(cr, p, h);
  drawIndexLine(cr, p, h);
  drawLegend(cr, p);
  setColor(cr, kAxis);
  // Converted to UTF-8 whatever the terminal, because cairo's text calls take UTF-8.
  showText(cr, platform::cp437::toTerminalText(title, true), width / 2.0, p.layout.titleBaseline, p.layout.size.title,
           0.5);
  // The points come last, so they lie over the grid, the steps and the index line.
  return drawPoints(cr, p, h);
}

}  // namespace datatool
