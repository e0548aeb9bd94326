// sort_bench: the overview sort program's flow (PARVOSRT, in this process,
// its screen and counters on the headless machine's page) on random
// overview records in a scratch folder, each run beside the floor (floor.h)
// of the same file: 32,767 records with the default memory budget (all in
// memory), 32,767 records with 8 MB (about half of them in the work file;
// a database holds no more records, so the default budget never pages) and
// 32,767 records with 100,000 bytes (3 slots and the work file). The
// sorted file must be the one the engine has always made, byte for byte
// (its FNV-1a hash, equal names in the quicksort's order). Exits 1 when a
// row misses its goal. An argument 1, 2 or 3 runs that row alone.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "floor.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine.h"
#include "platform/machine/memory_budget.h"
#include "platform/machine/system_clock.h"
#include "platform/screen/headless.h"
#include "sortprog/engine.h"
#include "sortprog/sort_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecordSize = 393;
constexpr int kRuns = 15;
using Record = std::array<uint8_t, kRecordSize>;

std::vector<Record> randomRecords(int count) {
  std::mt19937 random(20261221);
  std::vector<Record> records(static_cast<size_t>(count));
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz     ";
  for (Record& r : records) {
    for (uint8_t& b : r) b = static_cast<uint8_t>(random());
    r[0] = static_cast<uint8_t>(1 + random() % 50);
    for (int k = 1; k <= r[0]; ++k)
      r[static_cast<size_t>(k)] = static_cast<uint8_t>(letters[random() % (sizeof letters - 1)]);
  }
  return records;
}

void writeFile(const std::string& name, const std::vector<Record>& records) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * kRecordSize));
}

uint64_t fileHash(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  uint64_t h = 14695981039346656037ull;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
    h = (h ^ static_cast<uint8_t>(*it)) * 1099511628211ull;
  return h;
}

struct Row {
  const char* what;
  int records;
  uint64_t budget;
  double goal;
  bool workFile;    // the row is meant to page through SOWRK.$$$
  uint64_t sorted;  // the FNV-1a hash of the sorted file
};

// The work file's transfers of a sort, as the engine made them: where each
// page went to or came from.
struct Transfer {
  bool write;
  int64_t at;
  size_t bytes;
};

class TransferLog : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  std::vector<Transfer> transfers;
  int open(const std::string& name, Mode mode, int& handle) override {
    const int err = FileSystemWrapper::open(name, mode, handle);
    if (err == 0 && name == "SOWRK.$$$") work_ = handle, at_ = 0, transfers.clear();
    return err;
  }
  int seek(int handle, int64_t offset) override {
    if (handle == work_) at_ = offset;
    return FileSystemWrapper::seek(handle, offset);
  }
  int read(int handle, void* buffer, size_t n, size_t& got) override {
    if (handle == work_) transfers.push_back({false, at_, n}), at_ += static_cast<int64_t>(n);
    return FileSystemWrapper::read(handle, buffer, n, got);
  }
  int write(int handle, const void* buffer, size_t n) override {
    if (handle == work_) transfers.push_back({true, at_, n}), at_ += static_cast<int64_t>(n);
    return FileSystemWrapper::write(handle, buffer, n);
  }
  int close(int handle) override {
    if (handle == work_) work_ = -1;
    return FileSystemWrapper::close(handle);
  }

 private:
  int work_ = -1;
  int64_t at_ = 0;
};

