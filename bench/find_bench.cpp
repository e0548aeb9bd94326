// The find and the browser's first and last record on a full overview file
// of 32,767 records, counted in records read and file-system calls as well
// as in time. Prints each figure beside its target (exit 1 when one is
// missed), then runs the timing benchmarks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "coursedb/database.h"
#include "coursedb/engine.h"
#include "overview/overview.h"
#include "platform/files/file_system.h"
#include "platform/files/files.h"
#include "platform/screen/headless.h"
#include "toolkit/windows.h"

namespace {

constexpr int kRecords = 32767;

// Passes every call to the real file system and counts them.
class CountingFileSystem : public platform::FileSystemWrapper {
 public:
  CountingFileSystem() : FileSystemWrapper(platform::realFileSystem()) {}
  long reads = 0, calls = 0;
  void clear() { reads = calls = 0; }

  int open(const std::string& n, Mode m, int& h) override { return ++calls, FileSystemWrapper::open(n, m, h); }
  int read(int h, void* b, size_t n, size_t& got) override {
    return ++reads, ++calls, FileSystemWrapper::read(h, b, n, got);
  }
  int write(int h, const void* b, size_t n) override { return ++calls, FileSystemWrapper::write(h, b, n); }
  int seek(int h, int64_t o) override { return ++calls, FileSystemWrapper::seek(h, o); }
  int size(int h, int64_t& bytes) override { return ++calls, FileSystemWrapper::size(h, bytes); }
  int truncate(int h, int64_t bytes) override { return ++calls, FileSystemWrapper::truncate(h, bytes); }
  int close(int h) override { return ++calls, FileSystemWrapper::close(h); }
  int remove(const std::string& n) override { return ++calls, FileSystemWrapper::remove(n); }
  int rename(const std::string& f, const std::string& t) override { return ++calls, FileSystemWrapper::rename(f, t); }
  int sync(int h) override { return ++calls, FileSystemWrapper::sync(h); }
  int replace(const std::string& f, const std::string& t) override { return ++calls, FileSystemWrapper::replace(f, t); }
  int freeSpace(const std::string& f, uint64_t& bytes) override {
    return ++calls, FileSystemWrapper::freeSpace(f, bytes);
  }
};

std::string nameOf(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "COURSE %05d", i);
  return name;
}

// A fresh directory with OVERVIEW.DAT of kRecords records in name order,
// the module's state on it and a headless screen for its windows.
struct World {
  platform::HeadlessMachine machine;
  CountingFileSystem fs;
  platform::Services saved;
  std::filesystem::path old, dir;

