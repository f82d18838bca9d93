/*
 * Three variants rank a glyph vector against the Latin classes along one path: distances to the
 * class prototypes, exclusions, refinement with removal of repeated characters, then a comparison
 * with the second shapes. Exclusions have to come before the ranking, because they address entries
 * by class number and the ranking reorders them. Distances are divided by 16 during the ranking,
 * and the second shapes and hanzi shapes are brought to that scale before they are compared. The
 * variants differ in what they exclude and in their closing steps.
 */
#include "recognition/travel/ocr/latin_classifier.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "recognition/shared/candidate_sorting.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/vector_distance.h"
#include "recognition/travel/decision/production_classifier_ops.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/glyph_shape_fix.h"
#include "recognition/travel/ocr/latin_class_codes.h"
#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel {
using shared::ClassesOfText;
using shared::SortByDistance;
using shared::VectorDistance;

namespace {

constexpr int kRanked = kLatinClassCount + 1;  // the classes and a sentinel
constexpr int kRefined = 16;
constexpr int kSecondPercent = 172;
constexpr int kPercent = 4;
constexpr int32_t kPenalty = 1000000;
constexpr int32_t kTallPenalty = 100000;
constexpr int kJunkMargin = 2;

// Classes of the second shapes in ExtraLatinPrototypes, in their order.
constexpr int kExtraClasses[kExtraLatinCount] = {18, 44, 19, 54, 45, 22, 56, 56, 15, 45};

// Chinese shapes often mistaken for Latin symbols.
constexpr std::string_view kJunkCheckText = "工丁主口日广号产门人子三十下巨台山乙入";

// The two arrays are parallel. Entry c stands for class c at first; after RankDistinct entry k is
// the k-th candidate, and only the first ten entries are results.
struct Ranking {
  int32_t dist[kRanked];
  int32_t cls[kRanked];
};

int Distance(const uint8_t* a, const uint8_t* b) { return mirrit::shared::VectorDistance(a, b, kLatinVectorSize); }

// Class 172 is a second "%": it is excluded with class 4.
void Exclude(Ranking& r, int from, int to, int32_t value) {
  // An excluded class sorts behind every real distance: 64 bytes can differ by at most 64 x 255 x
  // 255 = 4,161,600, far below 100,000,000.
  for (int c = from; c <= to; ++c) r.dist[c] = value;
  // The range 0-14 contains 4 and so takes 172 along; 59-171 alone would leave 172 competing.
  if (from <= kPercent && kPercent <= to) r.dist[kSecondPercent] = value;
}

void ExcludePunctuation(Ranking& r) {
  Exclude(r, 0, 14, kLatinExcluded);
  Exclude(r, 25, 26, kLatinExcluded);
  Exclude(r, 28, 31, kLatinExcluded);
}

// Steps common to the variants before their exclusions.
Ranking PrototypeDistances(const uint8_t* vector) {
  Ranking r{};
  const OcrTables& t = Tables();
  static_assert(kLatinVectorSize == kGlyphVectorSize);
  mirrit::shared::VectorDistances(vector, t.latin_prototypes[0], kLatinClassCount, kGlyphVectorSize, r.dist);
  for (int c = 0; c < kLatinClassCount; ++c) r.cls[c] = c;
  r.dist[kLatinClassCount] = kLatinExcluded;
  r.cls[kLatinClassCount] = 0;
  return r;
}

// Sorting, sub-prototype refinement of the 16 nearest, and the ten nearest
// distinct characters moved to the front with their distances / 16.
void RankDistinct(const uint8_t* vector, Ranking& r) {
  // Mostly the refined entries hold the ten characters: the rest of the
  // ranking is sorted only when the walk below reaches it.
  mirrit::shared::PrefixSort order;
  // Only these 16 are refined. The others stay behind them even when a refined distance turns out
  // larger, since the second sort covers entries 0-15 only.
  order.SortPrefix(r.dist, r.cls, kLatinClassCount, kRefined);
  const OcrTables& t = Tables();
  for (int k = 0; k < kRefined; ++k) {
    const int c = r.cls[k];
    int sub[kLatinSubPerClass];
    mirrit::shared::VectorDistances(vector, t.latin_sub_prototypes[c * kLatinSubPerClass], kLatinSubPerClass,
                                    kGlyphVectorSize, sub);
    // This replaces whatever stood there, a penalty included, so a penalised class that still
    // reaches the first 16 competes with its plain distance. The strictest exclusions leave 38
    // classes, enough to keep excluded ones out of these entries.
    r.dist[k] = *std::min_element(sub, sub + kLatinSubPerClass);
  }
  mirrit::shared::SortByDistance(r.dist, r.cls, 0, kRefined - 1);
  const auto one_percent = [&r](int from) {
    for (int k = from; k < kRanked; ++k)
      if (r.cls[k] == kSecondPercent) r.cls[k] = kPercent;
  };
  // Class 172 may become 4 only now: the refinement above finds the sub-prototypes by class number
  // and would otherwise have used those of class 4.
  one_percent(0);

  int kept = 0;
  for (int k = 0; k < kRanked && kept < kCandidateCount; ++k) {
    if (k == kRefined) {
      order.SortRest(r.dist, r.cls);
      one_percent(kRefined);
    }
    // The list is compacted in place: kept never passes k, so no entry is overwritten before it is
    // read. Of several classes with one code the first in the ranking survives. A distance of
    // 4,800 becomes 300.
    r.dist[k] >>= 4;
    const int code = LatinClassCode(r.cls[k]);
    bool seen = false;
    for (int j = 0; j < kept; ++j) seen = seen || LatinClassCode(r.cls[j]) == code;
    if (seen) continue;
    r.dist[kept] = r.dist[k];
    r.cls[kept] = r.cls[k];
    ++kept;
  }
}

// The nearest second shape: its class and distance / 16.
std::pair<int, int32_t> NearestExtraShape(const uint8_t* vector) {
  // On equal distances the earlier shape wins. Classes 45 and 56 each have two shapes, so the
  // search keeps a shape number and turns it into a class on return.
  const auto& extra = Tables().trained.extra_latin;
  int best = 0;
  int32_t best_dist = INT32_MAX;
  for (int k = 0; k < kExtraLatinCount; ++k) {
    const int32_t d = Distance(vector, extra[k]);
    if (d < best_dist) {
      best_dist = d;
      best = k;
    }
  }
  return {kExtraClasses[best], best_dist >> 4};
}

// Looked up on the first call and then reused. The length matches the 19 characters of
// kJunkCheckText; characters added to the text are ignored unless the array grows too.
const std::array<int, 19>& JunkCheckClasses() {
  static const std::array<int, 19> classes = [] {
    std::array<int, 19> out{};
    const auto found = mirrit::shared::ClassesOfText(kJunkCheckText);
    for (std::size_t k = 0; found && k < out.size() && k < found->size(); ++k) out[k] = (*found)[k];
    return out;
  }();
  return classes;
}

// Smallest distance / 16 from the vector to the hanzi sub-prototypes of the
// junk-check classes.
int32_t NearestJunkShape(const uint8_t* vector) {
  const OcrTables& t = Tables();
  int32_t best = INT32_MAX;
  for (int c : JunkCheckClasses()) {
    // Consecutive starts bound the run of one class, the end exclusive and held to the table size.
    // If every run is empty the result stays INT32_MAX.
    const uint32_t from = t.trained.hanzi_sub_start[c];
    const uint32_t to = std::min<uint32_t>(t.trained.hanzi_sub_start[c + 1], kHanziSubPrototypeCount);
    for (uint32_t p = from; p < to; ++p)
      best = std::min(best, static_cast<int32_t>(Distance(vector, t.hanzi_sub_prototypes[p])) >> 4);
  }
  return best;
}

LatinRanking FirstTen(const Ranking& r) {
  LatinRanking out{};
  std::copy_n(r.cls, kCandidateCount, out.cls);
  std::copy_n(r.dist, kCandidateCount, out.dist);
  return out;
}

// Excluded entries can reach the list with 100,000,000 / 16 = 6,250,000, which a plain cast to 16
// bits would not preserve.
int16_t Saturated(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, 0, INT16_MAX)); }

