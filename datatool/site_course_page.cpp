// A course's page: the directory's address, telephone numbers and card
// (holes 1 to 9, out, 10 to 18, in, total; a yards row and a par row), and
// the overview's fees, cart rates and comments.
#include "datatool/site_html.h"
#include "datatool/site_pages.h"

namespace datatool {
namespace {

// The value goes through appendCp437, but the term is added as it stands, so it must already be
// valid HTML. The caller has to have a <dl> open.
void appendTerm(std::string& html, const char* term, const std::string& cp437) {
  html += "<dt>";
  html += term;
  html += "</dt><dd>";
  appendCp437(html, cp437);
  html += "</dd>\n";
}

void appendAddress(std::string& html, const DirectoryRecord& d) {
  html += "<h2>Address</h2>\n<dl>\n";
  appendTerm(html, "Address", d.address.str());
  appendTerm(html, "City", d.city.str());
  appendTerm(html, "Postal code", d.postalCode.str());
  appendTerm(html, "Pro shop telephone", d.proShopNumber.str());
  appendTerm(html, "Club house telephone", d.clubHouseNumber.str());
  appendTerm(html, "A \"19th\" hole", d.nineteenthHole.str());
  html += "</dl>\n";
}

// One row of the card: each hole's value from `of`, the sums where they go.
template <typename Of>
void appendCardRow(std::string& html, const char* what, Of of) {
  html += "<tr><th scope=\"row\">";
  html += what;
  html += "</th>";
  // The sums stay in 16 bits: each addition is cast back, so a damaged record's large values wrap
  // instead of growing. Two holes of 20000 in one half would show as -25536.
  int16_t out = 0, in = 0;
  for (int hole = 0; hole < 18; ++hole) {
    const int16_t v = of(hole);
    // The reference picks the half this hole counts towards: indexes 0 to 8 go out, 9 to 17 in.
    int16_t& sum = hole < 9 ? out : in;
    sum = static_cast<int16_t>(sum + v);
    appendCell(html, std::to_string(v));
    // Index 8 is the ninth hole. The cell must come here because appendCard puts its Out heading
    // after 9; moving one without the other shifts the back nine under wrong headings.
    if (hole == 8) appendCell(html, "<strong>" + std::to_string(out) + "</strong>");
  }
  appendCell(html, "<strong>" + std::to_string(in) + "</strong>");
  appendCell(html, "<strong>" + std::to_string(static_cast<int16_t>(out + in)) + "</strong>");
  html += "</tr>\n";
}

// The heading row and both value rows have 22 cells each: the label, 18 holes, Out, In and Total.
void appendCard(std::string& html, const DirectoryRecord& d) {
  html += "<h2>Card</h2>\n<div class=\"wide\">\n<table class=\"card\">\n<caption>The card, tees played: ";
  appendCp437(html, d.teesPlayed.str());
  html += "</caption>\n<thead>\n<tr><th scope=\"col\">Hole</th>";
  for (int hole = 1; hole <= 18; ++hole) {
    html += "<th scope=\"col\">" + std::to_string(hole) + "</th>";
    if (hole == 9) html += "<th scope=\"col\">Out</th>";
  }
  html += "<th scope=\"col\">In</th><th scope=\"col\">Total</th></tr>\n</thead>\n<tbody>\n";
  // The headings count holes from 1, while the record's array is read from 0.
  appendCardRow(html, "Yards", [&](int hole) { return d.holes[hole].yards.get(); });
  appendCardRow(html, "Par", [&](int hole) { return d.holes[hole].par.get(); });
  html += "</tbody>\n</table>\n</div>\n";
}

void appendRates(std::string& html, const OverviewRecord& o) {
  html +=
      "<h2>Fees and cart rates</h2>\n<table>\n<thead>\n<tr><td></td><th scope=\"col\">9 holes</th>"
      "<th scope=\"col\">18 holes</th></tr>\n</thead>\n<tbody>\n";
  // The table points into the record instead of copying the rates, so it serves only within this
  // call.
  const struct {
    const char* what;
    const Real6 *nine, *eighteen;
  } rows[] = {{"Week day", &o.weekDayRate9, &o.weekDayRate18},
              {"Weekend", &o.weekendRate9, &o.weekendRate18},
              {"Power cart", &o.powerCartRate9, &o.powerCartRate18},
              {"Pull cart", &o.pullCartRate9, &o.pullCartRate18}};
  for (const auto& r : rows)
    html += std::string("<tr><th scope=\"row\">") + r.what + "</th><td class=\"n\">$" + formatFixed2(*r.nine, 0) +
            "</td><td class=\"n\">$" + formatFixed2(*r.eighteen, 0) + "</td></tr>\n";
  html += "</tbody>\n</table>\n<dl>\n";
  // Digits and a minus sign are plain ASCII, so numbers pass through the decoding in appendTerm
  // unchanged.
  appendTerm(html, "Par", std::to_string(o.par.get()));
  appendTerm(html, "Yards", std::to_string(o.yardage.get()));
  appendTerm(html, "Pro shop", o.proShop.str());
  appendTerm(html, "Club house", o.clubHouse.str());
  html += "</dl>\n";
}

void appendComments(std::string& html, const OverviewRecord& o) {
  html += "<h2>Comments</h2>\n";
  bool any = false;
  for (const auto& line : o.comments) {
    // An empty line and one of blanks alone both give npos here and make no paragraph. If that
    // drops all the lines, `any` stays false and the page says "None."
    if (line.str().find_first_not_of(' ') == std::string::npos) continue;
    html += "<p>";
    appendCp437(html, line.str());
    html += "</p>\n";
    any = true;
  }
  if (!any) html += "<p>None.</p>\n";
}

}  // namespace

// At least one half of the course must be set, since courseTitle reads the directory's name when
// there is no overview. Each half is tested by itself, and a missing one leaves a note in its
// place.
void appendCoursePage(std::string& html, const SiteCourse& course) {
  // The page lies two folders down, as in courses/0/1.html, so the style sheet and the index are
  // reached by "../../".
  beginPage(html, courseTitle(course), "../../");
  if (course.directory) {
    appendAddress(html, *course.directory);
    appendCard(html, *course.directory);
  } else {
    html += "<p class=\"note\">The course directory has no entry of this name.</p>\n";
  }
  if (course.overview) {
    appendRates(html, *course.overview);
    appendComments(html, *course.overview);
  } else {
    html += "<p class=\"note\">The course overviews have no record of this name.</p>\n";
  }
  endPage(html);
}

}  // namespace datatool
