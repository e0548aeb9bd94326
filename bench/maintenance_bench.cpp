// Shrink and backup on a full overview file of 32,767 records (every other
// one deleted for the shrink), on the headless machine, in time and in
// file-system calls, beside one read and one write of the same bytes.
// Prints the figures; there is no target to miss.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "coursedb/overview.h"
#include "maintenance/floppy.h"
#include "maintenance/shrink.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "toolkit/windows.h"

namespace {

constexpr int kRecords = 32767;
constexpr size_t kSize = 393;

class CountingFileSystem : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  long calls = 0;
  int open(const std::string& n, Mode m, int& h) override { return ++calls, FileSystemWrapper::open(n, m, h); }
  int read(int h, void* b, size_t n, size_t& got) override { return ++calls, FileSystemWrapper::read(h, b, n, got); }
  int write(int h, const void* b, size_t n) override { return ++calls, FileSystemWrapper::write(h, b, n); }
  int seek(int h, int64_t o) override { return ++calls, FileSystemWrapper::seek(h, o); }
  int size(int h, int64_t& b) override { return ++calls, FileSystemWrapper::size(h, b); }
  int close(int h) override { return ++calls, FileSystemWrapper::close(h); }
  int sync(int h) override { return ++calls, FileSystemWrapper::sync(h); }
  int replace(const std::string& f, const std::string& t) override { return ++calls, FileSystemWrapper::replace(f, t); }
  int freeSpace(const std::string& f, uint64_t& b) override { return ++calls, FileSystemWrapper::freeSpace(f, b); }
};

std::string overviewFile(bool everyOtherDeleted) {
  std::string bytes;
  bytes.reserve(kSize * kRecords);
  for (int n = 1; n <= kRecords; ++n) {
    OverviewRecord r{};
    r.courseName.set("Course " + std::to_string(n));
    if (everyOtherDeleted && n % 2 == 0) {
      r.courseName.set(" ");
      r.proShop.set(" ");
      r.clubHouse.set(" ");
      for (auto& line : r.comments) line.set(" ");
    }
    bytes.append(reinterpret_cast<const char*>(&r), kSize);
  }
  return bytes;
}

void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One read and one write of the same bytes, with a sync, as a floor.
double plainCopyMs(const std::string& from, const std::string& to) {
  const auto start = std::chrono::steady_clock::now();
  std::ifstream in(from, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::FILE* out = std::fopen(to.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fflush(out);
  ::fsync(::fileno(out));
  std::fclose(out);
  return msSince(start);
}

// The module started on OVERVIEW.DAT, then `run` with these keys.
void timed(platform::HeadlessMachine& m, const char* what, const std::string& keys, void (*run)(),
           const std::string& file) {
  writeFile("OVERVIEW.DAT", file);
  initWindowStack();
  startDatabaseModule(overviewProfile());
  drawDatabaseFrame();
  m.keys(keys);
  CountingFileSystem counting(platform::realFileSystem());
  platform::ScopedServices use({.files = &counting});
  const auto start = std::chrono::steady_clock::now();
  run();
  const double ms = msSince(start);
  std::printf("%-46s %8.1f ms %8ld file-system calls\n", what, ms, counting.calls);
  closeDatabaseFile();
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("parvella-maintenance-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "A");
  fs::current_path(dir);
  platform::HeadlessMachine machine;
  platform::DriveTable drives;
  platform::DriveMapping a;
  a.folder = "A";
  drives.map('A', a);
  platform::ScopedServices useDrives({.drives = &drives});
  writeFile("PARVELLA.CNF", "Course Overview and Costs\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n0\r\n7\r\n4\r\n11\r\n15\r\n2\r\n1\r\n");

  std::printf("%d overview records, %zu bytes\n", kRecords, kSize * kRecords);
  const std::string half = overviewFile(true);
  writeFile("OVERVIEW.DAT", half);
  std::printf("%-46s %8.1f ms\n", "one read, one write and sync of the file", plainCopyMs("OVERVIEW.DAT", "COPY.DAT"));
  timed(machine, "shrink, every other record deleted", "y ", shrinkDatabase, half);
  timed(machine, "backup to a drive without a capacity", "ta ", floppyTransfer, overviewFile(false));
  timed(machine, "restore with Add from that diskette", "faa \x1bn", floppyTransfer, "");
  fs::current_path(home);
  fs::remove_all(dir);
  return 0;
}
