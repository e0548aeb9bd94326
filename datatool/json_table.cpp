#include "datatool/json_table.h"

#include <nlohmann/json.hpp>

namespace datatool {

void appendJsonString(std::string& out, const std::string& text) { out += nlohmann::json(text).dump(); }

// A number goes out as the decimal text it has: a double in between would
// print a 6-byte real with the digits of the double, not its own shortest.
void appendJsonObject(std::string& out, const std::vector<Column>& columns, const Row& row) {
  out += '{';
  for (size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += ", ";
    appendJsonString(out, columns[i].name);
    out += ": ";
    if (columns[i].type == CellType::Text) appendJsonString(out, row[i]);
    else out += row[i];
  }
  out += '}';
}

}  // namespace datatool