// The same transfers on a new file of their own, with nothing else: what
// the work file costs by itself, in seconds.
double replaySeconds(const std::vector<Transfer>& transfers) {
  std::vector<char> page(65536);
  const auto start = std::chrono::steady_clock::now();
  const int file = ::open("SOWRK.replay", O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (file < 0) std::abort();
  for (const Transfer& t : transfers) {
    if (::lseek(file, t.at, SEEK_SET) < 0) std::abort();
    const ssize_t done = t.write ? ::write(file, page.data(), t.bytes) : ::read(file, page.data(), t.bytes);
    if (done != static_cast<ssize_t>(t.bytes)) std::abort();
  }
  ::close(file);
  ::unlink("SOWRK.replay");
  return bench::secondsSince(start);
}

bool run(const Row& row) {
  const std::vector<Record> records = randomRecords(row.records);
  platform::FixedMemoryBudget fixed(row.budget);
  TransferLog log(platform::fileSystem());
  platform::ScopedServices services({.files = &log, .memory = &fixed});
  bench::Runs program, floor, traffic;
  uint64_t hash = 0;
  for (int n = 0; n < kRuns; ++n) {
    writeFile("OVERVIEW.DAT", records);
    floor.add(bench::floorSeconds("OVERVIEW.DAT"));
    ScreenDisplay screen;
    const auto start = std::chrono::steady_clock::now();
    sortProgramMain(kOverviewSort, screen);
    program.add(bench::secondsSince(start));
    if (n == 0) hash = fileHash("OVERVIEW.DAT");
    if (!log.transfers.empty()) traffic.add(replaySeconds(log.transfers));
  }
  const SortTraffic t = lastSortTraffic();
  const bool paged = t.pagesRead + t.pagesWritten > 0;
  const bool same = hash == row.sorted;
  char note[200];
  std::snprintf(note, sizeof note, "pages read %lld, written %lld", static_cast<long long>(t.pagesRead),
                static_cast<long long>(t.pagesWritten));
  std::string notes = note;
  if (!same) {
    std::snprintf(note, sizeof note, "; NOT THE SORTED FILE OF OLD (hash 0x%llx)",
                  static_cast<unsigned long long>(hash));
    notes += note;
  }
  if (paged != row.workFile) notes += "; THE WORK FILE NOT AS MEANT";
  const bool ok = bench::reportRatio(row.what, program, floor, row.goal, notes) && same && paged == row.workFile;
  if (traffic.count() > 0) {
    // The pages the engine must move, by the rule that picks which page
    // leaves memory, cost this much with nothing else around them.
    const double alone = traffic.best() / floor.best();
    std::printf(
        "    the work file's %zu transfers alone: best %.1f ms, %.2fx the floor; the floor and they: %.2fx;"
        " the sort less them: %.2fx\n",
        log.transfers.size(), traffic.best() * 1000, alone, 1 + alone,
        (program.best() - traffic.best()) / floor.best());
  }
  return ok;
}

}  // namespace

// A program of its own, started and waited for, its output thrown away;
// the seconds from the start to its end, or a negative figure when it did
// not end well.
double programSeconds(const std::vector<std::string>& command) {
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return bench::secondsSince(start);
}

// The installed parvosrt as the user starts it (its lines to a file, not
// a terminal), beside the floor as a program of its own: this one again,
// with --floor. Both pay for starting, memory and all as a run does.
bool runPrograms(const std::string& parvosrt, const std::string& self) {
  const std::vector<Record> records = randomRecords(32767);
  bench::Runs program, floor;
  for (int n = 0; n < kRuns; ++n) {
    writeFile("OVERVIEW.DAT", records);
    const double f = programSeconds({self, "--floor", "OVERVIEW.DAT"});
    const double p = programSeconds({parvosrt});
    if (f < 0 || p < 0) {
      std::printf("parvosrt or the floor as a program did not end well\n");
      return false;
    }
    floor.add(f);
    program.add(p);
  }
  const bool same = fileHash("OVERVIEW.DAT") == 0xe8e4e51a1dd2b0c9ull;
  const bool ok = bench::reportRatio("parvosrt started as a program, 32,767 records", program, floor, 1.5,
                                     same ? "the floor started as a program too" : "NOT THE SORTED FILE OF OLD");
  return ok && same;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--floor") return bench::floorSeconds(argv[2]) > 0 ? 0 : 1;
  bench::allocateLikeAFreshProcess();
  // With a number, only that row (1, 2, 3, 4), for a profiler's view of it.
  const int only = argc > 1 ? std::atoi(argv[1]) : 0;
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path home = fs::current_path();
  char tmpl[] = "/tmp/parvella-sort-bench-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  fs::current_path(dir);
  const Row rows[] = {
      {"parvosrt, 32,767 records, default memory", 32767, platform::kDefaultSortMemory, 1.5, false,
       0xe8e4e51a1dd2b0c9ull},
      {"parvosrt, 32,767 records, PARVELLA_SORT_MEMORY=8M (work file)", 32767, 8 * 1024 * 1024, 2, true,
       0xe8e4e51a1dd2b0c9ull},
      {"parvosrt, 32,767 records, PARVELLA_SORT_MEMORY=100000", 32767, 100000, 3, true, 0xe8e4e51a1dd2b0c9ull},
  };
  // The program's screen with its counters, on a page of the headless
  // machine, with the real clock deciding when the page is shown.
  platform::HeadlessMachine machine;
  platform::SystemClock clock;
  platform::ScopedServices realClock({.clock = &clock});
  std::printf("PARVOSRT on random overview records, each run beside the floor of the same file\n");
  bool ok = true;
  int number = 0;
  for (const Row& row : rows)
    if (++number == only || only == 0) ok = run(row) && ok;
  // With PARVELLA_PREFIX (bench/run.sh sets it), the installed program too.
  const char* prefix = std::getenv("PARVELLA_PREFIX");
  if (prefix && (only == 0 || only == 4)) ok = runPrograms(std::string(prefix) + "/bin/parvosrt", self) && ok;
  fs::current_path(home);
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
