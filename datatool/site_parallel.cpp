/*
 * Worker threads share an atomic counter of the next index to take and a stop flag, and the caller
 * joins them all before it looks at what they threw.
 */
#include "datatool/site_parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace datatool {

unsigned siteThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

void inParallel(size_t count, unsigned threads, const std::function<void(size_t)>& task) {
  threads = static_cast<unsigned>(std::clamp<size_t>(threads, 1, std::max<size_t>(count, 1)));
  if (threads == 1) {
    for (size_t i = 0; i < count; ++i) task(i);
    return;
  }
  std::vector<std::exception_ptr> failures(threads);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> running;
  for (unsigned t = 0; t < threads; ++t)
    running.emplace_back([&, t] {
      try {
        for (size_t i; !failed && (i = next++) < count;) task(i);
      } catch (...) {
        // Each thread writes its own slot and the slots are read after the join, so they need no
        // lock.
        failures[t] = std::current_exception();
        failed = true;
      }
    });
  for (std::thread& r : running) r.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace datatool
