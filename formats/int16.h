#pragma once
// A 16-bit signed integer as it lies in records: little-endian.
#include <cstdint>

struct Int16LE {
  uint8_t bytes[2] = {};
  int16_t get() const { return static_cast<int16_t>(bytes[0] | (bytes[1] << 8)); }
  void set(int v) {
    bytes[0] = static_cast<uint8_t>(v & 0xFF);
    bytes[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
};
static_assert(sizeof(Int16LE) == 2);