  World() {
    old = std::filesystem::current_path();
    char tmpl[] = "/tmp/parvella-find-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::current_path(dir);
    {
      std::ofstream out("OVERVIEW.DAT", std::ios::binary);
      for (int i = 0; i < kRecords; ++i) {
        OverviewRecord r{};
        r.courseName.set(nameOf(i));
        r.par.set(72);
        out.write(reinterpret_cast<const char*>(&r), sizeof r);
      }
    }
    std::ofstream("PARVELLA.CNF", std::ios::binary)
        << "Course Overview and Costs\r\n15\r\n1\r\n15\r\n11\r\n4\r\n15\r\n1\r\n0\r\n7\r\n4\r\n11\r\n15\r\n2\r\n1\r\n";
    initWindowStack();
    saved = platform::replaceServices({.files = &fs});
    startDatabaseModule(overviewProfile());
    drawDatabaseFrame();
  }
  ~World() {
    closeDatabaseFile();
    platform::restoreServices(saved);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

World& world() {
  static World w;
  return w;
}

double millisecondsOf(void (*f)()) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void findMissing() {
  if (findRecordByName("no such course")) std::abort();
}

// The whole of OVERVIEW.DAT in one read() into a buffer of its size.
void readWholeFile() {
  static std::vector<char> buffer(static_cast<size_t>(kRecords) * 393);
  int fd = ::open("OVERVIEW.DAT", O_RDONLY);
  if (fd < 0) std::abort();
  size_t got = 0;
  while (got < buffer.size()) {
    ssize_t r = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  if (got != buffer.size()) std::abort();
  benchmark::DoNotOptimize(buffer.data());
}

struct Figures {
  long maxBinaryReads = 0;
  double fallbackMs = 0, wholeReadMs = 0;
  long fallbackReads = 0, fallbackCalls = 0;
  long endCalls = 0, beginCalls = 0, endReads = 0, beginReads = 0;
};

Figures measure() {
  World& w = world();
  Figures f;
  // Every record looked for by its name: the binary phase alone finds each.
  for (int i = 0; i < kRecords; ++i) {
    w.fs.clear();
    if (!findRecordByName(nameOf(i)) || filePosition() != i + 1) {
      std::fprintf(stderr, "record %d not found by the binary phase\n", i + 1);
      std::exit(1);
    }
    f.maxBinaryReads = std::max(f.maxBinaryReads, w.fs.reads);
  }
  // A name in no record: the binary phase, then the scan of the whole file,
  // timed in turn with one read of the same file, so that both see the same
  // machine and the same page cache.
  std::vector<double> finds, wholes;
  for (int run = 0; run < 21; ++run) {
    w.fs.clear();
    finds.push_back(millisecondsOf(findMissing));
    wholes.push_back(millisecondsOf(readWholeFile));
  }
  std::sort(finds.begin(), finds.end());
  std::sort(wholes.begin(), wholes.end());
  f.fallbackMs = finds[finds.size() / 2];
  f.wholeReadMs = wholes[wholes.size() / 2];
  f.fallbackReads = w.fs.reads;
  f.fallbackCalls = w.fs.calls;

  // "E" and "B" in the browser, counted from the key to the next wait.
  platform::HeadlessMachine& m = w.machine;
  m.pause([&] { w.fs.clear(); });
  m.key('E');
  m.pause([&] {
    f.endCalls = w.fs.calls;
    f.endReads = w.fs.reads;
    w.fs.clear();
  });
  m.key('B');
  m.pause([&] {
    f.beginCalls = w.fs.calls;
    f.beginReads = w.fs.reads;
  });
  m.keys("\x1by");
  browseRecords();
  return f;
}

bool report(const char* what, double value, double target, const char* unit) {
  bool ok = value <= target;
  std::printf("%-58s %10.2f %-8s (target at most %g) %s\n", what, value, unit, target, ok ? "ok" : "MISSED");
  return ok;
}
bool report(const char* what, long value, double target, const char* unit) {
  return report(what, static_cast<double>(value), target, unit);
}

void BM_FindBinaryPhase(benchmark::State& state) {
  World& w = world();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(findRecordByName(nameOf(i)));
    i = (i + 7919) % kRecords;
  }
  (void)w;
}
BENCHMARK(BM_FindBinaryPhase);

void BM_FindSequentialFallback(benchmark::State& state) {
  world();
  for (auto _ : state) benchmark::DoNotOptimize(findRecordByName("no such course"));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FindSequentialFallback)->Unit(benchmark::kMillisecond);

// The record access of "E" and "B" without the screen: position, read.
void BM_LastAndFirstRecord(benchmark::State& state) {
  world();
  for (auto _ : state) {
    seekRecord(recordCount() - 1);
    readRecord();
    seekRecord(0);
    readRecord();
  }
}
BENCHMARK(BM_LastAndFirstRecord);

}  // namespace

int main(int argc, char** argv) {
  const Figures f = measure();
  std::printf("Find and browser on %d overview records (%ld bytes)\n", kRecords, static_cast<long>(kRecords) * 393);
  bool ok = true;
  ok &= report("records read by the binary phase, worst of every name", f.maxBinaryReads, 16, "records");
  ok &= report("find with the sequential fallback over the whole file", f.fallbackMs, 100, "ms");
  std::printf("%-58s %10ld reads, %ld file-system calls\n", "  of which", f.fallbackReads, f.fallbackCalls);
  std::printf("%-58s %10.2f ms\n", "one read() of the same file, in the same run", f.wholeReadMs);
  ok &= report("the find's fallback against that one read", f.fallbackMs / f.wholeReadMs, 1.2, "times");
  ok &= report("file-system calls for \"E\" (last record)", f.endCalls, 4, "calls");
  ok &= report("records read for \"E\"", f.endReads, 1, "records");
  ok &= report("file-system calls for \"B\" (first record)", f.beginCalls, 4, "calls");
  ok &= report("records read for \"B\"", f.beginReads, 1, "records");
  std::fflush(stdout);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return ok ? 0 : 1;
}
