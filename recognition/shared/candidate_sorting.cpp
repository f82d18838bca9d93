#include "recognition/shared/candidate_sorting.h"

#include <utility>

namespace mirrit::shared {
namespace {

constexpr int kBucketCount = kDistanceBucketCount;

int Bucket(int distance, int shift) { return DistanceBucket(distance, shift); }

void Exchange(int* distances, int* classes, int a, int b) {
  std::swap(distances[a], distances[b]);
  std::swap(classes[a], classes[b]);
}

int Partition(int* distances, int* classes, int low, int high) {
  const int pivot = distances[low];
  int i = low + 1, j = high;
  for (;;) {
    while (i <= high && distances[i] <= pivot) ++i;
    while (distances[j] > pivot) --j;  // stops at low at the latest
    if (i >= j) break;
    Exchange(distances, classes, i, j);
  }
  Exchange(distances, classes, low, j);
  return j;
}

// The quicksort of SortByDistance; ranges starting at `prefix` or later
// are recorded in `rest` (sorted at once when it is full) instead of sorted.
// Ranges never overlap and each one's order depends on its own entries
// only, so sorting them later gives the order of sorting them now.
void SortFrom(int* distances, int* classes, int low, int high, int prefix, SortRest* rest) {
  while (low < high) {
    if (low >= prefix && rest != nullptr && rest->count < SortRest::kRoom) {
      rest->low[rest->count] = low;
      rest->high[rest->count] = high;
      ++rest->count;
      return;
    }
    const int p = Partition(distances, classes, low, high);
    if (p == high) {
      // The pivot was the range's largest distance. While the first entry
      // holds that distance too, the partition would only exchange it with
      // the last and go on one shorter, scanning the whole range again
      // each time: quadratic in the excluded classes that share one large
      // distance. Those exchanges are made here directly, in the same order.
      const int top = distances[p];
      high = p - 1;
      while (low < high && distances[low] == top) {
        Exchange(distances, classes, low, high);
        --high;
      }
      continue;
    }
    SortFrom(distances, classes, low, p - 1, prefix, rest);
    low = p + 1;
  }
}

}  // namespace

int ThresholdBucket(const int counts[kDistanceBucketCount], int keep) {
  int running = 0;
  for (int b = 0; b < kBucketCount; ++b) {
    running += counts[b];
    if (running >= keep) return b;
  }
  return kBucketCount - 1;
}

int KeepUpToBucket(int* distances, int* classes, int n, int threshold, int shift) {
  // Every entry is written to the next free place (never after its own)
  // and that place is taken when the entry is kept.
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const int d = distances[i];
    const int c = classes[i];
    distances[kept] = d;
    classes[kept] = c;
    kept += Bucket(d, shift) <= threshold ? 1 : 0;
  }
  return kept;
}

int SelectByBucket(int* distances, int* classes, int n, int keep, int shift) {
  // Four histograms in turn, so that runs of one bucket do not wait on each
  // other's counts.
  int parts[4][kBucketCount] = {};
  int i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) ++parts[k][Bucket(distances[i + k], shift)];
  for (; i < n; ++i) ++parts[0][Bucket(distances[i], shift)];
  int counts[kBucketCount];
  for (int b = 0; b < kBucketCount; ++b) counts[b] = parts[0][b] + parts[1][b] + parts[2][b] + parts[3][b];
  return KeepUpToBucket(distances, classes, n, ThresholdBucket(counts, keep), shift);
}

void SortByDistance(int* distances, int* classes, int low, int high) {
  SortFrom(distances, classes, low, high, high + 1, nullptr);
}

void SortPrefixByDistance(int* distances, int* classes, int low, int high, int prefix, SortRest* rest) {
  rest->count = 0;
  SortFrom(distances, classes, low, high, prefix, rest);
}

void SortRestByDistance(int* distances, int* classes, SortRest* rest) {
  for (int k = 0; k < rest->count; ++k)
    SortFrom(distances, classes, rest->low[k], rest->high[k], rest->high[k] + 1, nullptr);
  rest->count = 0;
}

void SortCandidatesByScore(int* classes, int* scores, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (scores[j] < scores[i]) {
        std::swap(scores[i], scores[j]);
        std::swap(classes[i], classes[j]);
      }
}

}  // namespace mirrit::shared
