/*
 * Ranks hanzi classes for a glyph vector in two stages. The first depends on the vector and model
 * alone: it narrows all classes by partial distances, adds the forced classes and measures each
 * one left against its sub-prototypes and serif prototypes. The second applies the line context to
 * a copy of those distances, adds a candidate from the extra set for wide boxes, sorts, and turns
 * the ten nearest into output classes and scores. Keeping the stages apart lets one shortlist
 * serve several contexts.
 */
#include "recognition/idcard/classifier/hanzi_classifier.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "recognition/shared/candidate_sorting.h"
#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/idcard/classifier/classifier_class_lists.h"
#include "recognition/idcard/classifier/idcard_model.h"
#include "recognition/idcard/classifier/prototype_distances.h"
#include "recognition/idcard/classifier/small_set_classifier.h"

namespace mirrit::idcard {
using shared::GlyphVector;
using shared::kDistanceBucketCount;
using shared::KeepUpToBucket;
using shared::kFirstLevel2Class;
using shared::kHanziClassCount;
using shared::kVectorSize;
using shared::SelectByBucket;
using shared::ThresholdBucket;

namespace {

constexpr int kBucketShift = 9;
constexpr int kExtraWidth = 24;  // wider boxes get the extra candidate

// Classes the rules below name, mapped once.
struct NamedClasses {
  int li, jing, qiang, yuan, zang, ming, qi, wu, hao, jia, de;
  std::array<std::pair<int, int>, 5> favoured_pairs;
  NamedClasses()
      : li(ClassOfChar("丽")),
        jing(ClassOfChar("静")),
        qiang(ClassOfChar("强")),
        yuan(ClassOfChar("源")),
        zang(ClassOfChar("臧")),
        ming(ClassOfChar("明")),
        qi(ClassOfChar("戚")),
        wu(ClassOfChar("吴")),
        hao(ClassOfChar("昊")),
        jia(ClassOfChar("家")),
        de(ClassOfChar("德")),
        favoured_pairs{{{ClassOfChar("大"), ClassOfChar("道")},
                        {ClassOfChar("方"), ClassOfChar("圆")},
                        {ClassOfChar("坞"), ClassOfChar("组")},
                        {ClassOfChar("瓶"), ClassOfChar("窑")},
                        {ClassOfChar("市"), ClassOfChar("巷")}}} {}
};

// Built on the first call and shared afterwards, so the characters are mapped to classes once.
const NamedClasses& Named() {
  static const NamedClasses named;
  return named;
}

// Distance adjustments of the final pass, applied in this order.
using Adjustment = int (*)(int cls, int d, const ClassifierContext& ctx);

int FavourListed(int cls, int d, const ClassifierContext&) { return IsFavouredClass(cls) ? d - d / 10 : d; }

int FavourInContext(int cls, int d, const ClassifierContext& ctx) {
  const NamedClasses& n = Named();
  if (ctx.appended_count >= 1) {
    for (const auto& [before, after] : n.favoured_pairs)
      if (ctx.last_class == before && cls == after) return d - d / 10;
  }
  if (ctx.line_index != 0) return cls == n.li ? d - d / 20 : d;
  if (cls == n.jing || cls == n.qiang || cls == n.yuan || cls == n.zang) return d - d / 9;
  if (cls == n.ming && ctx.appended_count >= 4) return d - d / 6;
  if (cls == n.li) return d - d / 20;
  return d;
}

int PenaliseLevel2(int cls, int d, const ClassifierContext&) {
  const bool level2 = cls > kFirstLevel2Class && cls < kHanziClassCount;
  return level2 && !IsNameClass(cls) ? d + d / 15 : d;
}

int PenaliseRare(int cls, int d, const ClassifierContext&) { return IsRareClass(cls) ? d + d / 5 : d; }

// Each step works on the rounded result of the one before, so the order can matter: 19 less a
// tenth is 18, and a fifth more makes 21, while the other order gives 22 and then 20.
constexpr Adjustment kAdjustments[] = {FavourListed, FavourInContext, PenaliseLevel2, PenaliseRare};

// A serif prototype's distance counts this much more (percent): a sans
// glyph stays with its own class's sans prototypes where another class's
// serif one lies about as near. Measured on independent cards forced into
// the serif faces and on the tuning styles: 25 and 40 read the same sans
// cards, 60 fewer bold serif ones.
constexpr int kSerifDistancePercent = 25;

// The nearest of the class's sub-prototypes and serif prototypes (each
// set lies one after another).
int SubPrototypeDistance(const GlyphVector& v, int cls) {
  static_assert(kVectorSize == 64);
  const int sans = NearestOfConsecutive(v.data(), HanziSubPrototype(cls, 0), kHanziSubPrototypeCount);
  const long long serif = NearestOfConsecutive(v.data(), HanziSerifPrototype(cls, 0), kSerifPrototypeCount);
  // A serif distance of 4000 counts as 5000, so a sans prototype at 4900 wins. The product is
  // formed in long long so that the multiplication cannot overflow an int.
  return static_cast<int>(std::min<long long>(sans, serif * (100 + kSerifDistancePercent) / 100));
}

// Adds the distance over bytes [from, to) for the first n entries.
void AddPartialDistance(const GlyphVector& v, int* distances, const int* classes, int n, std::size_t from,
                        std::size_t to) {
  // The prototypes lie one after another, so the first one's address and the stride reach every
  // class.
  AddPartialDistances(v.data(), HanziPrototype(0), kVectorSize, classes, n, from, to, distances);
}

// Applied only after sorting, so both members of a merged pair can be among the ten, and the same
// output class then appears twice.
int OutputClass(int cls) {
  constexpr int kSecondBian = 6245, kBian = 157, kKui = 3799, kYuan = 3399;
  if (cls == kSecondBian) return kBian;
  if (cls == kKui) return kYuan;
  return cls;
}

}  // namespace

int HanziClassDistance(const GlyphVector& vector, int cls) { return SubPrototypeDistance(vector, cls); }

void KeepNearest(int* distances, int* classes, int n, int keep) {
  if (n <= keep || keep <= 0) return;
  // The keep-th smallest distance, from a copy: the entries keep their order.
  std::vector<int> sorted(distances, distances + n);
  std::nth_element(sorted.begin(), sorted.begin() + (keep - 1), sorted.end());
  const int limit = sorted[static_cast<std::size_t>(keep - 1)];
  // How many entries equal to the limit still fit. For distances 5, 7, 7, 3 and keep 3 the limit
  // is 7 and two lie below it, so one 7 stays and the result is 5, 7, 3.
  int ties = keep - static_cast<int>(std::count_if(distances, distances + n, [&](int v) { return v < limit; }));
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (distances[i] > limit || (distances[i] == limit && ties-- <= 0)) continue;
    // k never passes i, so compacting in place overwrites no entry that is still to be read.
    distances[k] = distances[i];
    classes[k] = classes[i];
    ++k;
  }
}