void ExcludeForLineDecision(Ranking& r, int width, int height, int allow_all) {
  const bool small_letters = EngineFlags().MixedCaseFlag != 0;
  if (allow_all == 0) {
    ExcludePunctuation(r);
    if (small_letters) {
      Exclude(r, 59, 63, kLatinExcluded);
      Exclude(r, 90, 171, kLatinExcluded);
    } else {
      Exclude(r, 59, 171, kLatinExcluded);
    }
  }
  if (!small_letters) Exclude(r, 64, 89, kLatinExcluded);
  Exclude(r, 109, 141, kLatinExcluded);
  // From here on values are replaced, not added to: class 110, excluded by the line above, returns
  // at 1,000,000 and ranks ahead of the excluded classes.
  r.dist[110] = kPenalty;
  const int w = width;
  const int h = height;
  if (h >= w - 1 && h > 10 && w >= 10) {
    r.dist[12] = r.dist[13] = kPenalty;
    // A 12 x 16 cell (width x height) penalises all four classes, and so does 10 x 11 through the
    // second test, which asks for no width of 12. A 10 x 21 cell differs by 11 and penalises only
    // class 62.
    if ((h - w <= 5 && w >= 12) || std::abs(h - w) < 2) {
      for (int c : {40, 75, 91, 62}) r.dist[c] = kPenalty;
    } else if (h > 20) {
      r.dist[62] = kPenalty;
    }
  }
  // Written last, so it decides for these classes: at height 20 class 12 ends at 100,000 even
  // where 1,000,000 was set above.
  if (h > 16)
    for (int c : {12, 13, 62, 143, 149}) r.dist[c] = kTallPenalty;
}

}  // namespace

