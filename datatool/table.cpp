/*
 * Turns a layout's fields into column descriptions and a record into the matching text cells. Both
 * functions walk the fields in the same order and append the deleted column under the same test,
 * so cell and heading line up.
 */
#include "datatool/table.h"

#include "formats/field_value.h"

namespace datatool {

std::vector<Column> recordColumns(const formats::Layout& layout) {
  std::vector<Column> columns;
  for (const formats::Field& f : layout.fields) {
    const bool text = f.kind == formats::Kind::Text || f.kind == formats::Kind::RoundDate;
    columns.push_back({f.name, text ? CellType::Text : CellType::Number});
  }
  if (layout.isDeleted) columns.push_back({kDeletedColumn, CellType::Boolean});
  return columns;
}

void recordRow(const formats::Layout& layout, std::span<const uint8_t> record, Row& row) {
  row.clear();
  for (const formats::Field& f : layout.fields) row.push_back(formats::valueText(f, record));
  if (layout.isDeleted) row.push_back(layout.isDeleted(record) ? "true" : "false");
}

}  // namespace datatool
