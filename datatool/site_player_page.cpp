// A player's page: the rounds oldest first with the differentials the
// handicap used marked, the handicap as the module works it out, the
// WHS-style index (not an official one), the statistics and the trend
// chart as SVG in the page, with a title.
#include <cstdio>
#include <unordered_set>

#include "datatool/history_report.h"
#include "datatool/site_html.h"
#include "datatool/site_pages.h"
#include "datatool/trend_chart.h"
#include "formats/cp437_text.h"

namespace datatool {
namespace {

constexpr int kChartWidth = 900, kChartHeight = 500;

std::string twoPlaces(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

void appendRounds(std::string& html, const PlayerHistory& h) {
  std::unordered_set<int> used;
  for (const HistoryRound& r : h.used) used.insert(r.slot);
  html +=
      "<h2>Rounds</h2>\n<table>\n<caption>Rounds, oldest first; the differentials the handicap used are "
      "marked</caption>\n<thead>\n<tr><th scope=\"col\">Date</th><th scope=\"col\" class=\"n\">Score</th>"
      "<th scope=\"col\" class=\"n\">Rating</th><th scope=\"col\" class=\"n\">Differential</th>"
      "<th scope=\"col\">Used</th></tr>\n</thead>\n<tbody>\n";
  for (const HistoryRound& r : h.rounds) {
    const bool counts = used.contains(r.slot);
    html += "<tr><td>";
    appendCp437(html, r.date);
    html += "</td><td class=\"n\">" + std::to_string(r.score) + "</td><td class=\"n\">" + std::to_string(r.rating) +
            "</td><td class=\"n" + (counts ? " used" : "") + "\">" + std::to_string(r.differential) + "</td><td>" +
            (counts ? "used" : "") + "</td></tr>\n";
  }
  html += "</tbody>\n</table>\n";
}

void appendFigures(std::string& html, const PlayerHistory& h) {
  const HistoryStatistics& s = h.statistics;
  html += "<dl>\n<dt>Handicap</dt><dd>" + std::to_string(h.handicap) + "</dd>\n";
  if (h.fewerThanFive) html += "<dt>Note</dt><dd>Based on fewer than 5 rounds.</dd>\n";
  html += "<dt>WHS-style index</dt><dd>" + (h.indexTenths ? tenthsText(*h.indexTenths) : "none below 3 rounds") +
          " (not an official Handicap Index: slope 113, no playing-conditions adjustment)</dd>\n"
          "<dt>Rounds</dt><dd>" +
          std::to_string(h.rounds.size()) + "</dd>\n<dt>Average score</dt><dd>" + twoPlaces(s.averageScore) +
          "</dd>\n<dt>Average differential</dt><dd>" + twoPlaces(s.averageDifferential) +
          "</dd>\n<dt>Best differential</dt><dd>" + std::to_string(s.bestDifferential) +
          "</dd>\n<dt>Worst differential</dt><dd>" + std::to_string(s.worstDifferential) +
          "</dd>\n<dt>Average differential of the last 5</dt><dd>" + twoPlaces(s.last5Average) + "</dd>\n</dl>\n";
}

// The tag without the attribute `name` (" name=\"...\"").
std::string withoutAttribute(std::string tag, const std::string& name) {
  const size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return tag;
  const size_t end = tag.find('"', at + name.size() + 3);
  return end == std::string::npos ? tag : tag.erase(at, end + 1 - at);
}

// The chart's SVG document as an element of the page: its XML declaration
// dropped, its size left to the page (its view box kept, so it scales to
// the page's width), and a title that names what it shows.
void appendChart(std::string& html, const std::string& title, const PlayerHistory& h) {
  const std::string svg = trendSvg(title, h, kChartWidth, kChartHeight);
  const size_t start = svg.find("<svg");
  const size_t open = start == std::string::npos ? std::string::npos : svg.find('>', start);
  if (open == std::string::npos) return;
  html += "<h2>Trend</h2>\n<figure>\n";
  html += withoutAttribute(withoutAttribute(svg.substr(start, open - start), "width"), "height");
  html += " role=\"img\"><title>";
  appendEscaped(html, title + ": each round's differential, the handicap and the WHS-style index after each round");
  html += "</title>";
  html.append(svg, open + 1, std::string::npos);
  html += "</figure>\n";
}

}  // namespace

void appendPlayerPage(std::string& html, const SitePlayer& player) {
  const std::string title = "Handicap history: " + formats::cp437ToUtf8(player.fileName);
  beginPage(html, title, "../");
  if (player.history.rounds.empty()) {
    html += "<p>No round is stored in this player's file.</p>\n";
    endPage(html);
    return;
  }
  appendFigures(html, player.history);
  appendChart(html, "Handicap trend: " + formats::cp437ToUtf8(player.fileName), player.history);
  appendRounds(html, player.history);
  endPage(html);
}

}  // namespace datatool
