// Figures of parvella on a real terminal (a pseudo-terminal read through
// libvterm): bytes sent for one Down at the main menu, time from start to a
// drawn main menu, CPU used while idle at the main menu with the clock
// running. Prints each figure beside its target; exits 1 when one is missed.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/parvella_fixture.h"

using e2e::TempFolder;
using e2e::Terminal;

namespace {

struct Options {
  int startRuns = 30;
  int downs = 8;
  int idleSeconds = 10;
};

// Sorts its own copy, so the caller's samples keep their order. An even count takes the mean of
// the middle two: 1, 2, 3, 10 gives 2.5. No samples give 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool startAtMenu(Terminal& t, const TempFolder& dir) {
  dir.write("PARVELLA.CNF", e2e::defaultColorFile());
  return t.start(e2e::testedProgram("parvella"), dir.path()) && e2e::reachMainMenu(t);
}

// The marker stands at 11 + entry, with entries counted from 1: entry 1 at 12, entry 4 at 15.
bool highlightOn(const Terminal& t, int entry) { return t.hasText(26, 11 + entry, "\u25BA"); }

// CPU time of a running process: the scheduler's nanoseconds where the
// kernel keeps them, else user + system time in clock ticks.
double cpuSeconds(pid_t pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  // The first figure in schedstat is the time spent on the CPU in nanoseconds: 2,500,000,000
  // becomes 2.5 seconds.
  if (sched >> ns) return ns / 1e9;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or parentheses, so only the
  // last one surely ends it. Skipping two characters from there lands on the third field.
  size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  // Counts from 3 to match the field numbers of /proc stat, where 14 is user time and 15 is system
  // time, both in clock ticks. At 100 ticks a second, 250 ticks are 2.5 seconds.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool report(const char* what, double value, const char* unit, double target) {
  bool ok = value <= target;
  std::printf("%-44s %10.3f %-6s (target <= %g)  %s\n", what, value, unit, target, ok ? "ok" : "MISSED");
  return ok;
}

