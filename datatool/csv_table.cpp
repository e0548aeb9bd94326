/*
 * Appends CSV text to a string the caller owns, the header first and then one call per row. Text
 * cells go through libcsv's quoting, other cells are copied as they are.
 */
#include "datatool/csv_table.h"

#include <csv.h>

namespace datatool {
namespace {

void appendQuoted(std::string& out, const std::string& text) {
  const size_t at = out.size();
  // At most every character doubled, and the two quotes.
  out.resize(at + 2 * text.size() + 2);
  // The room is the worst case and is cut back to what was written: a"b gets 8 bytes and uses 6.
  const size_t written = csv_write(out.data() + at, out.size() - at, text.data(), text.size());
  out.resize(at + written);
}

}  // namespace

void appendCsvHeader(std::string& out, const std::vector<Column>& columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    appendQuoted(out, columns[i].name);
  }
  out += "\r\n";
}

void appendCsvRow(std::string& out, const std::vector<Column>& columns, const Row& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += ',';
    if (columns[i].type == CellType::Text) appendQuoted(out, row[i]);
    else out += row[i];
  }
  out += "\r\n";
}

}  // namespace datatool
