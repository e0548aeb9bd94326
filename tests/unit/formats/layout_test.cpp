// The field tables: every byte of a record belongs to exactly one field
// (or, in the player's header, to the 9 bytes not used), names are unique,
// and the card's holes lie where the record has them.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "formats/layout.h"

namespace {

using formats::Field;
using formats::Kind;
using formats::Layout;

// Tests the field tables by counting, for each byte of a record, how many fields cover it, and
// then by looking fields up by name and running derive on sample records. sizeOf supplies the
// widths for the count: a text or date takes its capacity plus one length byte, so 8 characters
// occupy 9 bytes. The offsets and sums are checked against numbers written out by hand.
size_t sizeOf(const Field& f) {
  switch (f.kind) {
    case Kind::Text:
    case Kind::RoundDate: return static_cast<size_t>(f.capacity) + 1;
    case Kind::Integer: return 2;
    case Kind::Real: return 6;
  }
  return 0;
}

// A gap leaves a byte with 0 owners and an overlap gives it 2, so both fail the test for 1. Bytes
// before from are not held to that count.
void expectTiles(const Layout& layout, size_t from) {
  std::vector<int> owners(layout.size, 0);
  for (const Field& f : layout.fields)
    for (size_t b = f.offset; b < f.offset + sizeOf(f); ++b) {
      // This must stop the function before the increment, since owners has no element at
      // layout.size or beyond.
      ASSERT_LT(b, layout.size) << f.name;
      ++owners[b];
    }
  for (size_t b = from; b < layout.size; ++b) EXPECT_EQ(1, owners[b]) << layout.name << " byte " << b;
  std::set<std::string> names;
  for (const Field& f : layout.fields) EXPECT_TRUE(names.insert(f.name).second) << f.name;
}

TEST(Layouts, EveryByteOfARecordIsOneField) {
  expectTiles(formats::overviewLayout(), 0);
  expectTiles(formats::directoryLayout(), 0);
  expectTiles(formats::scoreLayout(), 0);
  expectTiles(formats::playerHeaderLayout(), 9);
  EXPECT_EQ(393u, formats::overviewLayout().size);
  EXPECT_EQ(249u, formats::directoryLayout().size);
  EXPECT_EQ(15u, formats::scoreLayout().size);
}

TEST(Layouts, TheCardAndItsSums) {
  const Layout& d = formats::directoryLayout();
  for (int hole = 1; hole <= 18; ++hole) {
    // find gives null for a name the table lacks, so it is checked before the pointer is used.
    ASSERT_NE(nullptr, d.find("yards_" + std::to_string(hole)));
    // Yards and par alternate, two bytes each: hole 1 lies at 149 and 151, hole 18 at 217 and 219,
    // and the sums follow at 221.
    EXPECT_EQ(149u + 4 * (hole - 1), d.find("yards_" + std::to_string(hole))->offset);
    EXPECT_EQ(151u + 4 * (hole - 1), d.find("par_" + std::to_string(hole))->offset);
  }
  for (const char* sum : {"in_yards", "in_par", "out_yards", "out_par", "total_yards", "total_par"})
    EXPECT_TRUE(d.find(sum)->derived) << sum;
  EXPECT_EQ(221u, d.find("in_yards")->offset);
  EXPECT_EQ(225u, d.find("out_yards")->offset);
  EXPECT_TRUE(formats::scoreLayout().find("differential")->derived);
  EXPECT_EQ(Kind::RoundDate, formats::scoreLayout().find("round_date")->kind);
  EXPECT_EQ(nullptr, d.find("deleted"));
}

TEST(Layouts, DeriveWorksOutTheSumsAndTheDifferential) {
  const Layout& d = formats::directoryLayout();
  std::vector<uint8_t> r(d.size, 0);
  for (int hole = 1; hole <= 18; ++hole) {
    // Unequal halves tell the sums apart: holes 1 to 9 give out_yards 9 * 200 = 1800, holes 10 to
    // 18 give in_yards 900. Both lengths fit the low byte, and the high byte stays 0.
    r[d.find("yards_" + std::to_string(hole))->offset] = static_cast<uint8_t>(hole <= 9 ? 200 : 100);
    r[d.find("par_" + std::to_string(hole))->offset] = 4;
  }
  d.derive(r);
  auto at = [&](const char* name) { return r[d.find(name)->offset] | (r[d.find(name)->offset + 1] << 8); };
  EXPECT_EQ(1800, at("out_yards"));
  EXPECT_EQ(900, at("in_yards"));
  EXPECT_EQ(2700, at("total_yards"));
  EXPECT_EQ(72, at("total_par"));
  const Layout& s = formats::scoreLayout();
  std::vector<uint8_t> round(s.size, 0);
  // Score at 9, rating at 11, differential at 13: 90 - 72 = 18.
  round[9] = 90;
  round[11] = 72;
  s.derive(round);
  EXPECT_EQ(18, round[13]);
}

}  // namespace