int AddForcedClasses(int* classes) {
  int count = kHanziFinalCount;
  for (int forced : ForcedClassList())
    if (std::find(classes, classes + kHanziFinalCount, forced) == classes + kHanziFinalCount) classes[count++] = forced;
  return count;
}

void ShortlistCardHanzi(const GlyphVector& vector, HanziShortlist& shortlist) {
  // Room for every class in the coarse pass.
  static_assert(kHanziClassCount >= kHanziFinalCount + kHanziForcedRoom);
  std::array<int, kHanziClassCount> d;
  std::array<int, kHanziClassCount> c;
  int counts[kDistanceBucketCount];
  CoarseDistances(vector.data(), LoadedIdCardModel().hanzi_heads.data(), kPrototypeHeadSize, kHanziClassCount,
                  ClassPriorTable().data(),
                  kExcludedPrior, kBlockedDistance, kBucketShift, d.data(), c.data(), counts);
  int n = KeepUpToBucket(d.data(), c.data(), kHanziClassCount, ThresholdBucket(counts, 400), kBucketShift);
  // Adds to the sums of the 16-byte pass. All survivors have then been measured over the same
  // bytes, which keeps their partial distances comparable.
  AddPartialDistance(vector, d.data(), c.data(), n, 16, 48);
  n = SelectByBucket(d.data(), c.data(), n, 150, kBucketShift);
  AddPartialDistance(vector, d.data(), c.data(), n, 48, 64);
  n = SelectByBucket(d.data(), c.data(), n, kHanziFinalCount, kBucketShift);
  KeepNearest(d.data(), c.data(), n, kHanziFinalCount);
  // Only class numbers are appended, without distances: the loop below measures every entry anew
  // and the narrowing distances are dropped.
  n = AddForcedClasses(c.data());
  shortlist.count = n;
  for (int i = 0; i < n; ++i) {
    shortlist.classes[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)];
    shortlist.distances[static_cast<std::size_t>(i)] = SubPrototypeDistance(vector, c[static_cast<std::size_t>(i)]);
  }
}

