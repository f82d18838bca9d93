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
  while (low < high) {
    const int p = Partition(distances, classes, low, high);
    SortByDistance(distances, classes, low, p - 1);
    low = p + 1;
  }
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
