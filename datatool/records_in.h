#pragma once
// Rows from outside made into records of a layout, every value checked
// against the layout's table: every field's column present once, no column
// the layout does not know, each value within its field, and a derived
// value (a sum of the card, a differential, `deleted`) given only as the
// record's other fields make it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datatool/input_table.h"
#include "formats/layout.h"

namespace datatool {

struct RecordsIn {
  std::vector<uint8_t> bytes;  // the records, one after another
  std::vector<std::string> errors;
  // Per row, the value of the extra column when it was given.
  std::vector<std::optional<std::string>> extra;
};

// `extraColumn`: one more column the caller takes (a player's "slot"), or
// empty; `passedOver`: columns the caller reads from the rows itself (a
// player's header values in CSV). Stops collecting errors at none: every
// one is reported.
RecordsIn recordsFromTable(const formats::Layout& layout, const InputTable& table, const std::string& extraColumn = "",
                           const std::vector<std::string>& passedOver = {});
// The values of one row (a player file's header) into a record of the
// layout; errors as for the table.
std::vector<uint8_t> recordFromRow(const formats::Layout& layout, const InputTable& table, const InputRow& row,
                                   std::vector<std::string>& errors);

}  // namespace datatool
