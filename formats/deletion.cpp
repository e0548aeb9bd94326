/*
 * Tests and writes the deletion mark in raw bytes: length 1, then a blank, at each listed offset.
 * With an empty list every record counts as deleted.
 */
#include "formats/deletion.h"

bool isDeletedRecord(std::span<const uint8_t> record, std::span<const int> deletionTexts) {
  for (int offset : deletionTexts) {
    const auto at = static_cast<size_t>(offset);
    if (record[at] != 1 || record[at + 1] != ' ') return false;
  }
  return true;
}

void markDeleted(std::span<uint8_t> record, std::span<const int> deletionTexts) {
  for (int offset : deletionTexts) {
    const auto at = static_cast<size_t>(offset);
    record[at] = 1;
    record[at + 1] = ' ';
  }
}
