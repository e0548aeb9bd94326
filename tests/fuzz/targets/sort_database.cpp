// A sort program on any database file, with pages of a few records so that
// the work file takes part: the file comes back with the same whole records
// in course-name order, and nothing is left beside it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/machine/machine.h"
#include "platform/machine/memory_budget.h"
#include "sortprog/sort_program.h"

namespace {

std::vector<std::string> recordsOf(const std::string& bytes, size_t size) {
  std::vector<std::string> records;
  for (size_t at = 0; at + size <= bytes.size(); at += size) records.push_back(bytes.substr(at, size));
  return records;
}

bool nameLess(const std::string& a, const std::string& b) {
  return courseNameLess(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<const uint8_t*>(b.data()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterScratchFolder();
  fuzz::Input in(data, size);
  const uint8_t choice = in.byte();
  const SortProgram& program = choice & 0x80 ? kOverviewSort : kDirectorySort;
  const size_t recordSize = static_cast<size_t>(program.recordSize);
  // Three pages of 4 to 32 blocks.
  platform::FixedMemoryBudget budget(2000 + 2 * recordSize + 3 * 512 * (1 + (choice & 7u)));
  const std::string file = in.rest();
  if (file.size() > 64 * recordSize) return 0;
  std::vector<std::string> before = recordsOf(file, recordSize);
  fuzz::writeFile(program.databaseFile, reinterpret_cast<const uint8_t*>(file.data()), file.size());

  platform::HeadlessMachine machine;
  platform::ScopedServices memory({.memory = &budget});
  LineDisplay quiet([](std::string_view) {});
  FUZZ_CHECK(sortProgramMain(program, quiet) == 0);

  std::ifstream sorted(program.databaseFile, std::ios::binary);
  std::vector<std::string> after = recordsOf(std::string(std::istreambuf_iterator<char>(sorted), {}), recordSize);
  FUZZ_CHECK(std::is_sorted(after.begin(), after.end(), nameLess));
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  FUZZ_CHECK(before == after);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    (void)entry;
    ++files;
  }
  FUZZ_CHECK(files == 1);
  std::filesystem::remove(program.databaseFile);
  return 0;
}
