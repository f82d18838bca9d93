#include "recognition/shared/candidate_sorting.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MIRRIT_AVX2_KEEP 1
#endif

namespace mirrit::shared {
namespace {

constexpr int kBucketCount = kDistanceBucketCount;

int Bucket(int distance, int shift) { return DistanceBucket(distance, shift); }

void Exchange(int* distances, int* classes, int a, int b) {
  std::swap(distances[a], distances[b]);
  std::swap(classes[a], classes[b]);
}

int ScanningPartition(int* distances, int* classes, int low, int high) {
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

// The ranges ListedPartition takes: shorter ones cost little either way,
// longer ones would need more room than the stack lists hold.
constexpr int kShortestListed = 24;
constexpr int kLongestListed = 512;

// The same exchanges as ScanningPartition without its scans' hard-to-guess
// stops. The scan from the left stops at the entries above the pivot in
// their order, the scan from the right at those not above it from the
// right (the pivot's own place last); the k-th of each are exchanged while
// the first lies left of the second, and the pivot then goes after the
// entries not above it. Both lists are made without branches.
int ListedPartition(int* distances, int* classes, int low, int high) {
  const int pivot = distances[low];
  int above[kLongestListed + 1];
  int not_above[kLongestListed + 1];
  int n_above = 0;
  for (int k = low + 1; k <= high; ++k) {
    above[n_above] = k;
    n_above += distances[k] > pivot ? 1 : 0;
  }
  above[n_above] = high + 1;  // the left scan's end
  int n_not_above = 0;
  for (int k = high; k >= low; --k) {
    not_above[n_not_above] = k;
    n_not_above += distances[k] <= pivot ? 1 : 0;
  }
  // not_above ends at low, left of every entry of above: the walk stops.
  for (int s = 0; above[s] < not_above[s]; ++s) Exchange(distances, classes, above[s], not_above[s]);
  const int j = low + n_not_above - 1;
  Exchange(distances, classes, low, j);
  return j;
}

int Partition(int* distances, int* classes, int low, int high) {
  const int n = high - low + 1;
  if (n >= kShortestListed && n <= kLongestListed) return ListedPartition(distances, classes, low, high);
  return ScanningPartition(distances, classes, low, high);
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

#if defined(MIRRIT_AVX2_KEEP)
namespace {

// Eight entries at a time, for the blocks of eight: a block none of whose
// entries is kept is passed over and only kept entries are written; the
// one place the plain loop also fills with an entry not kept is filled by
// the caller. Answers how far it went; *kept is the count kept so far.
__attribute__((target("avx2"))) int KeepBlocksWide(int* distances, int* classes, int n, int threshold, int shift,
                                                   int* kept) {
  const __m256i limit = _mm256_set1_epi32(threshold), last = _mm256_set1_epi32(kBucketCount - 1);
  const __m128i bucket_shift = _mm_cvtsi32_si128(shift);
  int k = *kept, i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(distances + i));
    const __m256i bucket = _mm256_min_epi32(_mm256_sra_epi32(d, bucket_shift), last);
    const int dropped = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(bucket, limit)));
    if (dropped == 0xFF) continue;
    if (dropped == 0 && k == i) {
      k += 8;
      continue;
    }
    for (int j = 0; j < 8; ++j) {
      if (dropped & (1 << j)) continue;
      distances[k] = distances[i + j];
      classes[k] = classes[i + j];
      ++k;
    }
  }
  *kept = k;
  return i;
}

bool HasWideWay() { return __builtin_cpu_supports("avx2"); }

}  // namespace
#endif