void ClassifyCardHanzi(const GlyphVector& vector, int classes[10], int scores[10], int width,
                       const ClassifierContext& context) {
  HanziShortlist shortlist{};
  ShortlistCardHanzi(vector, shortlist);
  ClassifyShortlistedHanzi(shortlist, vector, classes, scores, width, context);
}

void ClassifyShortlistedHanzi(const HanziShortlist& shortlist, const GlyphVector& vector, int classes[10],
                              int scores[10], int width, const ClassifierContext& context) {
  // The shortlist, the extra candidate and a sentinel.
  std::array<int, kHanziShortlistRoom + 2> d{};
  std::array<int, kHanziShortlistRoom + 2> c{};
  const int n = shortlist.count;
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    int dist = shortlist.distances[k];
    // The adjusted value goes into a local array; the shortlist keeps its unadjusted distances and
    // can be used again with another context.
    for (Adjustment adjust : kAdjustments) dist = adjust(shortlist.classes[k], dist, context);
    d[k] = dist;
    c[k] = shortlist.classes[k];
  }

  const NamedClasses& named = Named();
  SmallSetResult extra{kBlockedDistance, 0};
  if (width > kExtraWidth)
    extra = ClassifySmallSet(LoadedIdCardModel().extra_hanzi.data(), 56, ExtraHanziClassMap(), vector,
                             SmallSetMode::kHanzi, context);
  // The distance before the surcharge is kept for the comparison after the sort. With the
  // surcharge 家 at 7600 becomes 9600, while at 7500 it stays.
  const int extra_distance = extra.distance;
  if ((extra.cls == named.jia && extra_distance > 7500) || (extra.cls == named.de && extra_distance > 5000))
    extra.distance += 2000;
  d[static_cast<std::size_t>(n)] = extra.distance;
  c[static_cast<std::size_t>(n)] = extra.cls;
  d[static_cast<std::size_t>(n) + 1] = kSentinelDistance;
  c[static_cast<std::size_t>(n) + 1] = 0;

  // Only the first ten are read: they stand as the full sort leaves them.
  shared::SortRest unsorted;
  shared::SortPrefixByDistance(d.data(), c.data(), 0, n, 10, &unsorted);

  if (d[0] == extra_distance && context.line_index == 0 && c[0] == named.qi && c[1] == named.zang)
    std::swap(c[0], c[1]);

  for (int i = 0; i < 10; ++i) {
    classes[i] = OutputClass(c[i]);
    // Rounds to the nearest multiple of 64: 6431 gives 100 and 6432 gives 101.
    scores[i] = (d[i] + 32) >> 6;
  }
  // Different distances can round to one score, so this separates 昊 from a 吴 directly before it.
  // The entry is not moved, so the scores may no longer ascend afterwards.
  for (int i = 1; i < 10; ++i)
    if (classes[i] == named.hao && classes[i - 1] == named.wu && scores[i] == scores[i - 1]) scores[i] += 20;
}

}  // namespace mirrit::idcard
