#pragma once
// One page of PDF drawn with cairo: the paper, the document's dates and
// title, and the few ways the printed pages set text and boxes. Units are
// PostScript points (1/72 inch), the origin at the top left of the page.
// The font is DejaVu Sans, embedded (as a subset) in every document.
#include <cairo.h>

#include <functional>
#include <string>

namespace datatool {

enum class Paper { A4, Letter };

struct PaperSize {
  double width = 0, height = 0;  // points, portrait
};
PaperSize paperSize(Paper paper);

// A printed document's made date, as a date (2027-01-03) and time.
struct PrintDate {
  int year = 0, month = 0, day = 0;
  std::string text() const;  // 2027-01-03
};
// Today by the platform's clock.
PrintDate today();

// The page drawn by `draw` (a context in points, the page white) as a PDF
// document of that one page. Its metadata take the made date (at midnight)
// and the title, so one day's runs with the same data give the same bytes.
std::string onePagePdf(Paper paper, const PrintDate& made, const std::string& title,
                       const std::function<void(cairo_t*, PaperSize)>& draw);

// Text set on a baseline; a UTF-8 text.
enum class Align { Left, Centre, Right };
struct TextStyle {
  double size = 10;
  bool bold = false;
};
void setText(cairo_t* cr, const std::string& text, double x, double y, TextStyle style, Align align = Align::Left);
double textWidth(cairo_t* cr, const std::string& text, TextStyle style);
// Text in a cell of width w from x, its baseline at y, made smaller until
// it fits within the cell's inner width when it is too wide.
void setTextInCell(cairo_t* cr, const std::string& text, double x, double w, double y, TextStyle style,
                   Align align = Align::Centre);
// A rectangle's outline in black, or filled in a grey (0 black, 1 white).
void strokeBox(cairo_t* cr, double x, double y, double w, double h, double lineWidth);
void fillBox(cairo_t* cr, double x, double y, double w, double h, double grey);

}  // namespace datatool
