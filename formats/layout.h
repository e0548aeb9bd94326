#pragma once
// One table of fields per record layout: each field's name (a column of a
// CSV file, a key of a JSON object), where it lies in the record and what
// it holds. Whatever reads or writes records field by field outside the
// forms (export, import, check) goes through these tables, once for every
// layout.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

enum class Kind {
  Text,       // a counted string of `capacity` characters
  RoundDate,  // a counted string of 8; one blank alone marks an empty slot
  Integer,    // 16-bit signed, little-endian
  Real,       // a 6-byte real
};

struct Field {
  std::string name;
  size_t offset;
  Kind kind;
  int capacity = 0;  // a text's
  // Worked out from the other fields (a sum of the card, a differential):
  // stored as the record holds it, never taken from outside as it stands.
  bool derived = false;
};

struct Layout {
  std::string_view name;
  size_t size;  // bytes of one record
  std::vector<Field> fields;
  // Sets the derived fields from the others; none when there are none.
  void (*derive)(std::span<uint8_t> record) = nullptr;
  // The deleted test; none when the layout has no deleted records.
  bool (*isDeleted)(std::span<const uint8_t> record) = nullptr;

  const Field* find(std::string_view fieldName) const;
};

const Layout& overviewLayout();
const Layout& directoryLayout();
// A round of the player file (slots 1..20), and the values of its header
// (slot 21).
const Layout& scoreLayout();
const Layout& playerHeaderLayout();

}  // namespace formats
