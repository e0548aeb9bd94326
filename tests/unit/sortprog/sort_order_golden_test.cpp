// The order the sort programs leave records in, equal names included, held
// against a file made by an earlier build: the quicksort's comparisons and
// exchanges decide where records of equal names end up, and a faster engine
// must leave them exactly there, in memory and through the work file alike.
// PARVELLA_GOLDEN_WRITE=FILE writes the orders to FILE instead of checking
// them (to make the golden file anew after a deliberate change).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screen/headless.h"
#include "sort_services.h"
#include "sortprog/sort_program.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSerialAt = 60;  // past the course name in both layouts

// Names with many repeats and near-repeats: case, a trailing blank, a prefix,
// the deleted record's single blank.
const char* const kNames[] = {"Pine Valley", "pine valley", "Pine Valley ",     "Pine",       "Oakmont", "OAKMONT",
                              " ",           "Augusta",     "Augusta National", "St Andrews", "",        "Zeta"};

std::string database(int records, int size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes;
  for (int n = 0; n < records; ++n) {
    std::string r(static_cast<size_t>(size), '\0');
    const std::string name = kNames[random() % (sizeof kNames / sizeof *kNames)];
    r[0] = static_cast<char>(name.size());
    r.replace(1, name.size(), name);
    for (int k = 0; k < 4; ++k) r[kSerialAt + static_cast<size_t>(k)] = static_cast<char>((n >> (8 * k)) & 0xFF);
    bytes += r;
  }
  return bytes;
}

// The records' serials in the order the file holds them.
std::string serials(const std::string& bytes, int size) {
  std::ostringstream out;
  for (size_t at = 0; at + static_cast<size_t>(size) <= bytes.size(); at += static_cast<size_t>(size)) {
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k)
      n |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + kSerialAt + static_cast<size_t>(k)])) << (8 * k);
    out << ' ' << n;
  }
  return out.str();
}

struct Case {
  const char* name;
  const SortProgram* program;
  int records;
  uint64_t budget;  // 0: the default
};

const Case kCases[] = {
    {"overview in memory", &kOverviewSort, 1500, 0},
    {"overview in 3 slots of 82", &kOverviewSort, 1500, 100'000},
    {"overview in 3 slots of 14", &kOverviewSort, 1500, 20'000},
    {"directory in memory", &kDirectorySort, 1500, 0},
    {"directory in 3 slots of 21", &kDirectorySort, 1500, 20'000},
};

class SortOrderGoldenTest : public ::testing::Test {
 protected:
  // The case's database sorted by its program: the serials in order.
  std::string sorted(const Case& c) {
    if (c.budget != 0) services.setSortMemoryBudget(c.budget);
    const int size = c.program->recordSize;
    std::ofstream(c.program->databaseFile, std::ios::binary) << database(c.records, size, 20261221);
    LineDisplay quiet([](std::string_view) {});
    EXPECT_EQ(0, sortProgramMain(*c.program, quiet));
    std::ifstream in(c.program->databaseFile, std::ios::binary);
    return serials(std::string(std::istreambuf_iterator<char>(in), {}), size);
  }

  platform::HeadlessMachine m;
  testsupport::WorkingFolder work_{"parvella-sort-golden"};
  SortServices services;
};

TEST_F(SortOrderGoldenTest, EqualNamesStayWhereTheQuicksortLeftThem) {
  std::vector<std::string> lines;
  for (const Case& c : kCases) lines.push_back(std::string(c.name) + ":" + sorted(c));
  if (const char* out = std::getenv("PARVELLA_GOLDEN_WRITE")) {
    std::ofstream file(out);
    for (const std::string& line : lines) file << line << '\n';
    return;
  }
  std::ifstream golden(PARVELLA_SORT_GOLDEN);
  ASSERT_TRUE(golden) << PARVELLA_SORT_GOLDEN;
  for (const std::string& line : lines) {
    std::string expected;
    ASSERT_TRUE(std::getline(golden, expected));
    EXPECT_EQ(expected, line);
  }
}

}  // namespace
