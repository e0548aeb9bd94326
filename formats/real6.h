#pragma once
// The 6-byte real of the records: byte 0 the exponent e with bias 129 (0
// means the value 0), bytes 1..5 a 39-bit fraction f, least significant byte
// first, in bits 0..38, and the sign s in bit 7 of byte 5. The value is
// (-1)^s * 2^(e - 129) * (1 + f / 2^39).
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>

// toDouble and fromDouble are the codec both ways: the form's numbers are
// parsed into it and shown from it, and parvella-data's export and import
// write and read every rate through it (shortestDecimal, parse).
struct Real6 {
  uint8_t bytes[6] = {};

  double toDouble() const;
  // Rounds to the nearest Real6. Too large: the run-time error 205; too
  // small: 0.
  static Real6 fromDouble(double value, std::source_location where = std::source_location::current());
  // A decimal number (optional sign, digits, optional point and fraction,
  // optional exponent); nothing when the text is not one or the number is
  // too large for a Real6. Too small: 0.
  static std::optional<Real6> parse(const std::string& text);
  bool operator==(const Real6& other) const;
};
static_assert(sizeof(Real6) == 6);

// The shortest decimal that parse takes back to these very six bytes (0 for
// any real of exponent 0): plain digits with a point where needed, or with an
// exponent ("1.5e+30") for very large and very small values.
std::string shortestDecimal(const Real6& value);

// The value with two decimals, right-aligned in at least `width` columns.
std::string formatFixed2(const Real6& value, int width = 4);
