// Values in and out of records through the field tables: texts as UTF-8 of
// code page 437, 16-bit integers, and 6-byte reals as the shortest decimal
// that gives the same six bytes back.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "formats/cp437_text.h"
#include "formats/field_value.h"
#include "formats/real6.h"

namespace {

using formats::Field;
using formats::Kind;

// A text takes a length byte and then its capacity in characters, so this field covers bytes 1 to
// 13 of a record. The integer field below starts at byte 2 and shares bytes with it: a test that
// stores both must read the text back before it writes the integer.
const Field kText{"name", 1, Kind::Text, 12};
const Field kDate{"round_date", 0, Kind::RoundDate, 8};
const Field kInteger{"par", 2, Kind::Integer};
const Field kReal{"rate", 0, Kind::Real};

// Copies exactly six bytes, so the vector must hold at least that many.
Real6 realOf(std::vector<uint8_t> bytes) {
  Real6 r;
  std::memcpy(r.bytes, bytes.data(), 6);
  return r;
}

// Reals as Free Pascal's and Turbo Pascal's runtimes write them.
struct Written {
  std::vector<uint8_t> bytes;
  const char* text;
};
// Each row is checked both ways, bytes to text and text to bytes. The first byte is the exponent,
// biased by 129, and the top bit of the last byte is the sign. For 12.5, 0x84 gives 2^3 and 0x48
// gives the fraction 72/128, so 8 x 1.5625 = 12.5.
const Written kWritten[] = {
    {{0x81, 0, 0, 0, 0, 0}, "1"},
    {{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, "0.1"},
    {{0x84, 0, 0, 0, 0, 0x48}, "12.5"},
    {{0x82, 0, 0, 0, 0, 0x90}, "-2.25"},
    {{0x85, 0xB8, 0x1E, 0x85, 0xEB, 0x1F}, "19.99"},
    {{0, 0, 0, 0, 0, 0}, "0"},
    {{0, 0x12, 0x34, 0, 0, 0x80}, "0"},  // exponent 0: the value 0, whatever else
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "1.701411834603e+38"},
    {{0x01, 0, 0, 0, 0, 0}, "2.938735877056e-39"},
    {{0x98, 0, 0x40, 0x20, 0xB3, 0x01}, "8500000.25"},
};

TEST(RealText, WrittenRealsAsTheirShortestDecimals) {
  for (const Written& w : kWritten) {
    EXPECT_EQ(w.text, formats::valueText(kReal, w.bytes)) << w.text;
    // Filled with 0xAA so that a byte storeValue fails to write shows up in the comparison.
    std::vector<uint8_t> back(6, 0xAA);
    std::string error;
    ASSERT_TRUE(formats::storeValue(kReal, w.text, back, error)) << error;
    // A zero may carry leftover bits after its exponent byte, which the text "0" cannot keep. It
    // is therefore stored as six zero bytes and not as the bytes it was read from.
    if (w.bytes[0] != 0) EXPECT_EQ(w.bytes, back) << w.text;
    else EXPECT_EQ(std::vector<uint8_t>(6, 0), back);
  }
}

TEST(RealText, AnyRealComesBackToItsSixBytesAndNoShorterDecimalDoes) {
  // The fixed seed gives the same 5000 values on every run, so a failure can be repeated.
  std::mt19937_64 random(17);
  for (int i = 0; i < 5000; ++i) {
    std::vector<uint8_t> bytes(6);
    const uint64_t v = random();
    for (int b = 0; b < 6; ++b) bytes[b] = static_cast<uint8_t>(v >> (8 * b));
    // Exponent 0 means the value 0 whatever the other bytes hold, and those bytes would not come
    // back.
    if (bytes[0] == 0) bytes[0] = 1;
    const Real6 real = realOf(bytes);
    const std::string text = shortestDecimal(real);
    const std::optional<Real6> back = Real6::parse(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(0, std::memcmp(back->bytes, real.bytes, 6)) << text;
    // One significant digit fewer no longer does it.
    std::string significant;
    // Collects the digits before any exponent, skipping leading zeros; the loop after it drops
    // trailing zeros. What remains is the count of significant digits, so "0.0120" would count as
    // 2.
    for (char c : text.substr(0, text.find('e')))
      if (c >= '0' && c <= '9' && (c != '0' || !significant.empty())) significant += c;
    while (!significant.empty() && significant.back() == '0') significant.pop_back();
    const size_t digits = significant.size();
    // A single digit cannot be shortened, and the precision below would become negative.
    if (digits < 2) continue;
    char shorter[48];
    // The e format prints one digit before the point, so a precision of digits - 2 gives digits -
    // 1 in all. 19.99 has four digits and is tried as 2.00e+01.
    std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits) - 2, real.toDouble());
    const std::optional<Real6> near = Real6::parse(shorter);
    // A shorter decimal that does not parse at all, such as one rounded up out of range, also
    // counts as not coming back.
    EXPECT_FALSE(near && std::memcmp(near->bytes, real.bytes, 6) == 0) << text << " " << shorter;
  }
}

