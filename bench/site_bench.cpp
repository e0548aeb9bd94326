// parvella-data's site of a full data folder beside the CSV export of both
// databases, in the same run: 32,767 overviews, 32,767 directory entries
// (each overview with its entry) and 100 players' files, made from the demo
// folder's records with names of their own. The site is written over the
// one before each time, as a user writes it anew; each export is to a file.
// Best of 5 runs of each; exits 1 when the site takes more than 5 times the
// two exports together, or when either command fails.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datatool/demo_data.h"
#include "e2e/terminal_harness.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRecords = 32767;
constexpr int kPlayers = 100;
constexpr int kRuns = 5;
constexpr double kMostRatio = 5;

// The demo's records over and over, deleted ones left out, record i named
// after the demo's course i and its number in both files.
template <typename Record>
void writeRecords(const fs::path& path, const std::vector<Record>& demo) {
  std::vector<Record> kept;
  std::copy_if(demo.begin(), demo.end(), std::back_inserter(kept), [](const Record& r) { return !isDeleted(r); });
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < kRecords; ++i) {
    Record r = kept[static_cast<size_t>(i) % kept.size()];
    r.courseName.set("Course " + std::to_string(i) + " of the bench");
    out.write(reinterpret_cast<const char*>(&r), sizeof r);
  }
}

void writeFolder(const fs::path& dir) {
  const datatool::DemoFolder demo = datatool::demoFolder();
  writeRecords(dir / "OVERVIEW.DAT", demo.overviews);
  writeRecords(dir / "COURSE.DAT", demo.directory);
  for (int i = 0; i < kPlayers; ++i) {
    const auto& bytes = demo.players[static_cast<size_t>(i) % demo.players.size()].bytes;
    std::ofstream(dir / ("PLAY" + std::to_string(1000 + i) + ".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

// Seconds the program took, or -1 when it did not end with 0.
double timed(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("site-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  writeFolder(dir / "data");
  const std::string command = e2e::testedProgram("parvella-data");
  const std::string data = (dir / "data").string();
  const std::vector<std::string> site = {command, "--data", data, "site", (dir / "site").string()};
  const std::vector<std::string> overviews = {
      command, "--data", data, "export", "overview", "--output", (dir / "overview.csv").string()};
  const std::vector<std::string> directory = {
      command, "--data", data, "export", "directory", "--output", (dir / "directory.csv").string()};
  double bestSite = 1e9, bestExport = 1e9;
  bool failed = false;
  for (int run = 0; run < kRuns && !failed; ++run) {
    const double e = timed(overviews), d = timed(directory), s = timed(site);
    failed = e < 0 || d < 0 || s < 0;
    bestExport = std::min(bestExport, e + d);
    bestSite = std::min(bestSite, s);
  }
  size_t pages = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "site")) pages += entry.path().extension() == ".html";
  const double ratio = bestSite / bestExport;
  const bool met = !failed && ratio <= kMostRatio;
  std::printf(
      "parvella-data site against the CSV export of both databases, %d overviews, %d directory entries, "
      "%d players, best of %d\n",
      kRecords, kRecords, kPlayers, kRuns);
  if (failed) std::printf("  a command failed  MISSED\n");
  else
    std::printf("  site (%zu pages) %7.1f ms, both exports %6.1f ms, ratio %.2f (target at most %.0f)%s\n", pages,
                bestSite * 1000, bestExport * 1000, ratio, kMostRatio, met ? "" : "  MISSED");
  fs::remove_all(dir);
  return met ? 0 : 1;
}
