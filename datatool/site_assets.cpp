// The site's style sheet and the index's script: plain CSS and a few lines
// of plain JavaScript, nothing loaded from anywhere else, so the site works
// from a folder as well as from a server.
#include "datatool/site_html.h"

namespace datatool {

// The selectors must match the pages' markup: cells of class n are right-aligned numbers, and the
// ids courses and shown are also used by the index script. That script sets aria-sort on a
// heading, which makes the arrow appear. The raw string lets the backslash of the arrow's escape
// reach the browser. The print rules must stay last, because a media query adds no weight to a
// selector and the later of two equal rules wins. For print, table-header-group lets the heading
// row repeat on each page.
const char* const kSiteStyleSheet =
    R"(body { font-family: "DejaVu Sans", Verdana, sans-serif; margin: 1em; color: #111; background: #fff; }
h1 { font-size: 1.5em; margin: 0.3em 0; }
h2 { font-size: 1.15em; margin: 1.2em 0 0.4em; }
nav { margin-bottom: 0.5em; }
a { color: #0645ad; }
table { border-collapse: collapse; margin: 0.5em 0; }
caption { text-align: left; font-weight: bold; padding: 0.3em 0; }
th, td { border: 1px solid #999; padding: 0.15em 0.4em; vertical-align: top; }
thead th { background: #e8eef4; }
td.n, th.n { text-align: right; }
td.n, td.t { white-space: nowrap; }
#courses { font-size: 0.9em; }
#courses td:first-child { min-width: 12em; }
tbody tr:nth-child(even) { background: #f6f6f6; }
th button { font: inherit; font-weight: bold; border: 0; background: none; padding: 0; cursor: pointer; text-align: inherit; }
th[aria-sort=ascending] button::after { content: " \25B2"; }
th[aria-sort=descending] button::after { content: " \25BC"; }
.filter { margin: 0.5em 0; }
.filter input { font: inherit; width: 20em; max-width: 100%; }
.wide { overflow-x: auto; }
.note { font-style: italic; }
dl { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1em; }
dt { font-weight: bold; }
dd { margin: 0; }
figure { margin: 1em 0; }
figure svg { max-width: 100%; height: auto; }
td.used { font-weight: bold; }
.card td { text-align: right; }
.card th, .card td { padding: 0.15em 0.3em; }
@media print {
  body { margin: 0; font-size: 9pt; }
  .wide { overflow: visible; }
  nav, .filter, #shown { display: none; }
  a { color: inherit; text-decoration: none; }
  th button { color: inherit; }
  th[aria-sort] button::after { content: ""; }
  thead { display: table-header-group; }
  tr, figure { break-inside: avoid; }
  tbody tr:nth-child(even) { background: none; }
  thead th { background: none; }
}
)";

// Runs as soon as it is loaded, so the table, the box and the counter must stand before it in the
// page, and each heading needs a button. The lists rows and texts are matched by index, so a sort
// rebuilds both in the same order. Cell texts are joined with line breaks to keep a search from
// matching across two cells. In a heading of class n "$12.50" sorts as 12.5, and a cell without a
// number as -Infinity, first when ascending. A q in the page's address fills the box before the
// first filtering.
const char* const kIndexScript = R"((function () {
  var table = document.getElementById("courses"), body = table.tBodies[0], box = document.getElementById("q");
  var shown = document.getElementById("shown"), rows = Array.prototype.slice.call(body.rows);
  var texts = rows.map(function (r) {
    return Array.prototype.map.call(r.cells, function (c) { return c.textContent; }).join("\n").toLowerCase();
  });
  function filter() {
    var key = box.value.trim().toLowerCase(), count = 0;
    rows.forEach(function (r, i) { r.hidden = key !== "" && texts[i].indexOf(key) < 0; if (!r.hidden) count++; });
    shown.textContent = count + " of " + rows.length + " courses shown";
  }
  function value(r, c, number) {
    var t = r.cells[c].textContent, v = parseFloat(t.replace("$", ""));
    return number ? (isNaN(v) ? -Infinity : v) : t.toLowerCase();
  }
  Array.prototype.forEach.call(table.tHead.rows[0].cells, function (th, c) {
    th.querySelector("button").onclick = function () {
      var up = th.getAttribute("aria-sort") !== "ascending", number = th.classList.contains("n");
      var keyed = rows.map(function (r, i) { return [value(r, c, number), r, texts[i]]; });
      keyed.sort(function (a, b) { return (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0) * (up ? 1 : -1); });
      Array.prototype.forEach.call(table.tHead.rows[0].cells, function (h) { h.removeAttribute("aria-sort"); });
      th.setAttribute("aria-sort", up ? "ascending" : "descending");
      rows = keyed.map(function (k) { return k[1]; });
      texts = keyed.map(function (k) { return k[2]; });
      var all = document.createDocumentFragment();
      rows.forEach(function (r) { all.appendChild(r); });
      body.appendChild(all);
    };
  });
  box.oninput = filter;
  var asked = new URLSearchParams(location.search).get("q");
  if (asked !== null) box.value = asked;
  filter();
})();
)";

}  // namespace datatool
