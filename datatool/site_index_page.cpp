// The index: every course in one table, the overview's fees, cart rates,
// par and yardage beside the directory's address and telephone numbers,
// sorted by a click on a column's heading and filtered by the box (and by
// ?q= in the page's address); then the players.
#include "datatool/site_html.h"
#include "datatool/site_pages.h"
#include "formats/cp437_text.h"

namespace datatool {
namespace {

struct Heading {
  const char* text;
  // Set for columns of numbers, whose heading gets the same class "n" as the cells below it.
  bool number;
};

// The order here must match the cells appendRow writes: the name, then the overview's ten, then
// the directory's five, 16 in all. A column added here needs its cell there and the count below
// raised.
constexpr Heading kHeadings[] = {
    {"Course", false},      {"Week day 9", true},   {"Week day 18", true},   {"Weekend 9", true},
    {"Weekend 18", true},   {"Power cart 9", true}, {"Power cart 18", true}, {"Pull cart 9", true},
    {"Pull cart 18", true}, {"Par", true},          {"Yards", true},         {"Address", false},
    {"City", false},        {"Postal code", false}, {"Pro shop", false},     {"Club house", false},
};
constexpr int kOverviewCells = 10;  // after the name: eight rates, par, yards
constexpr int kDirectoryCells = 5;

void appendHead(std::string& html) {
  html += "<thead>\n<tr>";
  for (const Heading& h : kHeadings) {
    html += h.number ? "<th scope=\"col\" class=\"n\">" : "<th scope=\"col\">";
    html += "<button type=\"button\">";
    html += h.text;
    html += "</button></th>";
  }
  html += "</tr>\n</thead>\n";
}

void appendNumber(std::string& html, const std::string& text) {
  html += "<td class=\"n\">";
  html += text;
  html += "</td>";
}

// `open` must be a whole <td> tag, as it is added unescaped; the telephone columns use it to set
// their own class.
void appendText(std::string& html, const std::string& cp437, const char* open = "<td>") {
  html += open;
  appendCp437(html, cp437);
  html += "</td>";
}

void appendOverviewCells(std::string& html, const OverviewRecord* o) {
  if (o == nullptr) {
    // A course without an overview still gets its ten cells, empty, or the directory's cells would
    // slide left under the rates.
    for (int i = 0; i < kOverviewCells; ++i) html += "<td class=\"n\"></td>";
    return;
  }
  // The rates follow the order of the headings, 9 holes before 18 in each pair.
  for (const Real6* rate : {&o->weekDayRate9, &o->weekDayRate18, &o->weekendRate9, &o->weekendRate18,
                            &o->powerCartRate9, &o->powerCartRate18, &o->pullCartRate9, &o->pullCartRate18})
    appendNumber(html, "$" + formatFixed2(*rate, 0));
  appendNumber(html, std::to_string(o->par.get()));
  appendNumber(html, std::to_string(o->yardage.get()));
}

void appendDirectoryCells(std::string& html, const DirectoryRecord* d) {
  if (d == nullptr) {
    for (int i = 0; i < kDirectoryCells; ++i) html += "<td></td>";
    return;
  }
  appendText(html, d->address.str());
  appendText(html, d->city.str());
  appendText(html, d->postalCode.str());
  appendText(html, d->proShopNumber.str(), "<td class=\"t\">");
  appendText(html, d->clubHouseNumber.str(), "<td class=\"t\">");
}

// `i` must be the course's place in the joined list, since the course pages are named from the
// same index and the link would otherwise lead to another course.
void appendRow(std::string& html, const SiteCourse& course, size_t i) {
  html += "<tr><td><a href=\"";
  html += coursePageName(i);
  html += "\">";
  appendEscaped(html, courseTitle(course));
  html += "</a></td>";
  appendOverviewCells(html, course.overview);
  appendDirectoryCells(html, course.directory);
  html += "</tr>\n";
}

void appendPlayers(std::string& html, const std::vector<SitePlayer>& players) {
  html += "<h2>Players</h2>\n";
  if (players.empty()) {
    html += "<p>No player's file in the folder.</p>\n";
    return;
  }
  html += "<ul>\n";
  for (size_t i = 0; i < players.size(); ++i) {
    html += "<li><a href=\"" + playerPageName(i) + "\">";
    appendCp437(html, players[i].fileName);
    html += "</a>";
    // The handicap is shown only when the history holds rounds; a player without any is listed by
    // file name alone.
    if (!players[i].history.rounds.empty()) html += ", handicap " + std::to_string(players[i].history.handicap);
    html += "</li>\n";
  }
  html += "</ul>\n";
}

}  // namespace

// Integer division groups the pages: courses 0 to 999 go to courses/0, course 1000 starts
// courses/1. Folder and page names must stay plain digits, because isSiteName accepts nothing else
// and a later run would refuse to replace the site.
std::string courseFolderName(size_t i) { return "courses/" + std::to_string(i / kCoursesPerFolder); }
// The page number counts from 1 and runs on across folders: index 999 gives courses/0/1000.html,
// index 1000 gives courses/1/1001.html.
std::string coursePageName(size_t i) { return courseFolderName(i) + "/" + std::to_string(i + 1) + ".html"; }
std::string playerPageName(size_t i) { return "players/" + std::to_string(i + 1) + ".html"; }

std::string courseTitle(const SiteCourse& course) {
  // An overview's name wins even when it is blank, and the directory is read only without an
  // overview, so one of the two must be set. The result is UTF-8 but not escaped: appendRow and
  // beginPage do that.
  const std::string name = course.overview ? course.overview->courseName.str() : course.directory->courseName.str();
  if (name.find_first_not_of(' ') == std::string::npos) return "(no name)";
  return formats::cp437ToUtf8(name);
}

void appendIndexPage(std::string& html, const std::vector<SiteCourse>& courses,
                     const std::vector<SitePlayer>& players) {
  // The empty root marks the top page: its links need no prefix, and beginPage leaves out the way
  // back to the index.
  beginPage(html, "Golf courses", "");
  html +=
      "<form class=\"filter\" role=\"search\" action=\"index.html\" method=\"get\">"
      "<label for=\"q\">Filter the courses: </label>"
      "<input id=\"q\" name=\"q\" type=\"search\" autocomplete=\"off\"></form>\n"
      "<p id=\"shown\" aria-live=\"polite\">" +
      std::to_string(courses.size()) + " courses</p>\n";
  html +=
      "<div class=\"wide\">\n<table id=\"courses\">\n<caption>Courses: fees and cart rates for 9 and 18 holes, "
      "par and yards, address and telephone numbers</caption>\n";
  appendHead(html);
  html += "<tbody>\n";
  for (size_t i = 0; i < courses.size(); ++i) appendRow(html, courses[i], i);
  html += "</tbody>\n</table>\n</div>\n";
  appendPlayers(html, players);
  // The script comes after the table and the filter box, so both are already in the document when
  // it runs.
  endPage(html, kIndexScript);
}

}  // namespace datatool