struct Refused {
  const Field* field;
  const char* text;
  const char* error;  // the start of the message
};
// The integer rows step just past both ends of the 16-bit range, and one has too many digits even
// for 64 bits: it must still be reported as out of range, not as malformed. 40000.0 passes as a
// whole number and then fails on its size.
const Refused kRefused[] = {
    {&kText, "Thirteen char", "a text of 13 characters, longer than the 12"},
    {&kText, "price \xE2\x82\xAC", "the character U+20AC is not in code page 437"},
    {&kText, "a\x01", "the control character U+0001; a text's code 1 is written \xE2\x98\xBA (U+263A)"},
    {&kText, "a\tb", "the control character U+0009"},
    {&kText, "bad \xFF", "not UTF-8"},
    {&kText, "\xC0\xA0", "not UTF-8"},
    {&kDate, " ", "a date of one blank"},
    {&kInteger, "32768", "32768 is outside 16 bits"},
    {&kInteger, "-32769", "-32769 is outside 16 bits"},
    {&kInteger, "99999999999999999999", "99999999999999999999 is outside 16 bits"},
    {&kInteger, "12a", "\"12a\" is no whole number"},
    {&kInteger, "1.5", "\"1.5\" is no whole number"},
    {&kInteger, "70.01", "\"70.01\" is no whole number"},
    {&kInteger, "40000.0", "40000.0 is outside 16 bits"},
    {&kInteger, ".0", "\".0\" is no whole number"},
    {&kReal, ".", "\".\" is no number"},
    {&kReal, "-.", "\"-.\" is no number"},
    {&kReal, "1..5", "\"1..5\" is no number"},
    {&kInteger, "", "\"\" is no whole number"},
    {&kReal, "abc", "\"abc\" is no number"},
    {&kReal, "inf", "\"inf\" is no number"},
    {&kReal, "nan", "\"nan\" is no number"},
    {&kReal, "", "\"\" is no number"},
    {&kReal, "1e39", "1e39 is outside the range of a 6-byte real"},
    {&kReal, "-2e38", "-2e38 is outside the range of a 6-byte real"},
};

