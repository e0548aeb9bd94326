// Shrink, backup and restore on a full overview file of 32,767 records
// (every other one deleted for the shrink), on the headless machine, in time
// and in file-system calls, each run beside the floor of the database
// (floor.h) in the same run. The backup goes to a drive without a capacity
// (the file system's free space), from the key to the last record; the
// restore adds that diskette. Both must stay within 1.5 times the floor and
// one file-system call per 32 records; exits 1 when one misses. With a
// number, only that row (1 shrink, 2 backup, 3 restore), for a profiler's
// view of it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "floor.h"
#include "maintenance/floppy.h"
#include "maintenance/shrink.h"
#include "overview/overview.h"
#include "platform/files/drives.h"
#include "platform/files/files.h"
#include "platform/machine/machine.h"
#include "platform/screen/headless.h"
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

constexpr int kRuns = 9;
constexpr long kRecordsPerCall = 32;

struct Measured {
  bench::Runs work, floor;
  long calls = 0;
};

// What the steps before left to the disk (the setup's file, still being
// written back) reaches it before the next step is timed, so that neither
// the floor nor the work shares the disk with it.
void settle() { ::sync(); }

// The floor of FLOOR.DAT, a full database, then the module started on
// OVERVIEW.DAT holding `file` and `run` with these keys.
void timedOnce(platform::HeadlessMachine& m, const std::string& keys, void (*run)(), const std::string& file,
               Measured& out) {
  settle();
  out.floor.add(bench::floorSeconds("FLOOR.DAT"));
  writeFile("OVERVIEW.DAT", file);
  settle();
  initWindowStack();
  startDatabaseModule(overviewProfile());
  drawDatabaseFrame();
  m.keys(keys);
  CountingFileSystem counting(platform::realFileSystem());
  platform::ScopedServices use({.files = &counting});
  const auto start = std::chrono::steady_clock::now();
  run();
  out.work.add(bench::secondsSince(start));
  out.calls = counting.calls;
  closeDatabaseFile();
}

bool report(const char* what, const Measured& m, double goal, bool callsCount) {
  char note[120];
  std::snprintf(note, sizeof note, "%ld file-system calls, one per %.0f records", m.calls,
                static_cast<double>(kRecords) / static_cast<double>(std::max(1L, m.calls)));
  const bool fewCalls = !callsCount || m.calls * kRecordsPerCall <= kRecords;
  if (callsCount && !fewCalls)
    std::printf("%s: more than one file-system call per %ld records\n", what, kRecordsPerCall);
  if (goal <= 0) {
    std::printf("%-60s %5.2fx the floor (no goal)\n    %s\n", what, m.work.best() / m.floor.best(), note);
    return true;
  }
  return bench::reportRatio(what, m.work, m.floor, goal, note) && fewCalls;
}

}  // namespace

int main(int argc, char** argv) {
  bench::allocateLikeAFreshProcess();
  const int only = argc > 1 ? std::atoi(argv[1]) : 0;
  const auto wanted = [only](int row) { return only == 0 || only == row; };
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
  writeFile(
      "PARVELLA.CNF",
      "Course Overview and Costs\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n0\r\n7\r\n4\r\n11\r\n15\r\n2\r\n1\r\n");

  std::printf("Shrink, backup and restore on %d overview records (%zu bytes), each run beside the floor\n", kRecords,
              kSize * kRecords);
  const std::string half = overviewFile(true);
  const std::string full = overviewFile(false);
  writeFile("FLOOR.DAT", full);
  Measured shrink, backup, restore;
  for (int run = 0; run < kRuns; ++run) {
    if (wanted(1)) timedOnce(machine, "y ", shrinkDatabase, half, shrink);
    // The restore alone still needs the diskette.
    if (wanted(2) || (run == 0 && only == 3)) timedOnce(machine, "ta ", floppyTransfer, full, backup);
    // Added to an empty database: the diskette's records are the work.
    if (wanted(3)) timedOnce(machine, "faa \x1bn", floppyTransfer, "", restore);
  }
  bool ok = !wanted(1) || report("shrink, every other record deleted", shrink, 0, false);
  ok = (!wanted(2) || report("F7 backup to a drive without a capacity", backup, 1.5, true)) && ok;
  ok = (!wanted(3) || report("F7 restore with Add from that diskette", restore, 1.5, true)) && ok;
  fs::current_path(home);
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
