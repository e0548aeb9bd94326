#include "formats/real6.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/core/run_time_error.h"

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kHidden = uint64_t{1} << kFractionBits;  // the implicit leading 1

// Builds the bytes from a mantissa in [2^39, 2^40) and the biased exponent;
// an exponent above 255 overflows, one below 1 is too small and gives 0.
Real6 pack(bool negative, uint64_t mantissa, int exponent, const std::source_location& where) {
  if (exponent > 255) platform::raiseRunTimeError(platform::errors::kFloatOverflow, where);
  Real6 r;
  if (exponent < 1) return r;
  uint64_t f = mantissa - kHidden;
  r.bytes[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) {
    r.bytes[i] = static_cast<uint8_t>(f & 0xFF);
    f >>= 8;
  }
  if (negative) r.bytes[5] |= 0x80;
  return r;
}

// An unsigned integer of any size, just enough arithmetic for an exact
// decimal-to-binary conversion.
struct Big {
  std::vector<uint32_t> limbs;  // least significant first, no leading zero limbs

  explicit Big(uint32_t v = 0) {
    if (v) limbs.push_back(v);
  }
  bool zero() const { return limbs.empty(); }
  void trim() {
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  }
  void mulAdd(uint32_t mul, uint32_t add) {
    uint64_t carry = add;
    for (uint32_t& l : limbs) {
      uint64_t t = uint64_t{l} * mul + carry;
      l = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs.push_back(static_cast<uint32_t>(carry));
  }
  void shiftLeft(int bits) {
    if (zero() || bits <= 0) return;
    limbs.insert(limbs.begin(), bits / 32, 0);
    int s = bits % 32;
    if (s) {
      uint32_t carry = 0;
      for (uint32_t& l : limbs) {
        uint32_t next = l >> (32 - s);
        l = (l << s) | carry;
        carry = next;
      }
      if (carry) limbs.push_back(carry);
    }
  }
  int bitLength() const {
    if (zero()) return 0;
    int n = static_cast<int>(limbs.size() - 1) * 32;
    for (uint32_t top = limbs.back(); top; top >>= 1) ++n;
    return n;
  }
  int compare(const Big& o) const {
    if (limbs.size() != o.limbs.size()) return limbs.size() < o.limbs.size() ? -1 : 1;
    for (size_t i = limbs.size(); i-- > 0;)
      if (limbs[i] != o.limbs[i]) return limbs[i] < o.limbs[i] ? -1 : 1;
    return 0;
  }
  void subtract(const Big& o) {  // requires *this >= o
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs.size(); ++i) {
      int64_t t = int64_t{limbs[i]} - borrow - (i < o.limbs.size() ? int64_t{o.limbs[i]} : 0);
      borrow = t < 0;
      limbs[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    trim();
  }
};

// floor(n / d) for a quotient known to be below 2^43; n keeps the remainder.
uint64_t divide(Big& n, const Big& d) {
  uint64_t q = 0;
  for (int bit = 43; bit >= 0; --bit) {
    Big t = d;
    t.shiftLeft(bit);
    if (n.compare(t) >= 0) {
      n.subtract(t);
      q |= uint64_t{1} << bit;
    }
  }
  return q;
}

// The nearest Real6 to digits * 10^power10 (digits without leading zeros);
// nothing when that is beyond the largest Real6.
std::optional<Real6> nearest(bool negative, const std::string& digits, int power10) {
  if (digits.empty()) return Real6{};
  const int count = static_cast<int>(digits.size());
  // Far outside the range (at most about 1.7e38, at least about 2.9e-39):
  // decided without the arithmetic.
  if (count - 1 + power10 >= 39) return std::nullopt;
  if (count + power10 <= -39) return Real6{};

  Big num, den(1);
  for (char c : digits) num.mulAdd(10, static_cast<uint32_t>(c - '0'));
  for (int i = 0; i < power10; ++i) num.mulAdd(10, 0);
  for (int i = 0; i < -power10; ++i) den.mulAdd(10, 0);

  // Scale so that the quotient has 41 or 42 bits: 40 for the mantissa, one
  // to round by, perhaps one more.
  int shift = 41 - (num.bitLength() - den.bitLength());
  if (shift > 0) num.shiftLeft(shift);
  else den.shiftLeft(-shift);
  uint64_t q = divide(num, den);
  bool sticky = !num.zero();
  if (q >= (uint64_t{1} << 41)) {
    sticky = sticky || (q & 1);
    q >>= 1;
    --shift;
  }
  // value = q * 2^-shift with q in [2^40, 2^41): round half to even.
  uint64_t mantissa = q >> 1;
  if ((q & 1) && (sticky || (mantissa & 1))) ++mantissa;
  if (mantissa == 2 * kHidden) {
    mantissa = kHidden;
    --shift;
  }
  // value = (mantissa / 2^39) * 2^(40 - shift)
  const int exponent = 40 - shift + kBias;
  if (exponent > 255) return std::nullopt;
  return pack(negative, mantissa, exponent, std::source_location::current());
}

// The nearest Real6 through the text's nearest double, when that is sure to
// be the same: the double lies strictly between two halfway points of the
// Real6 (a halfway point is itself a double, so the text lies on the same
// side of it) and well inside the range. Nothing when it is not sure.
std::optional<Real6> nearestThroughDouble(std::string_view text) {
  double d = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (ec != std::errc() || end != text.data() + text.size() || d == 0) return std::nullopt;
  int exp2;
  const double m = std::frexp(std::fabs(d), &exp2);
  if (exp2 < -120 || exp2 > 120) return std::nullopt;
  const auto bits = static_cast<uint64_t>(std::ldexp(m, 53));  // the double's 53 bits
  constexpr uint64_t kBelow = (uint64_t{1} << 13) - 1;         // the bits below a Real6's 40
  if ((bits & kBelow) == uint64_t{1} << 12) return std::nullopt;
  return Real6::fromDouble(d);
}

}  // namespace

double Real6::toDouble() const {
  if (bytes[0] == 0) return 0.0;
  uint64_t f = bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) f = (f << 8) | bytes[i];
  double v = std::ldexp(static_cast<double>(kHidden + f), bytes[0] - kBias - kFractionBits);
  return (bytes[5] & 0x80) ? -v : v;
}

