#pragma once
// A text of capacity N as it lies in memory and in files: a length byte,
// then N character bytes, N + 1 bytes in all; bytes beyond the length are not
// significant. Records of every file keep their texts this way.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
struct CountedString {
  uint8_t length = 0;
  char chars[N] = {};

  static constexpr int capacity = N;
  // The significant characters; a length byte above the capacity (a damaged
  // file) shows at most the capacity.
  std::string str() const { return std::string(chars, std::min<int>(length, N)); }
  // The first N characters of text.
  void set(std::string_view text) {
    length = static_cast<uint8_t>(std::min<size_t>(text.size(), N));
    std::memcpy(chars, text.data(), length);
  }
  bool operator==(std::string_view text) const { return str() == text; }
};
