#pragma once
// The HTML the site's pages are made of: every text from the files decoded
// from the PC character set and escaped, and the frame each page shares
// (its language, title, style sheet and the way back to the index).
#include <string>
#include <string_view>

namespace datatool {

// UTF-8 text with &, <, >, " and ' escaped, so that no text of the files
// can open a tag or leave an attribute.
void appendEscaped(std::string& html, std::string_view utf8);
// Bytes of the PC character set (a record's text), decoded and escaped.
void appendCp437(std::string& html, std::string_view cp437);
// The opening of a page titled `title` (UTF-8, escaped here) down to the
// start of its main part; `root` leads from the page's folder to the
// site's top ("" for the index, "../" below it).
void beginPage(std::string& html, std::string_view title, std::string_view root);
// The rest of a page after its main part; `script` (none when empty) goes
// at the end of the body.
void endPage(std::string& html, std::string_view script = "");

// A cell of a table: <td>, the text (already HTML), </td>.
void appendCell(std::string& html, std::string_view text);
// The style sheet every page links to, and the index's script.
extern const char* const kSiteStyleSheet;
extern const char* const kIndexScript;

}  // namespace datatool
