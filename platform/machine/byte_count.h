#pragma once
// A byte count as settings give it: decimal digits with an optional K, M or
// G (1024-based), in either case. Nothing when the text is no such count or
// the count does not fit in 64 bits.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
std::optional<uint64_t> parseByteCount(const std::string& text);
}  // namespace platform
