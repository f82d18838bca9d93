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

// SortByDistance in two steps, for callers that mostly need only the
// first entries: SortPrefixByDistance leaves low..prefix-1 as the full sort
// would and records the ranges it has not sorted in `rest`;
// SortRestByDistance then sorts those, and the whole range stands as the
// full sort leaves it. In between, the first entries may be read and
// changed, and classes anywhere (they only travel with their distances);
// the distances of the recorded ranges must stay as they are. More ranges
// than kRoom are sorted at once instead of recorded.
struct SortRest {
  static constexpr int kRoom = 32;
  int low[kRoom] = {};
  int high[kRoom] = {};
  int count = 0;
};
void SortPrefixByDistance(int* distances, int* classes, int low, int high, int prefix, SortRest* rest);
void SortRestByDistance(int* distances, int* classes, SortRest* rest);

// The prefix first and the rest when asked, leaving the arrays as
// SortPrefixByDistance and SortRestByDistance over 0..n-1 do. When the
// prefix + 1 smallest distances differ from each other (the last of them
// may equal later ones), every sort puts the same entries at the prefix in
// the same order: they are then picked out by one pass over the entries,
// the rest left where it was and what the prefix displaced kept here, and
// the rest is sorted, when asked, from the entries as they came (the full
// sort's order past the prefix). Otherwise the two steps above are taken.
// Between the calls the rules of SortRestByDistance hold; a caller that
// changes classes past the prefix changes them again after SortRest (the
// entries the prefix displaced come back as they were).
class PrefixSort {
 public:
  static constexpr int kMostPrefix = 32;
  static constexpr int kMostEntries = 512;
  void SortPrefix(int* distances, int* classes, int n, int prefix);
  void SortRest(int* distances, int* classes);

 private:
  bool picked_ = false;
  int n_ = 0, prefix_ = 0;
  int head_distances_[kMostPrefix] = {};
  int head_classes_[kMostPrefix] = {};
  ::mirrit::shared::SortRest rest_;
};

// The `count` smallest entries of 0..n-1 in ascending order into the
// outputs when the count + 1 smallest distances all differ (n > count,
// count at most PrefixSort::kMostPrefix); false otherwise.
bool DistinctSmallest(const int* distances, const int* classes, int n, int count, int* out_distances, int* out_classes);

// For i = 0, 1, ...: every later entry with a strictly smaller score is
// exchanged with entry i at once. Sorts n entries ascending by score.
void SortCandidatesByScore(int* classes, int* scores, int n);

}  // namespace mirrit::shared
