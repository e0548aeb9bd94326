#pragma once
// Rows read from CSV or JSON, before they are checked against a layout: each
// row a list of named values with the place it came from.
#include <cstdint>
#include <string>
#include <vector>

#include "datatool/table.h"

namespace datatool {

struct InputCell {
  uint16_t name;  // an index into InputTable::names
  CellType type;  // from CSV always Text: CSV has no types
  std::string text;
};

struct InputRow {
  std::string place;  // "line 3" or "$[2]"
  std::vector<InputCell> cells;
};

struct InputTable {
  bool json = false;
  bool object = false;  // JSON: an object at the top, as a player file is
  std::vector<std::string> names;
  std::vector<InputRow> rows;
  // JSON: the header object of a player file, when there is one.
  bool hasHeader = false;
  InputRow header;
  // What makes the input unreadable as a whole (a CSV or JSON syntax
  // error, a shape that holds no rows); the rows are not checked then.
  std::vector<std::string> errors;
  // Rows left out as they could not be read (a CSV row with more or fewer
  // fields than the header): reported beside what the others hold, each in
  // its place among them (`before`: the rows read before it).
  struct RowError {
    size_t before;
    std::string message;
  };
  std::vector<RowError> rowErrors;
  std::string headerPlace = "line 1";  // CSV: the header row

  uint16_t nameIndex(const std::string& name);
  // Where a cell came from: "line 3, field par" or "$[2].par".
  std::string placeOf(const InputRow& row, uint16_t name) const;
};

InputTable readCsvTable(const std::string& input);
// The JSON of a database (an array of objects) or of a player file (an
// object with "header" and "rounds", or an array of rounds).
InputTable readJsonTable(const std::string& input);

}  // namespace datatool
