/*
 * Turns a glyph's feature vector into ten classes with scores in decision units. The Latin path
 * ranks Latin classes alone; the mixed path puts the Hanzi and Latin lists together, adds
 * penalties for unlikely proportions, sorts, and lets a near enough symbol shape take the lead.
 * Both end with a shape fix that may rename the best class but leaves its score, except that the
 * mixed path answers a very flat cell at once.
 */
#include "recognition/travel/ocr/mixed_classifier.h"

#include <algorithm>
#include <cstdlib>

#include "recognition/shared/candidate_sorting.h"
#include "recognition/shared/vector_distance.h"
#include "recognition/travel/decision/production_classifier_ops.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/ocr/glyph_shape_fix.h"
#include "recognition/travel/ocr/hanzi_classifier.h"
#include "recognition/travel/ocr/latin_classifier.h"

namespace mirrit::travel {
using shared::SortByDistance;
using shared::VectorDistance;

namespace {

constexpr int L(int latin_class) { return kLatinClassBase + latin_class; }

constexpr int kMerged = 2 * kCandidateCount;
constexpr int32_t kSentinel = 100000000;
constexpr int16_t kFlatStrokeScore = 10;

constexpr int kDash = L(12);
constexpr int kLowDash = L(62);
constexpr int kDot = L(13);
constexpr int kCapitalI = L(40);
constexpr int kSmallL = L(75);
constexpr int kBar = L(91);
constexpr int kCapitalM = L(44);
constexpr int kOne = L(16);
constexpr int kOpenBracket = L(58);
constexpr int kDiaeresis = 8925;
constexpr int kLeftSingleQuote = 8974;
constexpr int kDoubleQuote = 8928;

// Classes of SymbolPrototypes, in the table's order.
constexpr int kSymbolClasses[kSymbolPrototypeCount] = {8875, 9177, 8995, 9176, 8903, 8918, 8905, 8898,
                                                       8882, 9173, 8910, 9171, 9170, 8928, 8927, 9169};

int16_t Saturated(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, 0, INT16_MAX)); }

bool OneOf(int c, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), c) != set.end(); }

// Penalties for candidates whose shape the cell's proportions rule out.
int32_t AspectPenalty(int c, int w, int h) {
  const int diff = std::abs(w - h);
  const bool narrow_square = (w == 14 || w == 15) && diff <= 1;
  // A 20 x 22 cell adds 200 to a dash, a 40 x 8 cell nothing.
  if (OneOf(c, {kHanziFlatStroke, kDash, kLowDash})) return w >= 18 && (diff <= 4 || w < h) ? 200 : 0;
  // An upright stroke 16 wide is penalised below 48 rows.
  if (OneOf(c, {kDot, kCapitalI, kSmallL, kBar})) return (w >= 16 && h < 3 * w) || narrow_square ? 300 : 0;
  if (c == kCapitalM) return w >= 16 || narrow_square ? 300 : 0;
  if (c == kDiaeresis || c == kLeftSingleQuote) return w >= 20 && h >= 20 ? 300 : 0;
  if (c == kOne) return h + 3 < w ? 50 : 0;
  if (c == kOpenBracket) return diff <= 4 && w > 20 && h > 20 ? 300 : 0;
  return 0;
}

// The nearest symbol shape: its class and score in decision units.
std::pair<int, int32_t> NearestSymbol(const uint8_t* vector) {
  const auto& symbols = Tables().trained.symbol_prototypes;
  int best = 0;
  int32_t best_dist = INT32_MAX;
  for (int k = 0; k < kSymbolPrototypeCount; ++k) {
    const int32_t d = static_cast<int32_t>(mirrit::shared::VectorDistance(vector, symbols[k], kGlyphVectorSize));
    // On a tie the earlier prototype stays.
    if (d < best_dist) {
      best_dist = d;
      best = k;
    }
  }
  return {kSymbolClasses[best], DecisionUnits(best_dist / 16)};
}

}  // namespace

int32_t DecisionUnits(int32_t distance) {
  // Filler distances skip the scaling and go straight to the highest score an int16_t holds.
  if (distance >= kHanziListFiller / 16) return INT16_MAX;
  return ScaleModelDistance(distance, ModelScale());
}

void ClassifyLatinPart(const uint8_t* vector, int16_t* classes, int16_t* scores, int w, int h, int flag) {
  const LatinRanking r = RankLatinForMixed(vector, flag);
  int offset[3];
  for (int k = 0; k < 3; ++k) offset[k] = kLatinClassBase + r.cls[k];
  for (int k = 0; k < kCandidateCount; ++k) {
    classes[k] = static_cast<int16_t>(kLatinClassBase + r.cls[k]);
    scores[k] = Saturated(DecisionUnits(r.dist[k]));
  }
  classes[0] = static_cast<int16_t>(ShapeFixedClass(offset, w, h));
}

int ClassifyMixedGlyph(const uint8_t* vector, int16_t* classes, int16_t* scores, int w, int h, int flag) {
  // A 30 x 6 cell is the flat stroke at once; no classifier runs, and the nine other places are
  // marked empty with class -1.
  if (w >= 5 * h && h <= 6) {
    for (int k = 0; k < kCandidateCount; ++k) {
      classes[k] = -1;
      scores[k] = kEmptyCandidateScore;
    }
    classes[0] = kHanziFlatStroke;
    scores[0] = kFlatStrokeScore;
    return 0;
  }
  int32_t hanzi_cls[kCandidateCount];
  int32_t hanzi_dist[kCandidateCount];
  const int index = ClassifyHanziGlyph(vector, hanzi_cls, hanzi_dist);
  const LatinRanking latin = RankLatinForMixed(vector, flag);

  int cls[kMerged + 1];
  int dist[kMerged + 1];
  for (int k = 0; k < kCandidateCount; ++k) {
    cls[k] = hanzi_cls[k];
    dist[k] = DecisionUnits(hanzi_dist[k]);
    cls[kCandidateCount + k] = kLatinClassBase + latin.cls[k];
    dist[kCandidateCount + k] = DecisionUnits(latin.dist[k]);
  }
  // Penalties go on before the sort, since at most the first ten of the twenty merged candidates
  // are handed back.
  for (int k = 0; k < kMerged; ++k) dist[k] += AspectPenalty(cls[k], w, h);
  cls[kMerged] = -1;
  dist[kMerged] = kSentinel;
  mirrit::shared::SortByDistance(dist, cls, 0, kMerged - 1);

  const auto [symbol, d16] = NearestSymbol(vector);
  const int32_t best = dist[0];
  // Against a best of 200 a symbol wins at 110 or less, the double quote at 150 or less. The list
  // then moves down one place and its tenth entry drops out.
  if (best / 2 + 10 >= d16 || (3 * best / 4 >= d16 && symbol == kDoubleQuote)) {
    for (int k = kCandidateCount - 1; k >= 1; --k) {
      cls[k] = cls[k - 1];
      dist[k] = dist[k - 1];
    }
    cls[0] = symbol;
    dist[0] = d16;
  }
  const int fixed[3] = {cls[0], cls[1], cls[2]};
  // Runs after the symbol step, so a symbol in front is among the three classes it judges.
  cls[0] = ShapeFixedClass(fixed, w, h);
  for (int k = 0; k < kCandidateCount; ++k) {
    classes[k] = static_cast<int16_t>(cls[k]);
    scores[k] = Saturated(dist[k]);
  }
  // The Hanzi classifier's index is returned even when a Latin class or a symbol leads.
  return index;
}

}  // namespace mirrit::travel