Real6 Real6::fromDouble(double value, std::source_location where) {
  if (std::isnan(value)) platform::raiseRunTimeError(platform::errors::kInvalidFloatOperation, where);
  if (std::isinf(value)) platform::raiseRunTimeError(platform::errors::kFloatOverflow, where);
  if (value == 0.0) return Real6{};
  int exp2;
  double m = std::frexp(std::fabs(value), &exp2);    // |value| = m * 2^exp2, m in [0.5, 1)
  double scaled = std::ldexp(m, kFractionBits + 1);  // [2^39, 2^40), exact
  double whole = std::floor(scaled);
  double rest = scaled - whole;
  uint64_t mantissa = static_cast<uint64_t>(whole);
  if (rest > 0.5 || (rest == 0.5 && (mantissa & 1))) ++mantissa;
  if (mantissa == 2 * kHidden) {
    mantissa = kHidden;
    ++exp2;
  }
  // |value| = (mantissa / 2^39) * 2^(exp2 - 1)
  return pack(value < 0, mantissa, exp2 - 1 + kBias, where);
}

std::optional<Real6> Real6::parse(const std::string& text) {
  size_t i = 0, n = text.size();
  auto digit = [&](size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (!digit(i)) return std::nullopt;
  std::string digits;
  int power10 = 0;
  for (; digit(i); ++i)
    if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
  if (i < n && text[i] == '.') {
    ++i;
    if (!digit(i)) return std::nullopt;
    for (; digit(i); ++i) {
      if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
      --power10;
    }
  }
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool minus = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    if (!digit(i)) return std::nullopt;
    int e = 0;
    for (; digit(i); ++i) e = std::min(e * 10 + (text[i] - '0'), 100000);  // far beyond any range
    power10 += minus ? -e : e;
  }
  if (i != n) return std::nullopt;
  std::string_view number(text);
  number.remove_prefix(number.find_first_not_of(" +"));
  if (std::optional<Real6> quick = nearestThroughDouble(number)) return quick;
  return nearest(negative, digits, power10);
}

