#pragma once
// Records as rows of a table: one column per field of the layout, in the
// table's order, with `deleted` after them for a layout that has deleted
// records. The CSV and the JSON forms are written from these rows.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/layout.h"

namespace datatool {

enum class CellType { Text, Number, Boolean };

struct Column {
  std::string name;
  CellType type;
};

// Values in column order; a boolean as "true" or "false".
using Row = std::vector<std::string>;

inline constexpr const char* kDeletedColumn = "deleted";

std::vector<Column> recordColumns(const formats::Layout& layout);
// The record's values in the columns of recordColumns.
void recordRow(const formats::Layout& layout, std::span<const uint8_t> record, Row& row);

}  // namespace datatool
