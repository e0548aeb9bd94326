// Find by course name: the match test, the binary phase and the sequential
// fallback.
#include "coursedb_fixture.h"

namespace {

// Checks the name search at two levels: nameMatchesKey alone, against a fixed table and a
// step-by-step model, and findRecordByName on database files written for the purpose. The search
// tests watch behaviour from outside: the read offsets logged by the counting file system show
// which records were probed and in what order, and the screen contents show whether the sequential
// scan was announced. A search test must call withNames first, because it writes the file, starts
// the module and installs the screen hooks.
TEST(NameMatchesKey, PrefixesBoundsAndNothingElse) {
  // A bound is compared with only as many letters of the name as its operand has: for ">=NO" and
  // "NORTH" the name is cut to "NO", which passes, while ">=NP" fails against the same two
  // letters.
  struct Case {
    const char* key;
    const char* name;
    bool match;
  } cases[] = {
      {"cedar ridge", "CEDAR RIDGE GOLF CLUB", true},
      {"CEDARRIDGE", "CEDAR RIDGE GOLF CLUB", true},
      {"cedar", "Cedar Ridge", true},
      {"", "ANY NAME", true},
      {"   ", "ANY NAME", true},
      {"CEDAR RIDGE GOLF CLUBS", "CEDAR RIDGE GOLF CLUB", false},  // longer than the name
      {"RIDGE", "CEDAR RIDGE", false},                             // not a prefix
      {">=M", "NORTHVIEW", true},
      {">=M", "M", true},
      {">=M", "LAKEVIEW", false},
      {"> = m", "NORTHVIEW", true},
      {"<=M", "LAKE", true},
      {"<=M", "MAPLE", true},
      {"<=M", "NORTH", false},
      {">M", "MAPLE", false},
      {">M", "NORTH", true},
      {"<M", "LAKE", true},
      {"<M", "MAPLE", false},
      {">=NO", "NORTH", true},
      {">=NP", "NORTH", false},
      {"A=B", "A=B", false},  // an operator inside the key matches nothing
      {"A<B", "A<BC", false},
      {"<", "ANY", false},
      {"=", "ANY", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.match, nameMatchesKey(c.key, c.name)) << '"' << c.key << "\" against \"" << c.name << '"';
}

// The match rule step by step as it reads, a text made anew at each step:
// the model the prepared match must agree with on every key and name.
bool matchRuleStepByStep(const std::string& key, const std::string& name) {
  // Only a to z are folded, so a byte such as '\xE9' passes through unchanged.
  auto upperWithoutBlanks = [](const std::string& t) {
    std::string out;
    for (char c : t)
      if (c != ' ') out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return out;
  };
  // The guard covers a start at or past the end, as with the key "<" once its operator is
  // stripped; substr throws when the start lies beyond the end.
  auto part = [](const std::string& t, size_t from, size_t n) { return from < t.size() ? t.substr(from, n) : ""; };
  std::string k = upperWithoutBlanks(key);
  const std::string m = upperWithoutBlanks(name);
  // One is taken off for an angle bracket and one for an equals sign, wherever they stand. ">=M"
  // leaves 1, so "NORTH" is cut to "N". "A=B" leaves 2, so the three-letter key meets "A=" and
  // fails. The length can't go below zero, since the characters counted are in the key.
  size_t length = k.size();
  if (k.find_first_of("<>") != std::string::npos) --length;
  if (k.find('=') != std::string::npos) --length;
  const std::string p = m.substr(0, std::min(length, m.size()));
  bool match = k == p || k.empty();
  // k is overwritten by its operand even when the comparison fails, and the later steps test that
  // shortened text. So the order matters: ">=M" must lose both characters here, or the ">" step
  // would compare "=M".
  if (!match && k.rfind(">=", 0) == 0) k = part(k, 2, length), match = k <= p;
  if (!match && k.rfind("<=", 0) == 0) k = part(k, 2, length), match = k >= p;
  if (!match && k.rfind('>', 0) == 0) k = part(k, 1, length), match = k < p;
  if (!match && k.rfind('<', 0) == 0) k = part(k, 1, length), match = k > p;
  return match;
}

// Despite its name this is a sample: 200000 pairs of 0 to 6 characters each. The seed is fixed, so
// a failure comes back on the next run.
TEST(NameMatchesKey, AgreesWithTheRuleOnEveryShortKeyAndName) {
  const char keyLetters[] = {'a', 'B', 'c', ' ', '<', '>', '=', '\xE9'};
  const char nameLetters[] = {'A', 'b', 'C', ' ', '<', '\xE9'};
  uint32_t seed = 1;
  // Unsigned arithmetic wraps by definition, and dividing by 65536 takes the upper half of the
  // seed, whose bits vary better than the low ones.
  auto next = [&seed](uint32_t n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
  for (int n = 0; n < 200000; ++n) {
    std::string key, name;
    for (uint32_t k = next(7); k > 0; --k) key += keyLetters[next(sizeof keyLetters)];
    for (uint32_t k = next(7); k > 0; --k) name += nameLetters[next(sizeof nameLetters)];
    ASSERT_EQ(matchRuleStepByStep(key, name), nameMatchesKey(key, name))
        << '"' << key << "\" against \"" << name << '"';
  }
}

class FindTest : public CourseDbTest {
 protected:
  // The hooks are set after startModule, so drawing the frame doesn't count as a present;
  // startModule itself clears the file counters at its end.
  void withNames(const std::vector<std::string>& names) {
    std::vector<OverviewRecord> records;
    for (const std::string& n : names) records.push_back(overviewNamed(n));
    writeRecords("OVERVIEW.DAT", records);
    startModule(overviewProfile());
    // The file system then sees the find's own order of reads, one call per record.
    databaseState().file->setReadAhead(false);
    // Runs before the record is read, so the flag means that the notice stood on the screen during
    // a read. It stays set until a test resets it.
    fs.onRead = [this] {
      if (at(11, 16, 54) == kNotice) announced = true;
    };
    m.onPresent = [this](const platform::VideoPage& page) {
      ++presents;
      std::string row;
      // The page counts from 0 and at() from 1: columns 10 to 63 of row 15 here are the same 54
      // cells as at(11, 16, 54).
      for (int column = 10; column < 64; ++column) row += static_cast<char>(page.charAt(column, 15));
      if (row == kNotice) ++noticePresents;
    };
  }
  static constexpr const char* kNotice = " Binary search failed. Attempting sequential search...";
  // The 0-based positions read, in order.
  std::vector<int> probes() const {
    // A record takes 393 bytes, so offset 786 is position 2.
    std::vector<int> p;
    for (int64_t offset : fs.readOffsets) p.push_back(static_cast<int>(offset / 393));
    return p;
  }
  bool announced = false;
  int presents = 0, noticePresents = 0;
};

// filePosition() is one past the 0-based probe, since reading a record moves the file on to the
// next.
TEST_F(FindTest, EmptyKeyMatchesTheMiddleRecordAtTheFirstProbe) {
  withNames({"A", "B", "C", "D", "E"});
  EXPECT_TRUE(findRecordByName(""));
  EXPECT_EQ(std::vector<int>{2}, probes());
  EXPECT_EQ(3, filePosition());
  EXPECT_EQ("C", currentKey());
  EXPECT_FALSE(announced);
}

TEST_F(FindTest, SortedFileIsFoundByTheBinaryPhase) {
  withNames({"A", "B", "C", "D", "E"});
  EXPECT_TRUE(findRecordByName("d"));
  EXPECT_EQ((std::vector<int>{2, 3}), probes());
  EXPECT_EQ(4, filePosition());
  EXPECT_FALSE(announced);
}

TEST_F(FindTest, ReversedFileFallsBackToTheScanFromTheEnd) {
  withNames({"E", "D", "C", "B", "A"});
  EXPECT_TRUE(findRecordByName("E"));
  EXPECT_TRUE(announced);
  // Binary: C, B, A, A (the interval has shrunk to one record); then the
  // scan from the last record back to the first.
  EXPECT_EQ((std::vector<int>{2, 3, 4, 4, 4, 3, 2, 1, 0}), probes());
  EXPECT_EQ(1, filePosition());
  EXPECT_EQ("E", currentKey());
  EXPECT_EQ(0, windowStack().windowDepth - 2) << "the message window is closed";
}

TEST_F(FindTest, TheScanNoticeReachesTheScreenOnceBeforeTheScan) {
  std::vector<std::string> names;
  // Names run downward from "COURSE 1999" to "COURSE 1000", and the key matches none of them, so
  // the scan goes through the whole file.
  for (int i = 999; i >= 0; --i) names.push_back("COURSE " + std::to_string(1000 + i));
  withNames(names);
  // -1 means the notice was not seen at any read. A notice written to the page but not yet
  // presented would give 0. This hook replaces the one from withNames, so announced is not kept
  // here.
  int presentsBeforeScan = -1;
  fs.onRead = [&] {
    if (presentsBeforeScan < 0 && at(11, 16, 54) == kNotice) presentsBeforeScan = noticePresents;
  };
  EXPECT_FALSE(findRecordByName("NOWHERE"));
  EXPECT_EQ(1, presentsBeforeScan) << "shown before the first record of the scan is read";
  EXPECT_EQ(1, presents) << "not once per record";
}

TEST_F(FindTest, LowerCaseKeyWithoutItsSpaces) {
  withNames({"ASPEN HILLS", "BIRCH RUN", "CEDAR RIDGE GOLF CLUB", "DUNES", "EAGLE CREEK"});
  for (const char* key : {"cedar ridge", "CEDARRIDGE"}) {
    fs.clear();
    EXPECT_TRUE(findRecordByName(key)) << key;
    EXPECT_EQ(3, filePosition()) << key;
    EXPECT_EQ(1, fs.reads) << key;
  }
}

TEST_F(FindTest, TwoRecordsOfOneName) {
  // The binary phase returns the one it probes first, not the first in the file.
  withNames({"ALPHA", "HILLSIDE", "HILLSIDE", "MEADOW", "ZETA"});
  EXPECT_TRUE(findRecordByName("HILLSIDE"));
  EXPECT_EQ(3, filePosition());
  EXPECT_FALSE(announced);
}

// The middle record, ZULU, is no match, and the announcement proves that the binary phase missed
// both HILLSIDE records. The scan then reads ALPHA at position 4 and stops at position 3.
TEST_F(FindTest, TwoRecordsOfOneNameMissedByTheBinaryPhase) {
  // The scan returns the one nearer the end of the file.
  withNames({"HILLSIDE", "BRAVO", "ZULU", "HILLSIDE", "ALPHA"});
  EXPECT_TRUE(findRecordByName("hillside"));
  EXPECT_TRUE(announced);
  EXPECT_EQ(4, filePosition());
}

TEST_F(FindTest, LowerBoundMatchesAtTheFirstProbe) {
  withNames({"ALPHA", "BRAVO", "NORTHVIEW", "OSCAR", "PAPA"});
  EXPECT_TRUE(findRecordByName(">=M"));
  EXPECT_EQ(std::vector<int>{2}, probes());
  EXPECT_EQ("NORTHVIEW", currentKey());
}

TEST_F(FindTest, NoMatchReadsEveryRecordAndReportsIt) {
  withNames({"A", "B", "C", "D", "E", "F"});
  EXPECT_FALSE(findRecordByName("X"));
  EXPECT_TRUE(announced);
  std::vector<int> p = probes();
  // Without six entries, p.end() - 6 below would point before the start of the vector. The binary
  // probes ahead of the scan are left open.
  ASSERT_GE(p.size(), 6u);
  EXPECT_EQ((std::vector<int>{5, 4, 3, 2, 1, 0}), std::vector<int>(p.end() - 6, p.end()));
}

// The empty key matches any name, so only the lack of records can make this search fail.
TEST_F(FindTest, EmptyFileReadsNothing) {
  withNames({});
  int depth = windowStack().windowDepth;
  EXPECT_FALSE(findRecordByName(""));
  EXPECT_EQ(0, fs.reads);
  EXPECT_EQ(depth, windowStack().windowDepth);
}

TEST_F(FindTest, BinaryPhaseReadsAboutLog2OfTheRecords) {
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    char name[16];
    // The zero padding makes text order equal number order, which the binary phase depends on.
    std::snprintf(name, sizeof name, "COURSE %04d", i);
    names.push_back(name);
  }
  withNames(names);
  // The binary phase steers by the whole key, blanks included.
  for (int target : {0, 1, 499, 998, 999}) {
    fs.clear();
    announced = false;
    char key[16];
    std::snprintf(key, sizeof key, "course %04d", target);
    EXPECT_TRUE(findRecordByName(key)) << key;
    EXPECT_EQ(target + 1, filePosition()) << key;
    EXPECT_LE(fs.reads, 11) << key;  // log2(1000) + 1
    EXPECT_FALSE(announced) << key;
  }
}

}  // namespace