bool Real6::operator==(const Real6& other) const {
  if (bytes[0] == 0 || other.bytes[0] == 0) return bytes[0] == other.bytes[0];
  for (int i = 0; i < 6; ++i)
    if (bytes[i] != other.bytes[i]) return false;
  return true;
}

namespace {

// Digits and a power of ten from "%.*e" output, as plain decimal digits
// while they stay short, else in exponent form.
std::string decimalText(const char* scientific) {
  std::string text = scientific;
  const size_t e = text.find('e');
  const int power = std::atoi(text.c_str() + e + 1);
  const bool negative = text[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits.push_back(text[i]);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (power < -7 || power >= 21) {
    out += digits.substr(0, 1);
    if (count > 1) out += "." + digits.substr(1);
    return out + (power < 0 ? "e-" : "e+") + std::to_string(std::abs(power));
  }
  if (power < 0) return out + "0." + std::string(static_cast<size_t>(-power - 1), '0') + digits;
  if (count <= power + 1) return out + digits + std::string(static_cast<size_t>(power + 1 - count), '0');
  return out + digits.substr(0, static_cast<size_t>(power + 1)) + "." + digits.substr(static_cast<size_t>(power + 1));
}

bool sameBytes(const Real6& a, const Real6& b) { return std::equal(a.bytes, a.bytes + 6, b.bytes); }

// Whether the decimal text, taken back by parse, gives `value`: it must lie
// within half a unit of the last place of value's 40 bits (on the edge, the
// rounding to even decides). The bounds are exact doubles and the text's
// double is its nearest, so only a text whose double is a bound itself
// needs the exact conversion.
bool givesBack(const char* text, const char* end, const Real6& value, double v) {
  double d = 0;
  std::from_chars(text, end, d);
  int exp2;
  std::frexp(v, &exp2);
  const double halfUnit = std::ldexp(1.0, exp2 - kFractionBits - 2);
  // Just above a power of two the reals below it lie twice as close.
  const bool powerOfTwo = std::frexp(v, &exp2) == 0.5 || std::frexp(v, &exp2) == -0.5;
  const double lo = std::fabs(v) - (powerOfTwo ? halfUnit / 2 : halfUnit), hi = std::fabs(v) + halfUnit;
  const double a = std::fabs(d);
  if ((d < 0) != (v < 0) || a < lo || a > hi) return false;
  if (a > lo && a < hi) return true;
  const std::optional<Real6> back = Real6::parse(std::string(text, end));
  return back && sameBytes(*back, value);
}

}  // namespace

std::string shortestDecimal(const Real6& value) {
  if (value.bytes[0] == 0) return "0";
  const double v = value.toDouble();  // exact: 40 significant bits
  char buf[48];
  // 40 bits need at most 13 significant digits.
  for (int digits = 1;; ++digits) {
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, digits - 1);
    *end = '\0';
    if (digits == 17 || givesBack(buf, end, value, v)) return decimalText(buf);
  }
}

std::string formatFixed2(const Real6& value, int width) {
  // The value has 40 significant bits; times 100 it needs 47, which the long
  // double holds exactly, so the rounding (half away from zero) is exact.
  static_assert(std::numeric_limits<long double>::digits >= 47);
  long double cents = std::round(static_cast<long double>(value.toDouble()) * 100.0L);
  bool negative = cents < 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0Lf", std::fabs(cents));
  std::string digits = buf;
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  std::string text =
      (negative ? "-" : "") + digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}
