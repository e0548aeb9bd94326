/*
 * Appends the pages' shared frame, cells and text to the caller's string, where beginPage leaves
 * the body and main part open for endPage to close.
 */
#include "datatool/site_html.h"

#include "formats/cp437_text.h"

namespace datatool {

void appendEscaped(std::string& html, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      case '\'': html += "&#39;"; break;
      default: html += c;
    }
  }
}

// Decoding comes first, as appendEscaped expects UTF-8 and looks only for ASCII characters, which
// never occur inside a longer UTF-8 sequence.
void appendCp437(std::string& html, std::string_view cp437) { appendEscaped(html, formats::cp437ToUtf8(cp437)); }

void beginPage(std::string& html, std::string_view title, std::string_view root) {
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  appendEscaped(html, title);
  html += "</title>\n<link rel=\"stylesheet\" href=\"";
  // The root is not escaped, so it must be a plain relative path.
  html += root;
  html += "site.css\">\n</head>\n<body>\n";
  if (!root.empty()) {
    html += "<nav><a href=\"";
    html += root;
    html += "index.html\">All courses and players</a></nav>\n";
  }
  html += "<main>\n<h1>";
  appendEscaped(html, title);
  html += "</h1>\n";
}

void endPage(std::string& html, std::string_view script) {
  html += "</main>\n";
  if (!script.empty()) {
    html += "<script>\n";
    // The script goes in raw, since escaping would change its operators; it must not contain a
    // closing script tag.
    html += script;
    html += "</script>\n";
  }
  html += "</body>\n</html>\n";
}

void appendCell(std::string& html, std::string_view text) {
  html += "<td>";
  html += text;
  html += "</td>";
}

}  // namespace datatool
