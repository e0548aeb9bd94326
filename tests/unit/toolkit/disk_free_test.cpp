// diskFree: the free bytes of the drive its letter names.
#include <filesystem>
#include <fstream>
#include <string>

#include "headless_fixture.h"
#include "platform/machine/machine.h"
#include "toolkit/frame.h"

namespace {

class DiskFreeTest : public HeadlessTest {};

TEST_F(DiskFreeTest, ALetterAsksItsOwnDrive) {
  std::filesystem::create_directories("a");
  std::filesystem::create_directories("c");
  std::ofstream("a/X.DAT", std::ios::binary) << std::string(1000, 'x');
  auto drive = [](const char* folder, uint64_t capacity) {
    platform::DriveMapping d;
    d.folder = folder;
    d.capacity = capacity;
    return d;
  };
  platform::DriveTable table;
  table.map('A', drive("a", 1457664));
  table.map('C', drive("c", 20000));
  table.map(0, drive("c", 5000));  // the current drive
  platform::ScopedServices use({.drives = &table});
  struct Case {
    char letter;
    double bytes;
  };
  const Case cases[] = {
      {'A', 1456664}, {'a', 1456664}, {'C', 20000}, {'c', 20000},
      {' ', 5000},    {'D', 5000},    {'x', 5000},  // any other character: the current drive
      {'B', 0},                                     // a drive that is not there
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, diskFree(c.letter)) << c.letter;
}

}  // namespace
