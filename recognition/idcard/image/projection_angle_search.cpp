/*
 * Finds the tilt at which component centres line up best by trying the angles in turn. Components
 * are reduced to their box midpoints, the extremes of the intercept over the whole angle range fix
 * the size of one histogram, and each angle refills that histogram and is scored by the sum of its
 * two fullest bins.
 */
#include "recognition/idcard/image/projection_angle_search.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace mirrit::idcard {

std::optional<double> ProjectionAngleSearch(const std::vector<InkComponent>& components, double from, double to,
                                            double step, int bin) {
  if (components.empty() || bin <= 0 || !(step > 0.0) || !(to >= from)) return std::nullopt;
  int32_t min_x = INT32_MAX, max_x = INT32_MIN, min_y = INT32_MAX, max_y = INT32_MIN;
  std::vector<int32_t> xs, ys;
  xs.reserve(components.size());
  ys.reserve(components.size());
  for (const InkComponent& c : components) {
    const int32_t x = (c.left + c.right) / 2, y = (c.top + c.bottom) / 2;
    xs.push_back(x);
    ys.push_back(y);
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }
  // Extremes of the intercept over the angle range.
  double t, o;
  // For x >= 0 the intercept falls as the angle grows, so the highest comes from the smallest
  // angle and the lowest from the largest; the sign of each tangent decides which end of the x
  // range goes with it.
  if (from >= 0.0) {
    t = max_y - std::tan(from) * min_x;
    o = min_y - std::tan(to) * max_x;
  } else {
    t = max_y - std::tan(from) * max_x;
    o = to >= 0.0 ? min_y - std::tan(to) * max_x : min_y - std::tan(to) * min_x;
  }
  const int32_t origin = static_cast<int32_t>(o);
  const int64_t bins = static_cast<int64_t>((t - o) / bin) + 1;
  const int64_t angles = static_cast<int64_t>((to - from) / step) + 1;
  if (bins <= 0 || angles <= 0 || bins > 1000000 || angles > 100000) return std::nullopt;
  std::vector<int32_t> counts;
  try {
    counts.assign(static_cast<std::size_t>(bins), 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  int64_t best_sum = -1, best_k = 0;
  for (int64_t k = 0; k < angles; ++k) {
    const double tan_a = std::tan(from + static_cast<double>(k) * step);
    std::fill(counts.begin(), counts.end(), 0);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      // With origin -20 and bin 4, an intercept of -9.5 is cut to -9 and lands in bin 11 / 4 = 2.
      const int64_t b = (static_cast<int64_t>(ys[i] - tan_a * xs[i]) - origin) / bin;
      if (b >= 0 && b < bins) ++counts[static_cast<std::size_t>(b)];
    }
    int32_t first = 0, second = 0;
    for (int32_t c : counts) {
      if (c > first) {
        second = first;
        first = c;
      } else if (c > second) {
        second = c;
      }
    }
    if (first + second > best_sum) {
      best_sum = first + second;
      best_k = k;
    }
  }
  if (best_sum <= 4) return std::nullopt;
  return from + step * (static_cast<double>(best_k) + 0.5);
}

}  // namespace mirrit::idcard
