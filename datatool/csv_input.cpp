// CSV in (RFC 4180) through libcsv: the first row names the columns, a
// byte-order mark before it is passed over, blanks belong to the values.
#include <csv.h>

#include <algorithm>
#include <memory>

#include "datatool/input_table.h"

namespace datatool {
namespace {

// The state libcsv's callbacks share through their context pointer: endField gathers the fields of
// a row, endRow turns them into a header or a row and clears them. columns maps a field's position
// to its index in table.names.
struct CsvReading {
  InputTable table;
  std::vector<std::string> fields;
  size_t line = 0;         // the line being fed
  size_t breaksInRow = 0;  // line ends inside quoted values of the row
  size_t rowLine = 1;      // the line the row being read starts on
  std::vector<uint16_t> columns;
  bool headerRead = false;
};

// Called with each value already unquoted; its line ends are counted so that endRow can find the
// row's first line.
void endField(void* data, size_t length, void* context) {
  auto& r = *static_cast<CsvReading*>(context);
  std::string& field = r.fields.emplace_back(static_cast<const char*>(data), length);
  r.breaksInRow += static_cast<size_t>(std::count(field.begin(), field.end(), '\n'));
}

void takeHeader(CsvReading& r, size_t line) {
  r.headerRead = true;
  r.table.headerPlace = "line " + std::to_string(line);
  for (const std::string& name : r.fields) {
    const size_t known = r.table.names.size();
    const uint16_t column = r.table.nameIndex(name);
    // An index below the count taken before the call means the name was already there. The column
    // is still added, so the field count of later rows stays comparable.
    if (column < known)
      r.table.errors.push_back("line " + std::to_string(line) + ": the column " + name + " is named twice");
    r.columns.push_back(column);
  }
}

void endRow(int, void* context) {
  auto& r = *static_cast<CsvReading*>(context);
  const size_t startLine = r.line - r.breaksInRow;
  if (!r.headerRead) {
    takeHeader(r, startLine);
  } else if (r.fields.size() != r.columns.size()) {
    // The row is left out; the error carries the index the next good row will get, which keeps its
    // position among the rows.
    r.table.rowErrors.push_back(
        {r.table.rows.size(), "line " + std::to_string(startLine) + ": " + std::to_string(r.fields.size()) +
                                  " fields, where the header row has " + std::to_string(r.columns.size())});
  } else {
    InputRow& row = r.table.rows.emplace_back();
    row.place = "line " + std::to_string(startLine);
    row.cells.reserve(r.fields.size());
    for (size_t i = 0; i < r.fields.size(); ++i)
      row.cells.push_back({r.columns[i], CellType::Text, std::move(r.fields[i])});
  }
  r.fields.clear();
  r.breaksInRow = 0;
  r.rowLine = r.line + 1;
}

// What strict reading found wrong, in the terms of the text.
std::string syntaxError(const csv_parser& parser, const CsvReading& r, bool atEnd) {
  // By the end of the text the current line is the last one, so the row's start is named instead.
  if (atEnd) return "line " + std::to_string(r.rowLine) + ": a quote opened in this row is never closed";
  const std::string line = "line " + std::to_string(r.line) + ": ";
  if (parser.quoted)
    return line + "text after the closing quote of a value (a quote inside a quoted value is written twice)";
  return line + "a quote inside a value that does not begin with one (quote the value and write the quote twice)";
}

// libcsv trims spaces and tabs around unquoted values; answering 0 for every character keeps them.
int noBlanks(unsigned char) { return 0; }

struct ParserFree {
  void operator()(csv_parser* p) const { csv_free(p); }
};

}  // namespace

InputTable readCsvTable(const std::string& input) {
  CsvReading r;
  std::string_view text = input;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  // csv_free releases the parser's buffer, not the struct, which stays on the stack; the owner
  // makes that happen on every return.
  std::unique_ptr<csv_parser, ParserFree> owner(&parser);
  csv_set_space_func(&parser, noBlanks);
  // Fed a line at a time, so that a row's line is known.
  while (!text.empty()) {
    ++r.line;
    // A last line without a line end is taken whole: for "b", find gives npos, min gives 0, and
    // end is 1.
    const size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    if (csv_parse(&parser, text.data(), end, endField, endRow, &r) != end) break;
    text.remove_prefix(end);
  }
  // Taken before csv_fini, so that a later parse error is known to come from the end of the text.
  const bool readToTheEnd = csv_error(&parser) == CSV_SUCCESS;
  // csv_fini delivers a last row that has no line end, possibly the header itself, so headerRead
  // is tested after it.
  if (readToTheEnd && csv_fini(&parser, endField, endRow, &r) == 0 && r.headerRead) return std::move(r.table);
  // After a failure no partial rows are handed on, while errors already found in the header stay.
  r.table.rows.clear();
  r.table.rowErrors.clear();
  if (csv_error(&parser) == CSV_EPARSE) r.table.errors.push_back(syntaxError(parser, r, readToTheEnd));
  else if (csv_error(&parser) != CSV_SUCCESS) r.table.errors.push_back(csv_strerror(csv_error(&parser)));
  else r.table.errors.push_back("line 1: no header row");
  return std::move(r.table);
}

}  // namespace datatool