int ThresholdUnits(int32_t distance) { return ScaleModelDistance(distance, ModelScale()); }

void ClassifyLatinGlyph(const uint8_t* vector, int16_t* classes, int16_t* scores, int width, int height,
                        int allow_all) {
  Ranking r = PrototypeDistances(vector);
  ExcludeForLineDecision(r, width, height, allow_all);
  RankDistinct(vector, r);
  const auto [extra_class, extra_dist] = NearestExtraShape(vector);
  // Entry 10 is the first one after the ten candidates, so the second shape joins the sort without
  // displacing any of them beforehand. Its class may then appear twice, as repeated characters are
  // not removed again.
  r.cls[10] = extra_class;
  r.dist[10] = extra_dist;
  r.dist[12] = kTallPenalty;
  mirrit::shared::SortByDistance(r.dist, r.cls, 0, 11);

  int offset[3];
  for (int k = 0; k < 3; ++k) offset[k] = kLatinClassBase + r.cls[k];
  // The fix judges the three best in the 8831-based numbering but changes only the first class;
  // the scores keep their values.
  r.cls[0] = ShapeFixedClass(offset, width, height) - kLatinClassBase;
  for (int k = 0; k < kCandidateCount; ++k) {
    classes[k] = static_cast<int16_t>(kLatinClassBase + r.cls[k]);
    scores[k] = Saturated(r.dist[k]);
  }
}

LatinRanking RankLatinForCell(const uint8_t* vector, int flag) {
  Ranking r = PrototypeDistances(vector);
  // Any flag other than 0 and 1 excludes nothing.
  if (flag == 1) {
    Exclude(r, 64, 86, kLatinExcluded);
  } else if (flag == 0) {
    ExcludePunctuation(r);
    Exclude(r, 59, 171, kLatinExcluded);
  }
  RankDistinct(vector, r);
  const auto [extra_class, extra_dist] = NearestExtraShape(vector);
  // The former best is dropped here, not moved down; the other nine entries keep their places.
  if (extra_dist < r.dist[0]) {
    r.cls[0] = extra_class;
    r.dist[0] = extra_dist;
  }
  // Both sides are in model units. With the best class at 300, a hanzi shape at 297 makes the
  // glyph junk and one at 298 does not.
  if (ThresholdUnits(NearestJunkShape(vector)) < ThresholdUnits(r.dist[0]) - kJunkMargin) {
    r.cls[0] = 0;
    r.dist[0] = kLatinJunkScore;
  }
  return FirstTen(r);
}

LatinRanking RankLatinForMixed(const uint8_t* vector, int flag) {
  Ranking r = PrototypeDistances(vector);
  Exclude(r, 64, 86, kLatinExcluded);
  if (flag == 0) {
    ExcludePunctuation(r);
    Exclude(r, 59, 171, kLatinExcluded);
  }
  RankDistinct(vector, r);
  const auto [extra_class, extra_dist] = NearestExtraShape(vector);
  if (extra_dist < r.dist[0]) {
    if (r.cls[1] == extra_class && r.cls[0] != extra_class) {
      for (int k = kCandidateCount - 1; k >= 2; --k) {
        r.cls[k] = r.cls[k - 1];
        r.dist[k] = r.dist[k - 1];
      }
    }
    r.cls[0] = extra_class;
    r.dist[0] = extra_dist;
  }
  // A tenth comes off in whole numbers: 505 becomes 505 - 50 = 455. The entry is already first, so
  // lowering it cannot upset the order.
  if (r.cls[0] == 150) r.dist[0] -= r.dist[0] / 10;
  return FirstTen(r);
}

}  // namespace mirrit::travel
