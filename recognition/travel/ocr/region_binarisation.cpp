/*
 * Turns a box of grey pixels into ink and paper labels. Binarise takes the box's histogram, gets a
 * threshold from the restricted Otsu walk, may lower it by the edge ratio, and derives from the
 * spread a band of greys above it. Pixels darker than the threshold are ink at once, those lighter
 * than the band stay paper, and those inside the band are compared with the mean of their
 * neighbourhood. The field and text entry points differ in row order and in the rule for lowering
 * the threshold.
 */
#include "recognition/travel/ocr/region_binarisation.h"

#include <algorithm>
#include <cmath>

namespace mirrit::travel {
namespace {

constexpr double kOtsuShare = 0.7;
constexpr int kMinDarkPixels = 32;
constexpr int kWindowRadius = 3;  // 7 x 7
constexpr int kLocalMargin = 5;

// Rows are padded to a multiple of 4 bytes: width 5 gives a stride of 8.
int Stride(int width) { return (width + 3) / 4 * 4; }

const uint8_t* Row(const GreyRegion& r, int y) { return r.pixels + static_cast<std::size_t>(y) * Stride(r.width); }

void Histogram(const GreyRegion& r, int* histogram) {
  // Four counts in turn, so that runs of one grey do not wait on each
  // other's additions.
  int parts[4][256] = {};
  const int n = r.right - r.left + 1;
  for (int y = r.top; y <= r.bottom; ++y) {
    const uint8_t* row = Row(r, y) + r.left;
    int x = 0;
    for (; x + 4 <= n; x += 4)
      for (int k = 0; k < 4; ++k) ++parts[k][row[x + k]];
    for (; x < n; ++x) ++parts[0][row[x]];
  }
  for (int v = 0; v < 256; ++v) histogram[v] = parts[0][v] + parts[1][v] + parts[2][v] + parts[3][v];
}

int RoundedMean(long long sum, long long count) {
  return static_cast<int>(std::floor(static_cast<double>(sum) / static_cast<double>(count) + 0.5));
}

// Labels are only ever set to 1 here, never to 0, so the array must arrive zeroed.
void Binarise(const GreyRegion& r, int16_t* labels, bool reversed, bool field) {
  int histogram[256];
  Histogram(r, histogram);
  const int t = HistogramOtsuThreshold(histogram, 0, 255);
  const int width = r.right - r.left + 1;
  int threshold = t;
  // The edge ratio lowers the threshold of fields and of wide text only:
  // narrower text needs no count of its edges.
  if (field) {
    // With fewer than 32 dark pixels EdgeRatio answers 2.0, above both limits, so the threshold
    // stays. A small t can fall below 0 here; then no pixel passes the direct test and
    // HistogramSpread clamps the value.
    if (EdgeRatio(r, t) <= 0.42) threshold = t - 15;
  } else if (width >= 1001 && EdgeRatio(r, t) <= 0.3) {
    threshold = t - 10;
  }
  const int spread = HistogramSpread(histogram, threshold);
  auto label = [&](int x, int y) -> int16_t& {
    // Reversed, the bottom row of the box lands in row 0: for storage rows 10 to 19, y = 19 gives
    // 0 and y = 10 gives 9.
    const int row = reversed ? r.bottom - y : y - r.top;
    return labels[static_cast<std::size_t>(row) * width + (x - r.left)];
  };
  for (int y = r.top; y <= r.bottom; ++y) {
    const uint8_t* row = Row(r, y);
    const int first_row = std::max(r.top, y - kWindowRadius), last_row = std::min(r.bottom, y + kWindowRadius);
    for (int x = r.left; x <= r.right; ++x) {
      const int v = row[x];
      if (v < threshold) {
        label(x, y) = 1;
        continue;
      }
      // The band includes both ends: threshold 128 and spread 11 send greys 128 to 139 to the
      // local test.
      if (v > threshold + spread) continue;
      const int first_column = std::max(r.left, x - kWindowRadius), last_column = std::min(r.right, x + kWindowRadius);
      long long sum = 0;
      for (int yy = first_row; yy <= last_row; ++yy) {
        const uint8_t* window = Row(r, yy);
        for (int xx = first_column; xx <= last_column; ++xx) sum += window[xx];
      }
      // The window is clipped at the box, so the divisor must be the clipped size: at a corner it
      // is 4 x 4 = 16 pixels, not 49.
      const long long count =
          static_cast<long long>(last_row - first_row + 1) * static_cast<long long>(last_column - first_column + 1);
      // With a local mean of 140, grey 134 becomes ink and 135 does not.
      if (v < RoundedMean(sum, count) - kLocalMargin) label(x, y) = 1;
    }
  }
}

}  // namespace

int HistogramOtsuThreshold(const int* histogram, int first, int last) {
  return RestrictedOtsuThreshold(histogram, first, last, kOtsuShare);
}

// One walk is enough because the upper class is the total minus the lower one. The answer stays 0
// for an empty histogram, or when the first filled bin already exceeds the limit.
int RestrictedOtsuThreshold(const int* histogram, int first, int last, double share) {
  long long total = 0, moment = 0;
  for (int i = first; i <= last; ++i) {
    total += histogram[i];
    moment += static_cast<long long>(i) * histogram[i];
  }
  const auto limit = static_cast<long long>(share * static_cast<double>(total));
  long long below = 0, below_moment = 0;
  long double best = 0;
  int threshold = 0;
  for (int i = first; i <= last; ++i) {
    below += histogram[i];
    below_moment += static_cast<long long>(i) * histogram[i];
    if (below > limit) break;
    // Both classes need pixels, or one of the means would divide by zero.
    if (below <= 0 || below >= total) continue;
    const long double mean_below = static_cast<long double>(below_moment) / below;
    const long double mean_above = static_cast<long double>(moment - below_moment) / (total - below);
    const long double value = (mean_below - mean_above) * (mean_below - mean_above) * below * (total - below);
    // The strict comparison keeps the darkest of equal bins: with 20 pixels at 50 and 80 at 200,
    // bins 50 to 199 tie and 50 is answered.
    if (value > best) {
      best = value;
      threshold = i;
    }
  }
  return threshold;
}

double EdgeRatio(const GreyRegion& r, int threshold) {
  long dark = 0, inner = 0;
  for (int y = r.top; y <= r.bottom; ++y) {
    const uint8_t* row = Row(r, y);
    for (int x = r.left; x <= r.right; ++x) dark += row[x] < threshold ? 1 : 0;
    // Pixels inside the box: not above the threshold, their four
    // neighbours below it.
    if (y == r.top || y == r.bottom) continue;
    const uint8_t* above = Row(r, y - 1);
    const uint8_t* below = Row(r, y + 1);
    for (int x = r.left + 1; x < r.right; ++x)
      inner += (row[x] <= threshold) & (row[x - 1] < threshold) & (row[x + 1] < threshold) & (above[x] < threshold) &
               (below[x] < threshold);
  }
  if (dark < kMinDarkPixels) return 2.0;
  // Many inner pixels, as in thick strokes, make the ratio small: 100 dark with 40 inner gives 60
  // / 101, about 0.59.
  return static_cast<double>(dark - inner) / static_cast<double>(dark + 1);
}

int HistogramSpread(const int* histogram, int threshold) {
  threshold = std::clamp(threshold, 0, 256);
  // The counts start at 1 so that an empty side has mean 0 instead of dividing by zero.
  long long low_sum = 0, low_count = 1, high_sum = 0, high_count = 1;
  for (int i = 0; i < threshold; ++i) {
    low_sum += static_cast<long long>(i) * histogram[i];
    low_count += histogram[i];
  }
  for (int i = threshold; i < 256; ++i) {
    high_sum += static_cast<long long>(i) * histogram[i];
    high_count += histogram[i];
  }
  // Means of 200 and 60 give 140 / 12 = 11, the fraction dropped.
  return (RoundedMean(high_sum, high_count) - RoundedMean(low_sum, low_count)) / 12;
}

void BinariseFieldRegion(const GreyRegion& region, int16_t* labels) { Binarise(region, labels, true, true); }

void BinariseTextRegion(const GreyRegion& region, int16_t* labels) { Binarise(region, labels, false, false); }

}  // namespace mirrit::travel