int KeepUpToBucket(int* distances, int* classes, int n, int threshold, int shift) {
  if (n <= 0) return 0;
  // Every entry is written to the next free place (never after its own)
  // and that place is taken when the entry is kept: the place after the
  // last kept entry ends up holding the last entry when that is not kept.
  const int last_distance = distances[n - 1], last_class = classes[n - 1];
  int kept = 0, i = 0;
#if defined(MIRRIT_AVX2_KEEP)
  if (HasWideWay()) i = KeepBlocksWide(distances, classes, n, threshold, shift, &kept);
#endif
  for (; i < n; ++i) {
    const int d = distances[i];
    const int c = classes[i];
    distances[kept] = d;
    classes[kept] = c;
    kept += Bucket(d, shift) <= threshold ? 1 : 0;
  }
  if (Bucket(last_distance, shift) > threshold) {
    distances[kept] = last_distance;
    classes[kept] = last_class;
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

namespace {

// An entry as one word ordered as its distance is: the distance (its sign
// bit flipped) above, its place below, so that the place travels with it
// in one move.
std::uint64_t PlacedKey(int distance, int place) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(distance) ^ 0x80000000u) << 32 |
         static_cast<std::uint32_t>(place);
}
int DistanceOfKey(std::uint64_t key) {
  return static_cast<int>(static_cast<std::uint32_t>(key >> 32) ^ 0x80000000u);
}
int PlaceOfKey(std::uint64_t key) { return static_cast<int>(static_cast<std::uint32_t>(key)); }

// Entry `i` into the ascending list of the `room` smallest so far, when it
// is smaller than the last of a full list.
inline void KeepIfSmaller(std::uint64_t* kept, int& count, int room, int distance, int i) {
  if (count == room && distance >= DistanceOfKey(kept[room - 1])) return;
  const std::uint64_t key = PlacedKey(distance, i);
  int at = count == room ? room - 1 : count++;
  for (; at > 0 && kept[at - 1] > key; --at) kept[at] = kept[at - 1];
  kept[at] = key;
}

}  // namespace

bool DistinctSmallest(const int* distances, const int* classes, int n, int count, int* out_distances, int* out_classes) {
  if (count < 0 || count > PrefixSort::kMostPrefix || n <= count) return false;
  // The count + 1 smallest so far, ascending; an entry equal to the last
  // kept one may be passed over, the values kept stay the same.
  const int room = count + 1;
  std::uint64_t kept[PrefixSort::kMostPrefix + 1];
  int filled = 0;
  int i = 0;
  for (; i < n && filled < room; ++i) KeepIfSmaller(kept, filled, room, distances[i], i);
#if defined(__SSE2__)
  // Eight entries at a time past those not smaller than the last kept:
  // most entries are far, and the list fills with near ones early.
  for (; i + 8 <= n; i += 8) {
    const __m128i last = _mm_set1_epi32(DistanceOfKey(kept[room - 1]));
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(distances + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(distances + i + 4));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi32(low, last), _mm_cmplt_epi32(high, last))) == 0) continue;
    for (int k = i; k < i + 8; ++k) KeepIfSmaller(kept, filled, room, distances[k], k);
  }
#endif
  for (; i < n; ++i) KeepIfSmaller(kept, filled, room, distances[i], i);
  for (int k = 1; k < room; ++k)
    if (DistanceOfKey(kept[k - 1]) == DistanceOfKey(kept[k])) return false;
  for (int k = 0; k < count; ++k) {
    out_distances[k] = DistanceOfKey(kept[k]);
    out_classes[k] = classes[PlaceOfKey(kept[k])];
  }
  return true;
}

void PrefixSort::SortPrefix(int* distances, int* classes, int n, int prefix) {
  n_ = n;
  prefix_ = prefix;
  int head_d[kMostPrefix], head_c[kMostPrefix];
  picked_ = n <= kMostEntries && DistinctSmallest(distances, classes, n, prefix, head_d, head_c);
  if (!picked_) {
    if (n > 1) SortPrefixByDistance(distances, classes, 0, n - 1, prefix, &rest_);
    else rest_.count = 0;
    return;
  }
  std::copy_n(distances, prefix, head_distances_);
  std::copy_n(classes, prefix, head_classes_);
  std::copy_n(head_d, prefix, distances);
  std::copy_n(head_c, prefix, classes);
}

void PrefixSort::SortRest(int* distances, int* classes) {
  if (!picked_) {
    SortRestByDistance(distances, classes, &rest_);
    return;
  }
  picked_ = false;
  // The entries as they came, sorted whole: a sort of the prefix and then
  // of the rest leaves the rest as this does.
  int all_d[kMostEntries], all_c[kMostEntries];
  std::copy_n(head_distances_, prefix_, all_d);
  std::copy_n(head_classes_, prefix_, all_c);
  std::copy(distances + prefix_, distances + n_, all_d + prefix_);
  std::copy(classes + prefix_, classes + n_, all_c + prefix_);
  SortByDistance(all_d, all_c, 0, n_ - 1);
  std::copy(all_d + prefix_, all_d + n_, distances + prefix_);
  std::copy(all_c + prefix_, all_c + n_, classes + prefix_);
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
