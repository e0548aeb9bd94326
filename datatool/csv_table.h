#pragma once
// Tables as CSV (RFC 4180): a header row of the column names, then one row
// per record, fields separated by commas, rows ended by CR LF; every text
// in quotes, numbers and booleans bare. UTF-8 throughout.
#include <string>
#include <vector>

#include "datatool/table.h"

namespace datatool {

void appendCsvRow(std::string& out, const std::vector<Column>& columns, const Row& row);
void appendCsvHeader(std::string& out, const std::vector<Column>& columns);

}  // namespace datatool
