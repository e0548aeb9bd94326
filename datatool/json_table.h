#pragma once
// Tables as JSON: a row is an object whose keys are the column names, texts
// as strings, numbers as numbers (a 6-byte real as its shortest decimal),
// booleans as true or false. UTF-8 throughout.
#include <string>
#include <vector>

#include "datatool/table.h"

namespace datatool {

void appendJsonObject(std::string& out, const std::vector<Column>& columns, const Row& row);
// A JSON string of the text.
void appendJsonString(std::string& out, const std::string& text);

}  // namespace datatool
