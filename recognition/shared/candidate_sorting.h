// Ranking helpers shared by the classifiers: parallel arrays of distances (or
// scores) and classes, lower first.
#pragma once

namespace mirrit::shared {

// Keeps the entries whose bucket (distance >> shift, capped at 127) is at
// most the first bucket at which the running count over buckets 0, 1, ...
// reaches `keep`; moves them to the front of both arrays in their order and
// answers how many. With fewer than `keep` entries all are kept.
int SelectByBucket(int* distances, int* classes, int n, int keep, int shift);

// The two halves of SelectByBucket, for callers that count the buckets
// while making the distances: the bucket a distance counts in, the bucket at
// which the running count reaches `keep` (127 when it never does), and the
// compaction of the entries up to that bucket.
inline constexpr int kDistanceBucketCount = 128;
inline int DistanceBucket(int distance, int shift) {
  const int b = distance >> shift;
  return b < kDistanceBucketCount - 1 ? b : kDistanceBucketCount - 1;
}
int ThresholdBucket(const int counts[kDistanceBucketCount], int keep);
int KeepUpToBucket(int* distances, int* classes, int n, int threshold, int shift);

// Quicksort of positions low..high (inclusive) by ascending distance,
// classes moved along; the pivot is the distance at `low`, so equal
// distances keep no fixed order beyond what the partition gives. Reads no
// position outside low..high.
void SortByDistance(int* distances, int* classes, int low, int high);

// For i = 0, 1, ...: every later entry with a strictly smaller score is
// exchanged with entry i at once. Sorts n entries ascending by score.
void SortCandidatesByScore(int* classes, int* scores, int n);

}  // namespace mirrit::shared
