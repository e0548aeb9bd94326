/*
 * Makes a one-page PDF in memory and gives the drawing helpers for it. onePagePdf sets up the
 * surface, its metadata and a white page, hands the context to the caller's draw function, and
 * returns the bytes once the document is finished. The text helpers build on each other:
 * setTextInCell fits the size and calls setText, which measures through textWidth. Each helper
 * that paints sets its own colour, so none relies on the one called before.
 */
#include "datatool/pdf_page.h"

#include <cairo-pdf.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "datatool/cairo_handles.h"
#include "platform/machine/machine.h"
#include "platform/machine/system_clock.h"

namespace datatool {
namespace {

using cairo::appendBytes;
using cairo::check;
using cairo::Context;
using cairo::Surface;

constexpr const char* kFont = "DejaVu Sans";
constexpr double kCellPadding = 2;

void useFont(cairo_t* cr, TextStyle style) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
}

}  // namespace

// A4 comes to about 595.28 x 841.89 points; Letter is 8.5 x 72 = 612 by 11 x 72 = 792.
PaperSize paperSize(Paper paper) {
  // A4 is 210 x 297 mm; Letter 8.5 x 11 inches.
  if (paper == Paper::Letter) return {612, 792};
  return {210 / 25.4 * 72, 297 / 25.4 * 72};
}

std::string PrintDate::text() const {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

PrintDate today() {
  static platform::SystemClock systemClock;
  // A clock set on the machine goes before the system's, so the date printed can be controlled
  // from there.
  platform::Clock* clock = platform::machine().clock;
  const platform::DateTime now = (clock ? *clock : static_cast<platform::Clock&>(systemClock)).now();
  return {now.year, now.month, now.day};
}

std::string onePagePdf(Paper paper, const PrintDate& made, const std::string& title,
                       const std::function<void(cairo_t*, PaperSize)>& draw) {
  const PaperSize size = paperSize(paper);
  // Declared outside the block because the surface writes into it until it is finished.
  std::string bytes;
  {
    Surface pdf(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, size.width, size.height));
    check(cairo_surface_status(pdf.get()));
    // Left unset, the creation date would be the time of the run, and the bytes would differ from
    // run to run.
    const std::string date = made.text() + "T00:00:00";
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR, "parvella-data");
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
    {
      Context cr(cairo_create(pdf.get()));
      check(cairo_status(cr.get()));
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
      draw(cr.get(), size);
      // An error in a cairo context stays there and later calls do nothing, so one check after
      // draw catches a failure anywhere in it.
      check(cairo_status(cr.get()));
    }
    // The end of the document is written here; finishing explicitly lets the check below see an
    // error in that too.
    cairo_surface_finish(pdf.get());
    check(cairo_surface_status(pdf.get()));
  }
  return bytes;
}

double textWidth(cairo_t* cr, const std::string& text, TextStyle style) {
  useFont(cr, style);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The advance, unlike the inked width, counts blanks at the ends of the text.
  return e.x_advance;
}

void setText(cairo_t* cr, const std::string& text, double x, double y, TextStyle style, Align align) {
  // This call also selects the font that cairo_show_text uses below. With a width of 40 and x at
  // 100, the text starts at 100, 80 or 60 for left, centre or right.
  const double width = textWidth(cr, text, style);
  const double shift = align == Align::Left ? 0 : align == Align::Centre ? width / 2 : width;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, x - shift, y);
  cairo_show_text(cr, text.c_str());
}

void setTextInCell(cairo_t* cr, const std::string& text, double x, double w, double y, TextStyle style, Align align) {
  const double room = w - 2 * kCellPadding, width = textWidth(cr, text, style);
  // One step is enough, as width grows with size: in a cell 44 wide the room is 40, so a text 50
  // wide at size 10 is set at size 8. An empty text has no width and is left out of the division.
  if (width > room && width > 0) style.size *= room / width;
  const double at = align == Align::Left ? x + kCellPadding : align == Align::Centre ? x + w / 2 : x + w - kCellPadding;
  setText(cr, text, at, y, style, align);
}

void strokeBox(cairo_t* cr, double x, double y, double w, double h, double lineWidth) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, lineWidth);
  cairo_rectangle(cr, x, y, w, h);
  // The line is centred on the edge, so half its width falls outside the box.
  cairo_stroke(cr);
}

// The fill covers what is already there, so a cell's shade has to be drawn before its text.
void fillBox(cairo_t* cr, double x, double y, double w, double h, double grey) {
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

}  // namespace datatool
