#pragma once
// The floor the benchmarks measure the programs' file work against: the
// whole file read with one read, written to a new file beside it with one
// write, synced, and renamed over the old one, nothing else. Measured in the
// same run as the work it is set beside, so that both see the same machine,
// the same load and the same page cache.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// One floor of the named file, in seconds; the file ends as it was. The
// file is read into memory allocated for it.
double floorSeconds(const std::string& file);

// Large blocks come from the system afresh each time and go back when
// freed, as in a program started for the work, instead of the allocator
// keeping the last one freed and handing it out again (the figures set
// beside the floor run many times in one process). Called first in main.
void allocateLikeAFreshProcess();

// Runs of one piece of work: the best and the median.
class Runs {
 public:
  void add(double seconds) { seconds_.push_back(seconds); }
  double best() const { return *std::min_element(seconds_.begin(), seconds_.end()); }
  double median() const {
    std::vector<double> s = seconds_;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
  size_t count() const { return seconds_.size(); }

 private:
  std::vector<double> seconds_;
};

// Seconds since start.
inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A row of the table: the work's best over the floor's best (the median
// of each beside it), against its goal; true when within it.
bool reportRatio(const char* what, const Runs& work, const Runs& floor, double goal, const std::string& note = "");

}  // namespace bench
