#include "recognition/travel/ocr/hanzi_classifier.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "recognition/shared/candidate_sorting.h"
#include "recognition/shared/vector_distance.h"
#include "recognition/travel/decision/production_classifier_ops.h"
#include "recognition/travel/model/hanzi_result_memo.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/hanzi_class_marks.h"

namespace mirrit::travel {
using shared::SortByDistance;
using shared::VectorDistance;

namespace {

constexpr int kNearestClusters = 5;
constexpr int kBucketShift = 8;
constexpr int kLastBucket = 127;
constexpr int kBucketKeep = 128;
constexpr int kListSize = 100;
constexpr int kRefinedEntries = 80;
constexpr int kSpecialPlace = 79;
constexpr int kFixedFreePlaces = 60;
constexpr int kSorted = 81;  // entries 0-80
constexpr int kLevelTwoFirst = 3755;
constexpr int kLevelTwoLast = 6721;
constexpr int32_t kSentinel = 100000000;
constexpr int32_t kSpecialLimit = 5999;
constexpr int32_t kSpecialPenalty = 10000;

constexpr int kSpecialClasses[kSpecialHanziCount] = {2230, 1544, 3632};  // 清 郎 州
// 算 演 其, always examined, at places 78, 77 and 76 when the clusters miss them.
constexpr int kFixedClasses[3] = {2604, 3162, 2135};
constexpr int kFixedPlaces[3] = {78, 77, 76};

// The sub-prototype index travels with the class through the sorts.
constexpr int kIndexShift = 16;
int Pack(int cls, int index) { return cls + (index << kIndexShift); }
int ClassOf(int packed) { return packed & 0xFFFF; }
int IndexOf(int packed) { return packed >> kIndexShift; }

int32_t Distance(const uint8_t* a, const uint8_t* b) {
  return static_cast<int32_t>(mirrit::shared::VectorDistance(a, b, kGlyphVectorSize));
}

// The members measured for one glyph: their distances and classes, with
// room for the list's end mark after them. The buffers are kept by the
// thread and grow to the most members met: a glyph measures some two
// thousand, and taking and clearing them anew for each cost as much as
// measuring a tenth of them.
struct Candidates {
  int* dist = nullptr;
  int* cls = nullptr;
  int count = 0;
};
struct CandidateBuffers {
  std::vector<int> dist, cls, picked;
};

// Members of the five clusters nearest the vector, each class once; false
// without memory for them.
bool ClusterCandidates(const uint8_t* vector, Candidates& out) {
  const OcrTables& t = Tables();
  int dist[kClusterCentreCount + 1];
  int cluster[kClusterCentreCount + 1];
  mirrit::shared::VectorDistances(vector, t.cluster_centres[0], kClusterCentreCount, kGlyphVectorSize, dist);
  for (int k = 0; k < kClusterCentreCount; ++k) cluster[k] = k;
  dist[kClusterCentreCount] = kSentinel;
  // Only the nearest clusters are read: the others need no order.
  mirrit::shared::PrefixSort order;
  order.SortPrefix(dist, cluster, kClusterCentreCount, kNearestClusters);

  const auto& start = t.trained.cluster_start;
  std::size_t members = 0;
  for (int n = 0; n < kNearestClusters; ++n) {
    const int c = cluster[n];
    members += static_cast<std::size_t>(std::max(
        std::min<int>(start[c + 1], kClusterPrototypeCount) - std::min<int>(start[c], kClusterPrototypeCount), 0));
  }
  // Room for every member and the list's end mark.
  thread_local CandidateBuffers buffers;
  try {
    if (buffers.dist.size() < members + 1) {
      buffers.dist.resize(members + 1);
      buffers.cls.resize(members + 1);
      buffers.picked.resize(members + 1);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  out.dist = buffers.dist.data();
  out.cls = buffers.cls.data();
  int* picked = buffers.picked.data();
  int count = 0;
  // The first member of a class takes it whatever its distance, so only
  // members of classes not yet taken are measured.
  thread_local HanziClassMarks marks;
  marks.NextGlyph();
  for (int n = 0; n < kNearestClusters; ++n) {
    const int c = cluster[n];
    const int from = std::min<int>(start[c], kClusterPrototypeCount);
    const int to = std::min<int>(start[c + 1], kClusterPrototypeCount);
    // Without branches: whether a member's class is new is not to be
    // guessed. Each member is written to the next place, which it keeps
    // only when its class is new (and a class at all).
    for (int m = from; m < to; ++m) {
      const int cls = t.trained.cluster_members[m];
      const bool valid = static_cast<unsigned>(cls) < static_cast<unsigned>(kHanziClassLimit);
      // 1 when the class is a class and not taken yet, in integer steps.
      const int fresh = marks.Take(valid ? cls : HanziClassMarks::kNoClass) & static_cast<int>(valid);
      picked[count] = m;
      out.cls[count] = cls;
      count += fresh;
    }
  }
  out.count = count;
  mirrit::shared::PickedGlyphDistances(vector, t.cluster_prototypes[0], picked, static_cast<std::size_t>(count),
                                       out.dist);
  return true;
}

// Keeps the candidates up to the bucket where the running count reaches
// 128 (all buckets when it never does, the last candidate then dropped),
// sorted, as a list of 100 padded with the filler.
void BucketList(Candidates& c, int* dist, int* cls) {
  static_assert(kLastBucket + 1 == mirrit::shared::kDistanceBucketCount);
  const int n = c.count;
  // Four counts in turn, so that runs of one bucket do not wait on each
  // other's additions.
  int parts[4][kLastBucket + 1] = {};
  int k = 0;
  for (; k + 4 <= n; k += 4)
    for (int part = 0; part < 4; ++part) ++parts[part][mirrit::shared::DistanceBucket(c.dist[k + part], kBucketShift)];
  for (; k < n; ++k) ++parts[0][mirrit::shared::DistanceBucket(c.dist[k], kBucketShift)];
  int count[kLastBucket + 1];
  for (int b = 0; b <= kLastBucket; ++b) count[b] = parts[0][b] + parts[1][b] + parts[2][b] + parts[3][b];
  int limit = n;
  int running = count[0];
  for (int b = 1; b <= kLastBucket; ++b) {
    running += count[b];
    if (running >= kBucketKeep) {
      limit = b;
      break;
    }
  }
  // The entries up to the limit's bucket, in their order (the place after
  // them is overwritten below).
  int kept = mirrit::shared::KeepUpToBucket(c.dist, c.cls, n, limit, kBucketShift);
  if (kept == n && kept > 0) --kept;
  c.count = kept;
  c.dist[kept] = kSentinel;  // the room after the members holds the end mark
  // Entries from kSorted on are never read: they need no order.
  mirrit::shared::SortRest rest;
  if (kept > 1) mirrit::shared::SortPrefixByDistance(c.dist, c.cls, 0, kept - 1, kSorted, &rest);
  for (int k = 0; k < kListSize; ++k) {
    dist[k] = k < kept ? c.dist[k] : kHanziListFiller;
    cls[k] = k < kept ? c.cls[k] : 0;
  }
}

void AddFixedClasses(int* cls) {
  for (int f = 0; f < 3; ++f)
    if (std::find(cls, cls + kFixedFreePlaces, kFixedClasses[f]) == cls + kFixedFreePlaces)
      cls[kFixedPlaces[f]] = kFixedClasses[f];
}

// Each of entries 0-79 measured against its class's own sub-prototypes,
// all of them in one pass over the picked rows.
void Refine(const uint8_t* vector, int* dist, int* cls) {
  const OcrTables& t = Tables();
  int picked[kRefinedEntries * kHanziSubPerClass];
  int sub[kRefinedEntries * kHanziSubPerClass];
  int count = 0;
  for (int k = 0; k < kRefinedEntries; ++k) {
    const int c = cls[k];
    if (c < 0 || c >= kHanziClassLimit) continue;
    for (int s = 0; s < kHanziSubPerClass; ++s) picked[count++] = c * kHanziSubPerClass + s;
  }
  mirrit::shared::PickedGlyphDistances(vector, t.hanzi_sub_prototypes[0], picked, static_cast<std::size_t>(count),
                                       sub);
  const int* measured = sub;
  for (int k = 0; k < kRefinedEntries; ++k) {
    const int c = cls[k];
    if (c < 0 || c >= kHanziClassLimit) {
      dist[k] = kHanziFarFiller;
      continue;
    }
    int best = INT32_MAX;
    int index = 0;
    for (int s = 0; s < kHanziSubPerClass; ++s) {
      const int32_t d = measured[s];
      if (d < best) {
        best = d;
        index = s;
      }
    }
    measured += kHanziSubPerClass;
    dist[k] = best;
    cls[k] = Pack(c, index);
  }
}

// Entry 79: the nearest special second shape. The limit and penalty are in
// the decision code's units.
void PlaceSpecialShape(const uint8_t* vector, int* dist, int* cls) {
  const auto& special = Tables().trained.special_hanzi;
  int best = 0;
  int32_t best_dist = INT32_MAX;
  for (int k = 0; k < kSpecialHanziCount; ++k) {
    const int32_t d = Distance(vector, special[k]);
    if (d < best_dist) {
      best_dist = d;
      best = k;
    }
  }
  const uint32_t scale = ModelScale();
  if (static_cast<int64_t>(best_dist) * scale > static_cast<int64_t>(kSpecialLimit) * kModelScaleUnit)
    best_dist += static_cast<int32_t>((static_cast<int64_t>(kSpecialPenalty) * kModelScaleUnit + scale / 2) / scale);
  dist[kSpecialPlace] = best_dist;
  cls[kSpecialPlace] = kSpecialClasses[best];
}

int ClassifyAnew(const uint8_t* vector, int32_t* classes, int32_t* distances) {
  Candidates c;
  int dist[kListSize + 1];
  int cls[kListSize + 1];
  if (ClusterCandidates(vector, c)) {
    BucketList(c, dist, cls);
  } else {
    std::fill_n(dist, kListSize, kHanziListFiller);
    std::fill_n(cls, kListSize, 0);
  }
  AddFixedClasses(cls);
  Refine(vector, dist, cls);
  PlaceSpecialShape(vector, dist, cls);
  dist[kSorted] = kSentinel;
  // The walk below mostly finds its ten classes among the first entries;
  // the rest is sorted only when it goes further.
  constexpr int kFirstSorted = 16;
  mirrit::shared::PrefixSort order;
  order.SortPrefix(dist, cls, kSorted, kFirstSorted);

  int index[kCandidateCount] = {};
  int kept = 0;
  for (int k = 0; k < kSorted && kept < kCandidateCount; ++k) {
    if (k == kFirstSorted) order.SortRest(dist, cls);
    const int own = ClassOf(cls[k]);
    bool seen = false;
    for (int j = 0; j < kept; ++j) seen = seen || classes[j] == own;
    if (seen) continue;
    classes[kept] = own;
    distances[kept] = dist[k] / 16;
    index[kept] = IndexOf(cls[k]);
    ++kept;
  }
  for (; kept < kCandidateCount; ++kept) {
    classes[kept] = -1;
    distances[kept] = kHanziListFiller / 16;
  }

  int packed[kCandidateCount + 1];
  int sorted[kCandidateCount + 1];
  for (int k = 0; k < kCandidateCount; ++k) {
    if (classes[k] >= kLevelTwoFirst && classes[k] <= kLevelTwoLast) distances[k] += distances[k] / 10;
    sorted[k] = distances[k];
    packed[k] = classes[k] < 0 ? -1 : Pack(classes[k], index[k]);
  }
  sorted[kCandidateCount] = kSentinel;
  packed[kCandidateCount] = -1;
  mirrit::shared::SortByDistance(sorted, packed, 0, kCandidateCount - 1);
  for (int k = 0; k < kCandidateCount; ++k) {
    distances[k] = sorted[k];
    classes[k] = packed[k] < 0 ? -1 : ClassOf(packed[k]);
    index[k] = packed[k] < 0 ? 0 : IndexOf(packed[k]);
  }
  return index[0];
}

}  // namespace

int ClassifyHanziGlyph(const uint8_t* vector, int32_t* classes, int32_t* distances) {
  static_assert(kHanziMemoVectorSize == kGlyphVectorSize && kHanziMemoCandidates == kCandidateCount);
  HanziResultMemo& memo = TravelEngine().hanzi_memo;
  if (const HanziAnswer* known = FindHanziAnswer(memo, vector)) {
    std::copy(known->classes, known->classes + kCandidateCount, classes);
    std::copy(known->distances, known->distances + kCandidateCount, distances);
    return known->index;
  }
  HanziAnswer answer;
  answer.index = ClassifyAnew(vector, answer.classes, answer.distances);
  KeepHanziAnswer(memo, vector, answer);
  std::copy(answer.classes, answer.classes + kCandidateCount, classes);
  std::copy(answer.distances, answer.distances + kCandidateCount, distances);
  return answer.index;
}

}  // namespace mirrit::travel
