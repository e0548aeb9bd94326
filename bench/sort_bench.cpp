// sort_bench: the overview sort program's flow on 32,767 random overview
// records in a scratch folder, with the default memory budget (all in
// memory) and with 100,000 bytes (3 slots and the work file), each beside a
// std::sort of the same records in memory followed by writing them to a file
// and syncing it, measured in the same run. Best of several runs each; the
// work file's pages read and written are counted by the engine. Exits 1 when
// a ratio misses its target.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sortprog/engine.h"
#include "platform/machine.h"
#include "platform/memory_budget.h"
#include "sortprog/sort_program.h"

namespace {

constexpr int kRecords = 32767;
constexpr int kRecordSize = 393;
constexpr int kRuns = 5;
using Record = std::array<uint8_t, kRecordSize>;
using Clock = std::chrono::steady_clock;

std::vector<Record> randomRecords() {
  std::mt19937 random(20261221);
  std::vector<Record> records(kRecords);
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz     ";
  for (Record& r : records) {
    for (uint8_t& b : r) b = static_cast<uint8_t>(random());
    r[0] = static_cast<uint8_t>(1 + random() % 50);
    for (int k = 1; k <= r[0]; ++k) r[static_cast<size_t>(k)] = static_cast<uint8_t>(letters[random() % (sizeof letters - 1)]);
  }
  return records;
}

void writeFile(const std::string& name, const std::vector<Record>& records) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * kRecordSize));
}

bool sortedFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::vector<Record> records(kRecords);
  in.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size() * kRecordSize));
  if (in.gcount() != static_cast<std::streamsize>(records.size() * kRecordSize) || in.peek() != EOF) return false;
  return std::is_sorted(records.begin(), records.end(),
                        [](const Record& a, const Record& b) { return courseNameLess(a.data(), b.data()); });
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// std::sort of the records, then one write of them all and a sync; the
// best of the runs, and its three parts.
struct Reference {
  double seconds = 1e9, sort = 0, write = 0, sync = 0;
};

Reference referenceSeconds(const std::vector<Record>& original) {
  Reference best;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<Record> records = original;
    auto start = Clock::now();
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return courseNameLess(a.data(), b.data()); });
    auto sorted = Clock::now();
    int fd = ::open("REFERENCE.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t bytes = records.size() * kRecordSize;
    const char* p = reinterpret_cast<const char*>(records.data());
    for (size_t done = 0; done < bytes;) {
      ssize_t n = ::write(fd, p + done, bytes - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    auto written = Clock::now();
    ::fsync(fd);
    ::close(fd);
    auto synced = Clock::now();
    if (seconds(synced - start) < best.seconds)
      best = {seconds(synced - start), seconds(sorted - start), seconds(written - sorted), seconds(synced - written)};
  }
  return best;
}

struct ProgramRun {
  double seconds = 1e9;
  SortTraffic traffic;
  bool sorted = true;
};

ProgramRun programSeconds(const std::vector<Record>& original, int64_t budget) {
  ProgramRun result;
  platform::FixedMemoryBudget fixed(static_cast<uint64_t>(budget));
  platform::ScopedServices memory({.memory = &fixed});
  for (int run = 0; run < kRuns; ++run) {
    writeFile("OVERVIEW.DAT", original);
    LineDisplay quiet([](std::string_view) {});
    auto start = Clock::now();
    sortProgramMain(kOverviewSort, quiet);
    result.seconds = std::min(result.seconds, seconds(Clock::now() - start));
    result.traffic = lastSortTraffic();
    result.sorted = result.sorted && sortedFile("OVERVIEW.DAT");
  }
  return result;
}

bool report(const char* what, const ProgramRun& run, double reference, double target) {
  double ratio = run.seconds / reference;
  bool ok = run.sorted && ratio <= target;
  std::printf("%-44s %8.1f ms  %5.2fx the reference (target at most %.0fx)  pages read %lld, written %lld%s  %s\n", what,
              run.seconds * 1000, ratio, target, static_cast<long long>(run.traffic.pagesRead),
              static_cast<long long>(run.traffic.pagesWritten), run.sorted ? "" : "  NOT SORTED", ok ? "ok" : "MISSED");
  return ok;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path home = fs::current_path();
  char tmpl[] = "/tmp/parvella-sort-bench-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  fs::current_path(dir);

  std::vector<Record> records = randomRecords();
  Reference ref = referenceSeconds(records);
  double reference = ref.seconds;
  ProgramRun inMemory = programSeconds(records, static_cast<int64_t>(platform::kDefaultSortMemory));
  ProgramRun small = programSeconds(records, 100'000);
  std::printf("PARVOSRT on %d random overview records; reference: std::sort in memory, one write and a sync: %.1f ms\n"
              "  (sort %.1f ms, write %.1f ms, sync %.1f ms)\n",
              kRecords, reference * 1000, ref.sort * 1000, ref.write * 1000, ref.sync * 1000);
  bool ok = report("default budget (all in memory)", inMemory, reference, 2);
  if (inMemory.traffic.pagesRead + inMemory.traffic.pagesWritten != 0) {
    std::printf("the default budget used the work file\n");
    ok = false;
  }
  ok = report("PARVELLA_SORT_MEMORY=100000 (3 slots, work file)", small, reference, 4) && ok;

  fs::current_path(home);
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
