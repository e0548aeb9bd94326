/*
 * Gives each distinct column name one index, appended in order of first appearance so earlier
 * indexes stay valid, and words a cell's place for messages.
 */
#include "datatool/input_table.h"

namespace datatool {

uint16_t InputTable::nameIndex(const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<uint16_t>(i);
  names.push_back(name);
  return static_cast<uint16_t>(names.size() - 1);
}

std::string InputTable::placeOf(const InputRow& row, uint16_t name) const {
  return json ? row.place + "." + names[name] : row.place + ", field " + names[name];
}

}  // namespace datatool
