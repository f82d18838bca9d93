/*
 * Computes the Wilson interval in closed form: a centre pulled from the measured rate towards one
 * half, and a half-width around it.
 */
#include "common/testing/wilson_interval.h"

#include <algorithm>
#include <cmath>

namespace korvan::testing {

WilsonInterval Wilson95(long successes, long trials) {
  if (trials <= 0 || successes < 0 || successes > trials) return {0.0, 1.0};
  constexpr double z = 1.959963984540054;  // two-sided 95 % normal quantile
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2n = z * z / n;
  const double centre = (p + z2n / 2.0) / (1.0 + z2n);
  // For 10 of 10, z2n is about 0.384, which gives a centre of 0.861 and a half-width of 0.139, so
  // the interval runs from 0.7225 to 1.
  const double half = z / (1.0 + z2n) * std::sqrt(p * (1.0 - p) / n + z2n / (4.0 * n));
  WilsonInterval out{std::max(0.0, centre - half), std::min(1.0, centre + half)};
  // The bounds are exact at the ends; keep rounding from moving them.
  if (successes == 0) out.lower = 0.0;
  if (successes == trials) out.upper = 1.0;
  return out;
}

double WilsonLower95(long successes, long trials) { return Wilson95(successes, trials).lower; }

}  // namespace korvan::testing
