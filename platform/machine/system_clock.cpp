/*
 * Reads the system's real-time clock as local date and time, and its monotonic clock as
 * milliseconds.
 */
#include "platform/machine/system_clock.h"

#include <ctime>

namespace platform {

DateTime SystemClock::now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t{};
  localtime_r(&ts.tv_sec, &t);
  // The C library counts years from 1900 and months from 0; 250,000,000 nanoseconds become 25
  // hundredths.
  return DateTime{t.tm_year + 1900,
                  t.tm_mon + 1,
                  t.tm_mday,
                  t.tm_hour,
                  t.tm_min,
                  t.tm_sec,
                  static_cast<int>(ts.tv_nsec / 10'000'000)};
}

int64_t SystemClock::monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace platform
