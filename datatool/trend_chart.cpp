// The drawing: one function of a cairo context, whatever surface lies under it.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "datatool/trend_axis.h"
#include "datatool/trend_chart.h"
#include "datatool/trend_drawing.h"
#include "platform/core/cp437.h"

namespace datatool {

namespace {

struct Color {
  double r, g, b;
};
constexpr Color rgb(uint32_t c) { return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0}; }
constexpr Color kPoint = rgb(kTrendPointColor);
constexpr Color kHandicap = rgb(kTrendHandicapColor);
constexpr Color kIndex = rgb(kTrendIndexColor);
constexpr Color kAxis = rgb(0x333333);
constexpr Color kGrid = rgb(0xDDDDDD);

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// The plot's frame in pixels and the values it spans.
struct Plot {
  double left, top, right, bottom;
  double low, high, step;
  int rounds;
  double scale;   // of text and marks, 1 at 900 x 500
  double weight;  // of the marks beyond that
  double x(int round) const { return left + (round + 0.5) * (right - left) / rounds; }
  double y(double value) const { return bottom - (value - low) * (bottom - top) / (high - low); }
  double halfStep() const { return (right - left) / rounds / 2; }
};

Plot plotFor(const PlayerHistory& h, int width, int height, double weight) {
  Plot p{};
  p.scale = std::min(width / 900.0, height / 500.0);
  p.weight = weight;
  p.left = 60 * p.scale;
  p.top = 70 * p.scale;
  p.right = width - 20 * p.scale;
  p.bottom = height - 75 * p.scale;
  p.rounds = static_cast<int>(h.rounds.size());
  // Ten steps at most, as many as a chart of 900 x 500 labels clearly.
  const ValueAxis axis = valueAxis(chartValues(h), 10);
  p.low = axis.low;
  p.high = axis.high;
  p.step = axis.step;
  return p;
}

void showText(cairo_t* cr, const std::string& text, double x, double y, double size, double alignX) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, x - alignX * e.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

void drawValueAxis(cairo_t* cr, const Plot& p) {
  cairo_set_line_width(cr, 1 * p.scale);
  for (double v = p.low; v <= p.high + p.step / 2; v += p.step) {
    setColor(cr, kGrid);
    cairo_move_to(cr, p.left, p.y(v));
    cairo_line_to(cr, p.right, p.y(v));
    cairo_stroke(cr);
    setColor(cr, kAxis);
    showText(cr, tickLabel(v), p.left - 6 * p.scale, p.y(v) + 4 * p.scale, 11 * p.scale, 1.0);
  }
  cairo_save(cr);
  cairo_translate(cr, 16 * p.scale, (p.top + p.bottom) / 2);
  cairo_rotate(cr, -M_PI / 2);
  showText(cr, "strokes over the course rating", 0, 0, 12 * p.scale, 0.5);
  cairo_restore(cr);
}

void drawDateAxis(cairo_t* cr, const Plot& p, const PlayerHistory& h) {
  setColor(cr, kAxis);
  cairo_set_line_width(cr, 1.5 * p.scale);
  cairo_move_to(cr, p.left, p.top);
  cairo_line_to(cr, p.left, p.bottom);
  cairo_line_to(cr, p.right, p.bottom);
  cairo_stroke(cr);
  for (int i = 0; i < p.rounds; ++i) {
    cairo_move_to(cr, p.x(i), p.bottom);
    cairo_line_to(cr, p.x(i), p.bottom + 4 * p.scale);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, p.x(i) + 3 * p.scale, p.bottom + 10 * p.scale);
    cairo_rotate(cr, -M_PI / 4);
    showText(cr, platform::cp437::toTerminalText(h.rounds[static_cast<size_t>(i)].date, true), 0, 0, 10 * p.scale, 1.0);
    cairo_restore(cr);
  }
  showText(cr, "round date, oldest first", (p.left + p.right) / 2, p.bottom + 70 * p.scale, 12 * p.scale, 0.5);
}

void drawHandicapSteps(cairo_t* cr, const Plot& p, const PlayerHistory& h) {
  setColor(cr, kHandicap);
  cairo_set_line_width(cr, 2.5 * p.scale * p.weight);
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
  const double dashes[] = {6 * p.scale, 3 * p.scale};
  cairo_set_dash(cr, dashes, 2, 0);
  bool started = false;
  for (int i = 0; i < p.rounds; ++i) {
    const std::optional<int>& index = h.indexAfter[static_cast<size_t>(i)];
    if (!index) continue;
    if (started) cairo_line_to(cr, p.x(i), p.y(*index / 10.0));
    else cairo_move_to(cr, p.x(i), p.y(*index / 10.0));
    started = true;
  }
  cairo_stroke(cr);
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
  const double y = p.top - 22 * p.scale;
  double x = p.left + 10 * p.scale;
  drawPoint(cr, x + 12 * p.scale, y, p.scale * p.weight);
  setColor(cr, kAxis);
  showText(cr, "differential of the round", x + 30 * p.scale, y + 4 * p.scale, 11 * p.scale, 0);
  x += 220 * p.scale;
  drawLegendLine(cr, p, x, y, kHandicap, false);
  setColor(cr, kAxis);
  showText(cr, "handicap after the round", x + 30 * p.scale, y + 4 * p.scale, 11 * p.scale, 0);
  x += 220 * p.scale;
  drawLegendLine(cr, p, x, y, kIndex, true);
  setColor(cr, kAxis);
  showText(cr, "WHS-style index (not official)", x + 30 * p.scale, y + 4 * p.scale, 11 * p.scale, 0);
}

}  // namespace

TrendMarks drawTrendChart(cairo_t* cr, const std::string& title, const PlayerHistory& h, int width, int height,
                          double weight) {
  const Plot p = plotFor(h, width, height, weight);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  drawValueAxis(cr, p);
  drawDateAxis(cr, p, h);
  drawHandicapSteps(cr, p, h);
  drawIndexLine(cr, p, h);
  drawLegend(cr, p);
  setColor(cr, kAxis);
  showText(cr, platform::cp437::toTerminalText(title, true), width / 2.0, 26 * p.scale, 16 * p.scale, 0.5);
  return drawPoints(cr, p, h);
}

}  // namespace datatool
