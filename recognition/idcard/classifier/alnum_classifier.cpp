/*
 * Ranks a glyph vector against digit and letter prototypes and merges the result with the hanzi
 * ranking. ClassifyAlnumGlyph orders its entries by a coarse distance, measures the nearest again
 * against their sub-prototypes, adds one extra digit candidate and keeps the best five.
 * ClassifyGlyphFull places ten hanzi results and these five in one array, sorts them by score and
 * hands out ten.
 */
#include "recognition/idcard/classifier/alnum_classifier.h"

#include <algorithm>

#include "recognition/shared/candidate_sorting.h"
#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/classifier_class_lists.h"
#include "recognition/idcard/classifier/hanzi_classifier.h"
#include "recognition/idcard/classifier/idcard_model.h"
#include "recognition/idcard/classifier/prototype_distances.h"
#include "recognition/idcard/classifier/small_set_classifier.h"
#include "recognition/shared/vector_distance.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::GlyphVector;
using shared::kFirstDigitClass;
using shared::kVectorSize;
using shared::SortByDistance;
using shared::SortCandidatesByScore;
using shared::VectorDistance;

namespace {

// Alphanumeric entries (class 6721 + entry).
constexpr int kEntryC = 12, kEntryX = 30, kEntryY = 31;
// Must not exceed 10, the number of entries that are ranked in any mode.
constexpr int kRefined = 8;
constexpr int kExtraMinWidth = 13, kExtraMaxWidth = 27;
// An extra "0" close behind a best "9" is held back by this much.
constexpr int kZeroBehindNineMargin = 700;

// The sub-prototypes of an entry lie one after another.
int SubPrototypeDistance(const GlyphVector& v, int entry) {
  // The distance call takes no vector length, so a change of the vector size has to be noticed
  // here.
  static_assert(kVectorSize == 64);
  return NearestOfConsecutive(v.data(), AlnumSubPrototype(entry, 0), kAlnumSubPrototypeCount);
}

}  // namespace

void ClassifyAlnumGlyph(const GlyphVector& vector, int classes[5], int scores[5], int mode, int width,
                        const ClassifierContext& context) {
  // At most 12 entries (ten digits, X and Y) and the sentinel behind them are stored.
  int d[16];
  int c[16];
  int n = 0;
  auto add = [&](int entry) {
    d[n] = VectorDistance(vector.data(), AlnumPrototype(entry), kVectorSize);
    c[n] = entry;
    ++n;
  };
  for (int digit = 0; digit < 10; ++digit) add(digit);
  if (mode == 1) {
    add(kEntryX);
    add(kEntryY);
  } else if (!context.number_line_mode) {
    add(kEntryC);
  }
  d[n] = kSentinelDistance;
  c[n] = 0;
  SortByDistance(d, c, 0, n - 1);

  // The sub-prototype lookup needs the bare entry, so the class offset is added only afterwards.
  // Entries ranked ninth or later are dropped; index 8 is reused for the extra candidate.
  for (int i = 0; i < kRefined; ++i) {
    d[i] = SubPrototypeDistance(vector, c[i]);
    c[i] += kFirstDigitClass;
  }
  if (width >= kExtraMinWidth && width <= kExtraMaxWidth) {
    const SmallSetResult extra = ClassifySmallSet(LoadedIdCardModel().extra_digits.data(), 17, ExtraDigitClassMap(),
                                                  vector, SmallSetMode::kAlnum, context);
    d[kRefined] = extra.distance;
    c[kRefined] = extra.cls;
  } else {
    // Keeps the slot filled, at a distance that ranks it behind real candidates.
    d[kRefined] = kSentinelDistance;
    c[kRefined] = DigitClass(1);
  }
  // Index 0 is still the coarse winner, as the refined distances are not sorted yet. With 9 at
  // 5000, an extra 0 at 4500 is raised to 5200 and loses, while one at 4200 is 800 closer and
  // wins.
  if (d[0] - d[kRefined] < kZeroBehindNineMargin && c[kRefined] == DigitClass(0) && c[0] == DigitClass(9))
    d[kRefined] += kZeroBehindNineMargin;
  d[kRefined + 1] = kSentinelDistance;
  c[kRefined + 1] = 0;
  SortByDistance(d, c, 0, kRefined);
  for (int i = 0; i < 5; ++i) {
    classes[i] = c[i];
    scores[i] = d[i] >> 6;
  }
}

int ClassifyGlyphFull(const GlyphVector& vector, int classes[10], int scores[10], int width,
                      const ClassifierContext& context) {
  HanziShortlist shortlist{};
  ShortlistCardHanzi(vector, shortlist);
  return ClassifyGlyphFull(shortlist, vector, classes, scores, width, context);
}

int ClassifyGlyphFull(const HanziShortlist& shortlist, const GlyphVector& vector, int classes[10], int scores[10],
                      int width, const ClassifierContext& context) {
  int c[15], s[15];
  ClassifyShortlistedHanzi(shortlist, vector, c, s, width, context);
  // Hanzi results occupy indexes 0 to 9, so these go in from 10. Mode 0 keeps X and Y out of the
  // merged list.
  ClassifyAlnumGlyph(vector, c + 10, s + 10, 0, width, context);
  int n = 0;
  while (n < 15 && c[n] != -1) ++n;
  SortCandidatesByScore(c, s, n);
  std::copy(c, c + 10, classes);
  std::copy(s, s + 10, scores);
  return 1;
}

}  // namespace mirrit::idcard
