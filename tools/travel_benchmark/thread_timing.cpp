/*
 * Reads the calling thread's processor clock and reduces kept times to a median.
 */
#include "tools/travel_benchmark/thread_timing.h"

#include <time.h>

#include <algorithm>

namespace mirrit::travelbench {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Sorts its own copy; 10, 20, 30 and 40 ms give 25.
double MedianMs(std::vector<double> times) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return 1000.0 * (n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2);
}

}  // namespace mirrit::travelbench
