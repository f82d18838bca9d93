/*
 * Derives a floor from a recorded count and holds a new run's plain rate against it.
 */
#include "common/testing/accuracy_floor.h"

#include <cstdio>
#include <string>

#include "common/testing/wilson_interval.h"

namespace korvan::testing {

double AccuracyFloor(MeasuredFigure measured) { return WilsonLower95(measured.successes, measured.trials); }

::testing::AssertionResult MeetsAccuracyFloor(std::string_view what, long successes, long trials,
                                              MeasuredFigure measured) {
  const double floor = AccuracyFloor(measured);
  // This interval is for the printed line; the verdict compares the rate itself with the floor.
  const WilsonInterval now = Wilson95(successes, trials);
  const double rate = trials > 0 ? static_cast<double>(successes) / static_cast<double>(trials) : 0.0;
  char line[512];
  std::snprintf(line, sizeof line,
                "%.*s: measured %ld/%ld = %.2f %%, 95 %% interval [%.2f, %.2f] %%, floor %.2f %% "
                "(lower bound of %ld/%ld)",
                static_cast<int>(what.size()), what.data(), successes, trials, 100.0 * rate, 100.0 * now.lower,
                100.0 * now.upper, 100.0 * floor, measured.successes, measured.trials);
  std::printf("%s\n", line);
  std::fflush(stdout);
  // Checked before the floor, because a bad count could pass it: 12 of 10 gives a rate of 1.2, and
  // no trials give 0, which would meet a floor of 0.
  if (trials <= 0 || successes < 0 || successes > trials) {
    return ::testing::AssertionFailure() << line << ": no valid count was measured";
  }
  if (rate < floor) return ::testing::AssertionFailure() << line << ": below the floor";
  return ::testing::AssertionSuccess() << line;
}

}  // namespace korvan::testing
