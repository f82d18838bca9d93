// Accuracy floors with a margin. A floor is never the figure measured: it is
// the lower bound of the 95 % Wilson interval of the figure measured on the
// test's reserved set, recorded in the test as that count (k0 of n0). A later
// run fails only when its rate is significantly worse than what was measured,
// not when it misses one more case by chance on another machine.
//
//   EXPECT_TRUE(MeetsAccuracyFloor("permit fields", exact, total, {345, 350}));
#pragma once

#include <gtest/gtest.h>

#include <string_view>

namespace korvan::testing {

// The figure measured on the reserved set when the test was written.
struct MeasuredFigure {
  long successes = 0;
  long trials = 0;
};

// The floor the figure gives: WilsonLower95(successes, trials).
double AccuracyFloor(MeasuredFigure measured);

// Prints "<what>: measured k/n = p %, 95 % interval [lo, hi], floor F (k0/n0)"
// to the test's output and succeeds when k/n reaches the floor. Fails outright
// when nothing was measured (n = 0): such a test could not fail.
::testing::AssertionResult MeetsAccuracyFloor(std::string_view what, long successes, long trials,
                                              MeasuredFigure measured);

}  // namespace korvan::testing