// Numbers as people and other programs write them.
TEST(StoreValue, TakesAPointWithoutADigitOnOneSideAndAWholeNumberWithZeroFraction) {
  const struct {
    const Field* field;
    const char* text;
    // The text read back from the record, in its normal form and not as typed: "+.5e1" comes back
    // as "5".
    const char* stored;
  } cases[] = {
      {&kReal, ".5", "0.5"},     {&kReal, "-.25", "-0.25"}, {&kReal, "5.", "5"},        {&kReal, "+.5e1", "5"},
      {&kInteger, "70.0", "70"}, {&kInteger, "70.", "70"},  {&kInteger, "-3.00", "-3"}, {&kInteger, " 0.0 ", "0"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> record(20, 0);
    std::string error;
    ASSERT_TRUE(formats::storeValue(*c.field, c.text, record, error)) << c.text << ": " << error;
    EXPECT_EQ(c.stored, formats::valueText(*c.field, record)) << c.text;
  }
}

TEST(StoreValue, RefusesWhatTheFieldCannotHoldAndLeavesTheRecord) {
  for (const Refused& r : kRefused) {
    // The pattern 0x55 makes even a partial write before the refusal visible.
    std::vector<uint8_t> record(20, 0x55);
    std::string error;
    EXPECT_FALSE(formats::storeValue(*r.field, r.text, record, error)) << r.text;
    // Position 0 means the message begins with the expected words; whatever follows them is left
    // open.
    EXPECT_EQ(0u, error.find(r.error)) << r.text << ": " << error;
    EXPECT_EQ(std::vector<uint8_t>(20, 0x55), record) << r.text;
  }
}

TEST(StoreValue, TextsIntegersAndRealsGoInWhereTheFieldLies) {
  std::vector<uint8_t> record(20, 0xAA);
  std::string error;
  ASSERT_TRUE(formats::storeValue(kText, "caf\xC3\xA9 \xC2\xBD", record, error)) << error;
  // Length 6, since each character is one byte in code page 437 though the UTF-8 has eight, then
  // zeros over the rest of the 12 places.
  const std::vector<uint8_t> text = {6, 'c', 'a', 'f', 0x82, ' ', 0xAB, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(text, std::vector<uint8_t>(record.begin() + 1, record.begin() + 14));
  EXPECT_EQ("caf\xC3\xA9 \xC2\xBD", formats::valueText(kText, record));
  // Blanks around a number are ignored.
  ASSERT_TRUE(formats::storeValue(kInteger, " -300 ", record, error)) << error;
  EXPECT_EQ(-300, formats::integerValue(kInteger, record));
  ASSERT_TRUE(formats::storeValue(kInteger, "+7", record, error)) << error;
  EXPECT_EQ("7", formats::valueText(kInteger, record));
  ASSERT_TRUE(formats::storeValue(kDate, "", record, error)) << error;  // an empty date is a round
  // Byte 0 lies before the text and the integer, so it held 0xAA until the empty date set its
  // length to 0.
  EXPECT_EQ(0, record[0]);
}

TEST(StoreValue, ALengthByteOverTheCapacityShowsTheCapacity) {
  std::vector<uint8_t> record(20, 'x');
  // A length of 200 would reach far past the 20-byte record if it were believed.
  record[1] = 200;
  EXPECT_EQ(std::string(12, 'x'), formats::valueText(kText, record));
}

TEST(Cp437Text, EveryByteAsTheScreenShowsItAndNulAsItsSymbol) {
  // The explicit length is needed: a plain literal would end at the NUL and give an empty string.
  EXPECT_EQ("\xE2\x90\x80", formats::cp437ToUtf8(std::string("\0", 1)));  // U+2400
  EXPECT_EQ("\xE2\x98\xBA", formats::cp437ToUtf8("\x01"));
  EXPECT_EQ("\xE2\x8C\x82", formats::cp437ToUtf8("\x7F"));
  EXPECT_EQ("\xC3\xA9", formats::cp437ToUtf8("\x82"));
  EXPECT_EQ("\xE2\x96\x88", formats::cp437ToUtf8("\xDB"));
}

// Other programs write control codes into texts: every byte, one at a time
// and all 256 in one text, comes back as it was, through no control
// character of the UTF-8.
TEST(Cp437Text, EveryByteComesBackAsTheByteItWas) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::vector<std::string> texts{all};
  for (char c : all) texts.emplace_back(1, c);
  for (const std::string& text : texts) {
    const std::string utf8 = formats::cp437ToUtf8(text);
    // Testing single bytes is enough, because every byte of a multi-byte UTF-8 character is 0x80
    // or above.
    for (unsigned char u : utf8) EXPECT_FALSE(u < 32 || u == 127) << static_cast<int>(u);
    std::string bytes, error;
    ASSERT_TRUE(formats::utf8ToCp437(utf8, bytes, error)) << error;
    EXPECT_EQ(text, bytes);
  }
}

TEST(Cp437Text, AControlCharacterIsRefusedWithItsPicture) {
  // The input is a std::string so that the NUL inside the first case is kept.
  const struct {
    std::string utf8;
    const char* error;
  } cases[] = {
      {std::string("a\0b", 3), "the control character U+0000; a text's code 0 is written \xE2\x90\x80 (U+2400)"},
      {"\x01", "the control character U+0001; a text's code 1 is written \xE2\x98\xBA (U+263A)"},
      {"\t", "the control character U+0009; a text's code 9 is written \xE2\x97\x8B (U+25CB)"},
      {"\x7F", "the control character U+007F; a text's code 127 is written \xE2\x8C\x82 (U+2302)"},
  };
  for (const auto& c : cases) {
    std::string bytes, error;
    EXPECT_FALSE(formats::utf8ToCp437(c.utf8, bytes, error));
    EXPECT_EQ(c.error, error);
  }
}

}  // namespace
