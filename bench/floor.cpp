#include "floor.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace bench {

double floorSeconds(const std::string& file) {
  const std::string work = file + ".floor";
  const auto start = std::chrono::steady_clock::now();
  const int in = ::open(file.c_str(), O_RDONLY);
  struct stat st {};
  if (in < 0 || ::fstat(in, &st) != 0) std::abort();
  // Not filled before the read: the floor is the copy and nothing else.
  const auto size = static_cast<size_t>(st.st_size);
  std::unique_ptr<char[]> bytes(new char[size]);
  if (::read(in, bytes.get(), size) != static_cast<ssize_t>(size)) std::abort();
  ::close(in);
  const int out = ::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || ::write(out, bytes.get(), size) != static_cast<ssize_t>(size)) std::abort();
  ::fsync(out);
  ::close(out);
  if (::rename(work.c_str(), file.c_str()) != 0) std::abort();
  return secondsSince(start);
}

// With the threshold set, glibc no longer raises it to the size of the
// last large block freed (which keeps such blocks in the heap, already
// mapped): a block of 128 KB or more is mapped when asked for and unmapped
// when freed, its pages touched for the first time by whoever fills it.
void allocateLikeAFreshProcess() { ::mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

bool reportRatio(const char* what, const Runs& work, const Runs& floor, double goal, const std::string& note) {
  const double ratio = work.best() / floor.best();
  const bool ok = ratio <= goal;
  std::printf("%-60s %5.2fx the floor (goal at most %.1fx) %s\n", what, ratio, goal, ok ? "ok" : "MISSED");
  std::printf("    best of %zu: %.1f ms, floor %.1f ms; medians %.1f ms, floor %.1f ms (%.2fx)%s%s\n", work.count(),
              work.best() * 1000, floor.best() * 1000, work.median() * 1000, floor.median() * 1000,
              work.median() / floor.median(), note.empty() ? "" : "; ", note.c_str());
  return ok;
}

}  // namespace bench
