// The 95 % Wilson score interval of a success rate: what a figure measured as
// k successes of n trials can honestly claim. Accuracy floors and benchmark
// reports both use it, so a figure and its margin are computed one way.
#pragma once

namespace korvan::testing {

struct WilsonInterval {
  double lower = 0.0;
  double upper = 0.0;
};

// The interval of `successes` of `trials` at 95 % (z = 1.959964). Both bounds
// lie in [0, 1]; no trials, or counts out of range, give [0, 1].
WilsonInterval Wilson95(long successes, long trials);

// The interval's lower bound alone: the floor a later run must reach for its
// rate to be no significantly worse than the figure measured.
double WilsonLower95(long successes, long trials);

}  // namespace korvan::testing
