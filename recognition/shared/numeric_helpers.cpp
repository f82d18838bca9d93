/*
 * Rounds floats and finds the index of an extreme element; the searches share one template scan,
 * and those over shorts and bytes cap their count first.
 */
#include "recognition/shared/numeric_helpers.h"

#include <cmath>

namespace mirrit::shared {
namespace {

inline constexpr int kShortIndexLimit = 32767;

template <typename T>
int ArgBest(const T* values, int n, bool largest) {
  int best = 0;
  for (int i = 1; i < n; ++i) {
    // Strict comparisons keep the earliest of equals: 3, 7, 7 gives index 1 for the largest.
    if (largest ? values[i] > values[best] : values[i] < values[best]) best = i;
  }
  return best;
}

// A longer array is not refused; elements from index 32,767 on are just not looked at.
int ShortCount(int n) { return n > kShortIndexLimit ? kShortIndexLimit : n; }

}  // namespace

// Ties go to even under the default floating-point rounding mode, which nearbyint follows.
int RoundToInt(float x) { return static_cast<int>(std::nearbyint(x)); }

int ArgMaxInt(const int32_t* values, int n) { return ArgBest(values, n, true); }
int ArgMaxShort(const int16_t* values, int n) { return ArgBest(values, ShortCount(n), true); }
int ArgMaxByte(const uint8_t* values, int n) { return ArgBest(values, ShortCount(n), true); }
int ArgMinInt(const int32_t* values, int n) { return ArgBest(values, n, false); }
int ArgMinByte(const uint8_t* values, int n) { return ArgBest(values, ShortCount(n), false); }

}  // namespace mirrit::shared
