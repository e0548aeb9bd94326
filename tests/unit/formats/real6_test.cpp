#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "formats/real6.h"
#include "platform/core/run_time_error.h"

namespace {

std::string hex(const Real6& r) {
  std::string s;
  char buf[4];
  for (int i = 0; i < 6; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", r.bytes[i]);
    s += buf;
  }
  return s;
}

Real6 parsed(const std::string& text) {
  std::optional<Real6> r = Real6::parse(text);
  EXPECT_TRUE(r.has_value()) << text;
  return r.value_or(Real6{});
}

uint16_t errorCodeOf(void (*f)()) {
  try {
    f();
  } catch (const platform::RunTimeError& e) {
    return e.code;
  }
  return 0;
}

}  // namespace

// Byte vectors worked out by hand from (-1)^s * 2^(e - 129) * (1 + f / 2^39).
TEST(Real6, ByteVectorsBothWays) {
  struct Case {
    const char* text;
    double value;
    const char* bytes;
  } cases[] = {
      {"12.5", 12.5, "84 00 00 00 00 48"},  // 1.5625 * 2^3
      {"-1", -1.0, "81 00 00 00 00 80"},    // sign bit only
      {"0", 0.0, "00 00 00 00 00 00"},         {"1", 1.0, "81 00 00 00 00 00"},     {"100", 100.0, "87 00 00 00 00 48"},
      {"1234.5", 1234.5, "8B 00 00 00 50 1A"}, {"0.1", 0.1, "7D CD CC CC CC 4C"},  // rounded up in the last bit
      {"-0.1", -0.1, "7D CD CC CC CC CC"},     {"1e38", 1e38, "FF B5 50 99 76 16"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes, hex(parsed(c.text))) << c.text;
    EXPECT_EQ(c.bytes, hex(Real6::fromDouble(c.value))) << c.text;
  }
  // Back to double: exact for values with at most 40 significant bits.
  for (double v : {12.5, -1.0, 0.0, 1.0, 1234.5, -0.375}) EXPECT_EQ(v, Real6::fromDouble(v).toDouble()) << v;
  EXPECT_NEAR(0.1, parsed("0.1").toDouble(), 1e-12);
}

TEST(Real6, RoundsToNearestHalfToEven) {
  struct Case {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"1.0000000000009094947017729282379150390625", "81 00 00 00 00 00"},  // 1 + 2^-40: a tie, stays even
      {"1.0000000000027284841053187847137451171875", "81 02 00 00 00 00"},  // 1 + 3 * 2^-40: a tie, up to even
      // Just above the tie 1 + 2^-40: rounds up. Through a double this
      // would collapse onto the tie and round down.
      {"1.00000000000090949470177292823791503906250001", "81 01 00 00 00 00"},
      {"1.9999999999999", "82 00 00 00 00 00"},  // rounds up into the next power of two
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, hex(parsed(c.text))) << c.text;
  EXPECT_EQ("81 00 00 00 00 00", hex(Real6::fromDouble(1.0 + std::ldexp(1.0, -40))));
  EXPECT_EQ("81 02 00 00 00 00", hex(Real6::fromDouble(1.0 + 3 * std::ldexp(1.0, -40))));
}

TEST(Real6, TooLargeIsNoNumberOrError205AndTooSmallIsZero) {
  // A text beyond the range is not a number (a field asks for it again). The
  // last one is 2^127 - 1, which rounds up to 2^127, one past the range.
  for (const char* text : {"1.71e38", "1e39", "-2e38", "9e99999999", "170141183460469231731687303715884105727"})
    EXPECT_FALSE(Real6::parse(text).has_value()) << text;
  // Arithmetic beyond it is the run-time error.
  EXPECT_EQ(205, errorCodeOf([] { Real6::fromDouble(1e39); }));
  EXPECT_EQ(205, errorCodeOf([] { Real6::fromDouble(-HUGE_VAL); }));
  // The largest value still fits.
  EXPECT_EQ("FF FF FF FF FF 7F", hex(Real6::fromDouble(std::ldexp(2.0 - std::ldexp(1.0, -39), 126))));
  EXPECT_EQ("FF FF FF FF FF 7F", hex(parsed("170141183460314489226776631181521715200")));

  for (const char* text : {"1e-40", "-2e-39", "1e-99999999", "0.000000000000000000000000000000000000000001"})
    EXPECT_EQ("00 00 00 00 00 00", hex(parsed(text))) << text;
  EXPECT_EQ("00 00 00 00 00 00", hex(Real6::fromDouble(1e-300)));
  EXPECT_EQ("01 00 00 00 00 00", hex(Real6::fromDouble(std::ldexp(1.0, -128))));  // the smallest
  EXPECT_EQ("01 FF 27 1E AB 02", hex(parsed("3e-39")));
}

TEST(Real6, TextForms) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12.50", true, 12.5}, {"+3", true, 3},      {"  7", true, 7},  {"-0.5", true, -0.5}, {"1E2", true, 100},
      {"25e-1", true, 2.5},  {"1.5E+1", true, 15}, {"007", true, 7},  {"-0", true, 0},      {"abc", false, 0},
      {"", false, 0},        {"12.", false, 0},    {".5", false, 0},  {"1e", false, 0},     {"1.2.3", false, 0},
      {"12 ", false, 0},     {"1,5", false, 0},    {"$10", false, 0}, {"--1", false, 0},    {"+", false, 0},
  };
  for (const Case& c : cases) {
    std::optional<Real6> r = Real6::parse(c.text);
    EXPECT_EQ(c.ok, r.has_value()) << '"' << c.text << '"';
    if (r && c.ok) {
      EXPECT_EQ(c.value, r->toDouble()) << c.text;
    }
  }
  EXPECT_EQ("00 00 00 00 00 00", hex(parsed("-0")));  // no negative zero
}

TEST(Real6, ZeroEqualsZeroWhateverItsOtherBytes) {
  Real6 odd;
  odd.bytes[3] = 0x55;
  odd.bytes[5] = 0x80;
  EXPECT_TRUE(odd == Real6{});
  EXPECT_FALSE(Real6::fromDouble(1.0) == Real6::fromDouble(-1.0));
  EXPECT_TRUE(parsed("12.50") == Real6::fromDouble(12.5));
}

TEST(Real6, FormatFixed2) {
  struct Case {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {0.0, 4, "0.00"},     {12.5, 4, "12.50"},    {1234.5, 4, "1234.50"}, {12.5, 8, "   12.50"},
      {-1.0, 6, " -1.00"},  {0.125, 4, "0.13"},    {-0.125, 4, "-0.13"},   {0.001, 4, "0.00"},
      {-0.001, 5, " 0.00"}, {99.999, 0, "100.00"}, {7.0, 1, "7.00"},       {0.05, 4, "0.05"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, formatFixed2(Real6::fromDouble(c.value), c.width)) << c.value;
  EXPECT_EQ("0.10", formatFixed2(parsed("0.1")));
  EXPECT_EQ("85070591730234615865843651857942052864.00", formatFixed2(Real6::fromDouble(std::ldexp(1.0, 126))));
}
