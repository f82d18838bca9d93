/*
 * Turns a glyph into a feature vector, ranks the Latin classes against it, corrects the winner and
 * decides by distance whether it answers a character. The cell entry clips and narrows a box,
 * normiles its pixels and passes the glyph on to the same path. Corrections come before the
 * ranking is copied out, so the answer and the first candidate rest on the same class. A
 * classified glyph leaves its candidates filled even when the answer is 0.
 */
#include "recognition/travel/ocr/latin_cell_reader.h"

#include <algorithm>
#include <utility>

#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/ocr/glyph_holes.h"
#include "recognition/travel/ocr/glyph_shape_fix.h"
#include "recognition/travel/ocr/latin_class_codes.h"
#include "recognition/travel/ocr/latin_classifier.h"
#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel {
namespace {

constexpr int kRomanTwo = 132;
constexpr int kSmallA = 64;
constexpr int kEquals = 28;
constexpr int kZeroMargin = 20;
constexpr int kMinHoleSize = 4;
constexpr int kMaxCellSide = 256;

bool IsZeroClass(int c) { return c == 15 || c == 46 || c == 78 || c == 142; }

int16_t Saturated(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, 0, INT16_MAX)); }

// A "0" without a hole whose runner-up is a "C" within the margin is a "C".
void PreferOpenC(LatinRanking& r, const uint8_t* glyph) {
  if (!IsZeroClass(r.cls[0]) || (r.cls[1] != 66 && r.cls[1] != 34)) return;
  if (ThresholdUnits(r.dist[1]) - ThresholdUnits(r.dist[0]) >= kZeroMargin) return;
  if (CountGlyphHoles(glyph, kGlyphSide, kGlyphSide, kMinHoleSize) != 0) return;
  std::swap(r.cls[0], r.cls[1]);
  std::swap(r.dist[0], r.dist[1]);
  // The displaced zero may have been class 46, 78 or 142; it is listed as the plain 15. The
  // distances were swapped too, so the "C" must pass the answer limits with its own, larger or
  // equal one.
  r.cls[1] = 15;
}

int AnswerFor(const LatinRanking& r, int width) {
  const int best = r.cls[0];
  // Integer division sets the limits: 314 units give 62 and still pass, 315 give 63 and pass only
  // for classes 17 to 23 ("2" to "8"), which go up to 404. Small "a" stops at 279.
  const int q = ThresholdUnits(r.dist[0]) / 5;
  int code = 0;
  if (q < 56 && best == kSmallA)
    code = 'a';
  else if (q <= 62 && best != kSmallA)
    code = LatinClassCode(best);
  else if (best >= 17 && best <= 23 && q <= 80)
    code = LatinClassCode(best);
  else if (best == kEquals && width <= 3)
    code = ':';
  return best == kRomanTwo ? 0 : code;
}

}  // namespace

int RecogLatinGlyph(uint8_t* glyph, int width, int height, CandidateList* candidates, int flag) {
  uint8_t vector[kLatinVectorSize];
  ExtractGlyphFeatures(glyph, vector);
  LatinRanking r = RankLatinForCell(vector, flag);
  int offset[3];
  for (int k = 0; k < 3; ++k) offset[k] = kLatinClassBase + r.cls[k];
  // Only the class changes here; dist[0] stays that of the class ranked first, and the later steps
  // judge by it.
  r.cls[0] = ShapeFixedClass(offset, width, height) - kLatinClassBase;
  PreferOpenC(r, glyph);
  for (int k = 0; k < kCandidateCount; ++k) {
    candidates->cls[k] = static_cast<int16_t>(r.cls[k]);
    // The candidates hold 16 bits, so 40000 is stored as 32767; the answer uses the full distance.
    candidates->score[k] = Saturated(r.dist[k]);
  }
  return AnswerFor(r, width);
}

int RecogLatinCell(const LabelImage& image, int label, int left, int top, int right, int bottom,
                   CandidateList* candidates, int flag) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image.width - 1);
  bottom = std::min(bottom, image.height - 1);
  *candidates = CandidateList{};
  candidates->score[0] = kLatinRejectScore;  // until a glyph is read
  if (left > right || top > bottom) return 0;
  const int lo = label;
  const int first = FirstLabelColumn(image.pixels, image.width, left, top, right, bottom, lo, lo);
  const int last = LastLabelColumn(image.pixels, image.width, first, top, right, bottom, lo, lo);
  uint8_t glyph[kGlyphBytes];
  int width = 0;
  int height = 0;
  if (!NormaliseGlyph64(image, glyph, lo, lo, first, top, last, bottom, &width, &height)) return 0;
  // A flat mark 2 high and 8 wide passes, one 7 wide does not.
  if (!(height > 2 || width > 7) || width > kMaxCellSide || height > kMaxCellSide) return 0;
  return RecogLatinGlyph(glyph, width, height, candidates, flag);
}

}  // namespace mirrit::travel
