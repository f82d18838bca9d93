// The skew angle as the one under which the most component centres share
// a row band: for every trial angle the centres are projected along it into
// bins, and the angle whose two fullest bins hold the most centres wins.
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "recognition/travel/document/deskew/page_deskew.h"

namespace mirrit::travel {
namespace {

inline constexpr int kLeastPeakScore = 15;

struct Centre {
  int x;
  int y;
};

// The first angle whose fullest two bins hold the most centres, and that
// sum.
int BestAngleBin(const std::vector<int>& bins, int angles, int bin_count, int* score) {
  int best = -1, best_sum = -1;
  for (int k = 0; k < angles; ++k) {
    int first = 0, second = 0;
    const int* row = bins.data() + static_cast<std::size_t>(k) * bin_count;
    for (int b = 0; b < bin_count; ++b) {
      if (row[b] > first) {
        second = first;
        first = row[b];
      } else if (row[b] > second) {
        second = row[b];
      }
    }
    if (first + second > best_sum) {
      best_sum = first + second;
      best = k;
    }
  }
  *score = best_sum;
  return best;
}

}  // namespace

int SearchSkewAngle(const InkComponent* components, int count, double first, double last, double step, int bin_size,
                    double* angle, int* score) {
  *score = 0;
  if (count <= 0 || bin_size <= 0 || step <= 0) return 1;
  std::vector<Centre> centres;
  centres.reserve(static_cast<std::size_t>(count));
  int xmin = INT_MAX, xmax = INT_MIN, ymin = INT_MAX, ymax = INT_MIN;
  for (int i = 0; i < count; ++i) {
    const Centre c{(components[i].left + components[i].right) / 2, (components[i].top + components[i].bottom) / 2};
    centres.push_back(c);
    xmin = std::min(xmin, c.x);
    xmax = std::max(xmax, c.x);
    ymin = std::min(ymin, c.y);
    ymax = std::max(ymax, c.y);
  }
  const double tmin = std::tan(first), tmax = std::tan(last);
  const int lowest = static_cast<int>(first < 0 && last < 0 ? ymin - tmax * xmin : ymin - tmax * xmax);
  const int highest = static_cast<int>(first >= 0 ? ymax - tmin * xmin : ymax - tmin * xmax);
  if (highest < lowest) return 1;
  const int bin_count = (highest - lowest) / bin_size + 1;
  // The step count is meant to land on whole steps; allow for the rounding
  // of the angles given in radians.
  const int angles = static_cast<int>((last - first) / step + 1 + 1e-6);
  if (angles <= 0) return 1;
  std::vector<int> bins;
  std::vector<double> tangents;
  try {
    bins.assign(static_cast<std::size_t>(angles) * bin_count, 0);
    tangents.resize(static_cast<std::size_t>(angles));
  } catch (const std::bad_alloc&) {
    return 2;
  }
  for (int k = 0; k < angles; ++k) tangents[k] = std::tan(first + k * step);
  for (const Centre& c : centres) {
    for (int k = 0; k < angles; ++k) {
      const int offset = static_cast<int>(c.y - tangents[k] * c.x) - lowest;
      if (offset < 0) continue;
      const int bin = offset / bin_size;
      if (bin < bin_count) ++bins[static_cast<std::size_t>(k) * bin_count + bin];
    }
  }
  const int best = BestAngleBin(bins, angles, bin_count, score);
  if (best < 0 || *score < kLeastPeakScore) return 1;
  *angle = first + step * (best + 0.5);
  return 0;
}

}  // namespace mirrit::travel
