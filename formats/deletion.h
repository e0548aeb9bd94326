#pragma once
// The deleted records of the course databases. A deletion sets a record's
// deletion texts (some of its counted texts, named by their offsets) each to
// one blank and leaves its numbers to the caller; a record whose deletion
// texts all hold one blank alone is deleted, whatever its other bytes.
#include <cstdint>
#include <span>

bool isDeletedRecord(std::span<const uint8_t> record, std::span<const int> deletionTexts);
void markDeleted(std::span<uint8_t> record, std::span<const int> deletionTexts);
