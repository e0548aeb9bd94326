/*
 * Reads digits from the front, then at most one unit letter that must end the text.
 */
#include "platform/machine/byte_count.h"

#include "platform/screen/keys.h"

namespace platform {

std::optional<uint64_t> parseByteCount(const std::string& text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    uint64_t digit = static_cast<uint64_t>(text[i] - '0');
    // This asks whether value * 10 + digit would fit before computing it, as unsigned arithmetic
    // would wrap silently.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (i == 0) return std::nullopt;
  if (i == text.size()) return value;
  if (i + 1 != text.size()) return std::nullopt;
  int shift = 0;
  switch (keys::upperCaseLetter(text[i])) {
    case 'K': shift = 10; break;
    case 'M': shift = 20; break;
    case 'G': shift = 30; break;
    default: return std::nullopt;
  }
  if (value > (UINT64_MAX >> shift)) return std::nullopt;
  // For 2K, 2 shifted by 10 gives 2048.
  return value << shift;
}

}  // namespace platform