bool bytesPerDown(const Options& o) {
  TempFolder dir;
  Terminal t;
  if (!startAtMenu(t, dir)) {
    std::fprintf(stderr, "no main menu\n%s", t.dump().c_str());
    return false;
  }
  // Measured with the clock off, so that its ticks do not count, then on.
  std::vector<double> off, on;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      // F4 switches the clock. Waiting for quiet keeps the redraw it causes out of the first
      // sample.
      t.functionKey(4);
      t.waitQuiet(300);
    }
    int entry = 1;
    for (int i = 0; i < o.downs; ++i) {
      // Output still coming from the key before must be in before the counter is read, or it would
      // be charged to this Down.
      t.waitQuiet(100);
      uint64_t before = t.bytesReceived();
      t.down();
      // Follows the highlight round the four entries: 1 goes to 2, and 4 goes back to 1 (4 % 4 +
      // 1).
      entry = entry % 4 + 1;
      // The highlight may arrive before the rest of the update, so the quiet wait after it lets
      // the remaining bytes be counted too.
      t.waitFor([&] { return highlightOn(t, entry); }, 3000);
      t.waitQuiet(60);
      (pass == 0 ? off : on).push_back(static_cast<double>(t.bytesReceived() - before));
    }
    if (pass == 0) {
      // The second pass counts from entry 1 again, so the highlight must be back there. Eight
      // Downs end on 1 and need no more; six end on 3 and need two.
      while (entry != 1) {
        t.down();
        entry = entry % 4 + 1;
      }
      t.functionKey(4);
      t.waitQuiet(300);
    }
  }
  // For information only: a clock tick can fall into a sample, so the target is set on the figures
  // without the clock.
  std::printf("%-44s %10.0f bytes (max %.0f)\n", "  one Down, clock on (may include a tick)", median(on),
              *std::max_element(on.begin(), on.end()));
  return report("bytes sent for one Down (median, clock off)", median(off), "bytes", 300);
}

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Start to a drawn title screen (the terminal answering the query, or not),
// and the key that ends it to a drawn main menu.
bool startUp(const Options& o) {
  std::vector<double> title, titleUnanswered, menu;
  for (int i = 0; i < o.startRuns; ++i) {
    // Each start has a folder and a terminal of its own, so nothing carries over. 30 runs make 60
    // starts: 30 samples for each title list and 60 for the menu.
    for (bool answering : {true, false}) {
      TempFolder dir;
      dir.write("PARVELLA.CNF", e2e::defaultColorFile());
      Terminal t;
      // Set before the start, since the program may send its query as soon as it runs.
      t.setAnswering(answering);
      auto started = std::chrono::steady_clock::now();
      if (!t.start(e2e::testedProgram("parvella"), dir.path()) ||
          !t.waitFor([&] { return e2e::titleScreenShown(t); }, 10000)) {
        std::fprintf(stderr, "no title screen\n%s", t.dump().c_str());
        return false;
      }
      (answering ? title : titleUnanswered).push_back(msSince(started));
      // Lets the title's last output pass, so that the time from the key holds only the change to
      // the menu.
      t.waitQuiet(30);
      auto key = std::chrono::steady_clock::now();
      t.send(" ");
      if (!t.waitFor([&] { return e2e::mainMenuShown(t); }, 10000)) {
        std::fprintf(stderr, "no main menu\n%s", t.dump().c_str());
        return false;
      }
      menu.push_back(msSince(key));
      // Ended and waited for before the next start, so that an old process does not compete with
      // the one being timed.
      kill(t.pid(), SIGTERM);
      t.waitExit(3000);
    }
  }
  auto detail = [&](const char* what, const std::vector<double>& ms) {
    std::printf("%-44s %10.2f ms    (min %.2f, max %.2f, %zu runs)\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), ms.size());
  };
  detail("  start to drawn title screen, answered", title);
  detail("  start to drawn title screen, no answer", titleUnanswered);
  detail("  key at the title to drawn main menu", menu);
  bool ok = report("start to drawn title screen (median)", median(title), "ms", 30);
  ok = report("the same, terminal not answering (median)", median(titleUnanswered), "ms", 100 + 30) && ok;
  // The report stands before ok, so its line is printed even when an earlier figure missed.
  return report("title key to drawn main menu (median)", median(menu), "ms", 50) && ok;
}

bool idleCpu(const Options& o) {
  TempFolder dir;
  Terminal t;
  if (!startAtMenu(t, dir)) return false;
  uint64_t bytesBefore = t.bytesReceived();
  // The clock's text before and after the idle time must differ: a low CPU figure with a stopped
  // clock does not pass.
  std::string clockBefore = t.text(51, 5, 23);
  double before = cpuSeconds(t.pid());
  auto started = std::chrono::steady_clock::now();
  t.pump(o.idleSeconds * 1000);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  double used = cpuSeconds(t.pid()) - before;
  bool clockRan = t.text(51, 5, 23) != clockBefore;
  std::printf("%-44s %10.0f bytes/s (clock %s)\n", "  output while idle",
              static_cast<double>(t.bytesReceived() - bytesBefore) / seconds, clockRan ? "ticking" : "NOT ticking");
  // Share of one core: 0.05 seconds used over 10 seconds is 0.5 %.
  return report("CPU while idle at the main menu", 100.0 * used / seconds, "% core", 1.0) && clockRan;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Options come in pairs of name and number; a last name without a number is left out, and
  // unknown names are passed over.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    int v = std::atoi(argv[i + 1]);
    if (a == "--start-runs") o.startRuns = v;
    else if (a == "--downs") o.downs = v;
    else if (a == "--idle-seconds") o.idleSeconds = v;
  }
  std::printf("parvella on the terminal: %s\n", e2e::testedProgram("parvella").c_str());
  bool ok = bytesPerDown(o);
  // The call comes before ok, so every group is measured even after a miss.
  ok = startUp(o) && ok;
  ok = idleCpu(o) && ok;
  return ok ? 0 : 1;
}
