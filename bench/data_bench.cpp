// parvella-data's export and import of 32,767 overview records, in CSV and
// in JSON, each beside bench/data_convert.py doing the same conversion with
// Python's csv, json and struct modules, in the same run: the best of 5
// runs of each, the command's time over the script's; then the export's
// peak memory (the child's maximum resident set) and how soon its first
// byte reaches a pipe. The script runs in Debian's /usr/bin/python3, whatever
// else the PATH holds, and writes the very bytes the command writes. Exits 1
// when a ratio is not below 1, an export's peak is over 24 MB, the two
// exports differ, or a conversion does not give back the database's bytes.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "e2e/terminal_harness.h"
#include "formats/overview_record.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRecords = 32767;
constexpr int kRuns = 5;
constexpr long kMostPeakKb = 24 * 1024;

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plausible records: names of two to five words, rates with cents, texts
// of every length up to their fields', a deleted record now and then.
std::string database() {
  static const char* const words[] = {"Pine",   "Oak",      "Lake",    "River",       "Hills", "Valley",
                                      "Golf",   "Club",     "Country", "Links",       "Creek", "Ridge",
                                      "Meadow", "National", "Royal",   "St. Andrew's"};
  std::mt19937 random(2024);
  auto pick = [&](int most) {
    std::string s;
    for (int n = static_cast<int>(random() % static_cast<unsigned>(most)); n >= 0; --n)
      s += (s.empty() ? "" : " ") + std::string(words[random() % 16]);
    return s;
  };
  std::string bytes;
  for (int i = 0; i < kRecords; ++i) {
    OverviewRecord r{};
    if (i % 97 == 5) {
      for (auto* t : {&r.courseName}) t->set(" ");
      r.proShop.set(" ");
      r.clubHouse.set(" ");
      for (auto& c : r.comments) c.set(" ");
    } else {
      r.courseName.set(pick(5));
      r.proShop.set("555-" + std::to_string(1000 + i % 9000));
      r.clubHouse.set(pick(1));
      for (Real6* rate : {&r.weekDayRate9, &r.weekDayRate18, &r.weekendRate9, &r.weekendRate18, &r.powerCartRate9,
                          &r.powerCartRate18, &r.pullCartRate9, &r.pullCartRate18})
        *rate = *Real6::parse(std::to_string(random() % 200) + "." + std::to_string(10 + random() % 90));
      r.par.set(static_cast<int>(62 + random() % 12));
      r.yardage.set(static_cast<int>(5000 + random() % 2500));
      for (auto& c : r.comments) c.set(pick(9));
    }
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

[[noreturn]] void execArgs(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// The program's peak resident set in KB (its own, through wait4), its
// output into a pipe read to the end, and the milliseconds from its start
// to its first byte there; -1 when it did not end with 0.
struct Peak {
  long kb = -1;
  double firstByteMs = -1;
};
Peak peakOf(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execArgs(args);
  }
  close(out[1]);
  Peak peak;
  char buf[65536];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (peak.firstByteMs < 0)
      peak.firstByteMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) peak.kb = usage.ru_maxrss;
  return peak;
}

Peak lowestPeak(const std::vector<std::string>& args) {
  Peak lowest;
  for (int run = 0; run < kRuns; ++run) {
    const Peak p = peakOf(args);
    if (p.kb < 0) return p;
    if (lowest.kb < 0 || p.kb < lowest.kb) lowest.kb = p.kb;
    if (lowest.firstByteMs < 0 || (p.firstByteMs >= 0 && p.firstByteMs < lowest.firstByteMs))
      lowest.firstByteMs = p.firstByteMs;
  }
  return lowest;
}

double megabytes(long kb) { return static_cast<double>(kb) / 1024; }

// Seconds the program took, or -1 when it did not end with 0.
double timed(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execArgs(args);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

double best(const std::vector<std::string>& args, const fs::path& restore = {}, const std::string& bytes = {}) {
  double fastest = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    if (!restore.empty()) std::ofstream(restore, std::ios::binary) << bytes;
    const double t = timed(args);
    if (t < 0) return -1;
    fastest = std::min(fastest, t);
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  // "--memory": the memory rows alone.
  const bool memoryOnly = argc > 1 && std::strcmp(argv[1], "--memory") == 0;
  const fs::path dir = fs::temp_directory_path() / ("data-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string original = database();
  std::ofstream(dir / "OVERVIEW.DAT", std::ios::binary) << original;
  const std::string command = e2e::testedProgram("parvella-data");
  const std::string script = DATA_CONVERT_SCRIPT;
  const std::string python = "/usr/bin/python3";
  const std::string data = (dir / "OVERVIEW.DAT").string();
  std::printf("parvella-data against Python's csv, json and struct, %d overview records, best of %d\n", kRecords,
              kRuns);
  int status = 0;
  for (const char* format : {"csv", "json"}) {
    if (memoryOnly) break;
    const std::string ours = (dir / (std::string("ours.") + format)).string();
    const std::string theirs = (dir / (std::string("theirs.") + format)).string();
    const double exportOurs =
        best({command, "--data", dir.string(), "export", "overview", "--format", format, "-o", ours});
    const double exportTheirs = best({python, script, "export", format, data, theirs});
    // Both take in the command's export, and both must give the database back.
    const double importOurs = best({command, "--data", dir.string(), "import", "overview", ours, "--replace"},
                                   dir / "OVERVIEW.DAT", original);
    const bool oursBack = bytesOf(dir / "OVERVIEW.DAT") == original;
    const std::string scratch = (dir / "PYTHON.DAT").string();
    const double importTheirs = best({python, script, "import", format, ours, scratch}, scratch, original);
    const bool theirsBack = bytesOf(scratch) == original;
    std::ofstream(dir / "OVERVIEW.DAT", std::ios::binary) << original;
    struct Figure {
      const char* what;
      double ours, theirs;
    } const figures[] = {{"export", exportOurs, exportTheirs}, {"import", importOurs, importTheirs}};
    for (const Figure& f : figures) {
      const double ratio = f.ours / f.theirs;
      const bool met = f.ours > 0 && f.theirs > 0 && ratio < 1;
      std::printf("  %-4s %s: parvella-data %6.1f ms, Python %6.1f ms, ratio %.2f (target below 1)%s\n", format, f.what,
                  f.ours * 1000, f.theirs * 1000, ratio, met ? "" : "  MISSED");
      if (!met) status = 1;
    }
    // The same work: the script's export is the command's, byte for byte.
    if (bytesOf(ours) != bytesOf(theirs)) {
      std::printf("  %s export: Python's output is not parvella-data's (%ju bytes against %ju)\n", format,
                  static_cast<uintmax_t>(fs::file_size(theirs)), static_cast<uintmax_t>(fs::file_size(ours)));
      status = 1;
    }
    if (!oursBack || !theirsBack) {
      std::printf("  %s: the import did not give the database's bytes back (%s)\n", format,
                  !oursBack ? "parvella-data" : "Python");
      status = 1;
    }
  }
  // The export's memory: the rows go out as they are made, so the peak
  // stays far below the output's size; the first byte comes at once.
  std::printf("Export's peak memory (resident set), best of %d:\n", kRuns);
  for (const char* format : {"csv", "json"}) {
    const std::string file = (dir / (std::string("peak.") + format)).string();
    const Peak toPipe = lowestPeak({command, "--data", dir.string(), "export", "overview", "--format", format});
    const Peak toFile =
        lowestPeak({command, "--data", dir.string(), "export", "overview", "--format", format, "-o", file});
    const Peak inPython = lowestPeak({python, script, "export", format, data, "/dev/stdout"});
    const bool met = toPipe.kb > 0 && toFile.kb > 0 && std::max(toPipe.kb, toFile.kb) <= kMostPeakKb;
    std::printf(
        "  %-4s export: parvella-data %5.1f MB to a pipe (first byte after %.1f ms), %5.1f MB to a file; "
        "Python %5.1f MB (target at most %ld MB)%s\n",
        format, megabytes(toPipe.kb), toPipe.firstByteMs, megabytes(toFile.kb), megabytes(inPython.kb),
        kMostPeakKb / 1024, met ? "" : "  MISSED");
    if (!met) status = 1;
  }
  fs::remove_all(dir);
  return status;
}
