/*
 * Reads one cell of a strip in stages that share one Reading. The glyph is normalised and its size
 * picks the path: Latin classes alone for a small cell, the merged list for others. A weak result
 * is retried on a box cut above or below, and a retry that meets its own conditions replaces the
 * whole reading, glyph included. The fixes then work on whichever reading is left, but with the
 * size and box of the first one, and the final score is made from their outcome.
 */
#include "recognition/travel/ocr/mixed_cell_reader.h"

#include <algorithm>
#include <cstring>

#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/ocr/glyph_holes.h"
#include "recognition/travel/ocr/glyph_run_measures.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "recognition/travel/ocr/mixed_cell_fixes.h"
#include "recognition/travel/ocr/mixed_classifier.h"

namespace mirrit::travel {
namespace {

constexpr int kCapitalI = 8871;
constexpr int kGong = 849;  // 工
constexpr int kBar = 8922;
constexpr int kLowDash = 8893;
constexpr int kSection = 8942;
constexpr int kCloseParen = 8839;
constexpr int kKe = 1447;    // 科
constexpr int kYe = 3216;    // 业
constexpr int kZhu = 5364;   // 橥
constexpr int kZong = 3725;  // 总
constexpr int kLastLevelOne = 3754;

bool IsLatin(int c) { return c >= kLatinClassBase && c < kLatinClassBase + kLatinClassCount; }
bool IsLatinOrNone(int c) { return c < 0 || IsLatin(c); }
bool IsHanzi(int c) { return c >= 0 && c < kLatinClassBase; }
// "0" and "2"-"9".
bool IsDigitNotOne(int c) { return c == 8846 || (c >= 8848 && c <= 8855); }
bool IsDigitLike(int c) { return (c >= 8846 && c <= 8855) || c == 8877 || c == 8906 || c == 8909; }
bool OneOf(int c, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), c) != set.end(); }

// One reading of a box: its glyph, size, candidates and sub-prototype index.
struct Reading {
  uint8_t glyph[kGlyphBytes];
  int w = 0;
  int h = 0;
  int16_t cls[kCandidateCount] = {};
  int16_t score[kCandidateCount] = {};
  // Stays 0 on the small path; otherwise it is the index the mixed classifier returns, handed on
  // as the result's extra.
  int index = 0;
};

struct Box {
  int left, top, right, bottom;
};

struct CellContext {
  LabelImage image;
  int lo;
  int hi;
  int mode;
  const FieldLineStats* stats;
};

enum class Path { kSmall, kHanzi };

// Classifies the reading's glyph (already normalised) by its path.
void Classify(const CellContext& c, Path path, Reading& r) {
  // Features are taken from a copy, so r.glyph keeps the normalised glyph that the fixes measure
  // for holes and strokes.
  uint8_t features[kGlyphBytes];
  std::memcpy(features, r.glyph, kGlyphBytes);
  uint8_t vector[kLatinVectorSize];
  ExtractGlyphFeatures(features, vector);
  if (path == Path::kSmall) {
    ClassifyLatinPart(vector, r.cls, r.score, r.w, r.h, c.mode);
    r.index = 0;
  } else {
    r.index = ClassifyMixedGlyph(vector, r.cls, r.score, r.w, r.h, c.mode);
  }
}

bool Read(const CellContext& c, const Box& b, Path path, Reading& r) {
  if (!NormaliseGlyph64(c.image, r.glyph, c.lo, c.hi, b.left, b.top, b.right, b.bottom, &r.w, &r.h)) return false;
  Classify(c, path, r);
  return true;
}

// The box narrowed to the columns holding the labels, read again.
bool ReadNarrowed(const CellContext& c, Box b, Path path, Reading& r) {
  if (b.top > b.bottom || b.left > b.right) return false;
  const LabelImage& im = c.image;
  const int top = std::max(b.top, 0);
  const int bottom = std::min(b.bottom, im.height - 1);
  const int left = std::max(b.left, 0);
  const int right = std::min(b.right, im.width - 1);
  if (top > bottom || left > right) return false;
  b.left = FirstLabelColumn(im.pixels, im.width, left, top, right, bottom, c.lo, c.hi);
  b.right = LastLabelColumn(im.pixels, im.width, b.left, top, right, bottom, c.lo, c.hi);
  return Read(c, b, path, r);
}

// The view points into r, so the rules change the reading itself. The size comes from the caller
// because r may by then hold a retry with another size.
MixedCellView ViewOf(Reading& r, const CellContext& c, const Box& b, int w, int h) {
  return MixedCellView{.w = w,
                       .h = h,
                       .bottom = b.bottom,
                       .strip_height = c.image.height,
                       .stats = c.stats,
                       .glyph = r.glyph,
                       .cls = r.cls,
                       .score = r.score};
}

void SmallCellRetries(const CellContext& c, const Box& b, Reading& current) {
  // Tested once: the second cut is tried even when the first has replaced the reading. Both start
  // from the uncut box, so the two cuts never add up.
  if (!(current.score[0] >= 500 || (current.cls[0] == kSection && current.score[0] > 450))) return;
  const int top_split = FindTopSplit(c.image, c.lo, c.hi, b.left, b.top, b.right, b.bottom);
  Reading retry;
  if (top_split > 0 && ReadNarrowed(c, Box{b.left, b.top + top_split, b.right, b.bottom}, Path::kSmall, retry) &&
      IsDigitNotOne(retry.cls[0]) && retry.score[0] < 200)
    current = retry;
  const int stacked = FindStackedSplit(c.image, c.lo, c.hi, b.left, b.top, b.right, b.bottom);
  if (stacked > 0 && current.h > 35 &&
      ReadNarrowed(c, Box{b.left, b.top, b.right, b.bottom - stacked}, Path::kSmall, retry) &&
      retry.cls[0] == kCloseParen && retry.score[0] < 240)
    current = retry;
}

bool WantsTopTrim(int g, int s, int h, const FieldLineStats* stats) {
  const int mean_height = stats ? stats->mean_height : 0;
  return (s > 270 && OneOf(g, {1708, 2477, kZhu})) || s >= 345 || (g == 424 && s > 230) ||
         (s >= 331 && h - mean_height > 4) || (g >= 5001 && s >= 321);
}

// Scores of a retried reading that must not look better than the trim
// justifies: the leading ones up to 299 become 300, 310, 320, ...
void RaiseLeadingScores(Reading& r) {
  // Stops at the first score above 299: 150, 220 and 340 become 300, 310 and 340.
  for (int k = 0; k < kCandidateCount && r.score[k] <= 299; ++k) r.score[k] = static_cast<int16_t>(300 + 10 * k);
}

// g is the class of the first reading. When the retry is taken, b is cut too, so a bottom trim
// that follows works on the shorter box; when it is refused, both the box and the reading stay.
void TopTrim(const CellContext& c, Box& b, int g, Reading& current) {
  const int t = FindTopSplit(c.image, c.lo, c.hi, b.left, b.top, b.right, b.bottom);
  Reading retry;
  const Box trimmed{b.left, b.top + t, b.right, b.bottom};
  if (t <= 0 || !ReadNarrowed(c, trimmed, Path::kHanzi, retry)) return;
  const int best = retry.cls[0];
  const int score = retry.score[0];
  if (score <= 279 && !IsLatin(best)) {
    current = retry;
  } else if ((best == kKe && score <= 319 && retry.score[1] - score >= 31) || (IsDigitNotOne(best) && score < 165)) {
    RaiseLeadingScores(retry);
    current = retry;
  } else if (best == kYe && g == kZhu) {
    current = retry;
  } else {
    return;
  }
  b = trimmed;
}

bool WantsBottomTrim(int g, int s) {
  return ((OneOf(g, {8843, 8847, kCapitalI, 8903, 8940, 8973}) || IsHanzi(g)) && s >= 330) || s > 450 ||
         (OneOf(g, {593, 5316}) && s > 300) || (OneOf(g, {4349, 2106}) && s >= 271);
}

// w, v and r are the retry's class, score and runner-up score, b the score it would replace.
// Classes outside Latin can pass on their own lead: 250 before 310 is enough. Any class passes on
// a gain of 201 or more: a Latin 240 replaces 450, but not 400.
bool BottomTrimReplaces(int w, int v, int r, int b) {
  if (!IsLatinOrNone(w) && ((v < 300 && r - v > 55) || (v < 200 && r - v > 50))) return true;
  if (!(IsLatinOrNone(w) || v > 299 || b - v < 261)) return true;
  if (IsDigitLike(w) && (v < 100 || (v < 180 && b > 340))) return true;
  if (!(IsLatinOrNone(w) || v > 209 || b - v < 110)) return true;
  if (w == kZong && v < 350 && b > 420) return true;
  if (((w != kZong && w > kLastLevelOne) || v > 209 || b <= 380) && b - v < 201) return false;
  return true;
}

void BottomTrim(const CellContext& c, const Box& b, int h, Reading& current) {
  const int t = FindStackedSplit(c.image, c.lo, c.hi, b.left, b.top, b.right, b.bottom);
  // In a cell of 50 rows a piece of 13 may go, and so may one of 25, which leaves 25; one of 16
  // may not. Above 70 rows a piece of any size may.
  if (t <= 0 || !(t < 14 || h > 70 || (t > 18 && h - t > 20))) return;
  Reading retry;
  if (!ReadNarrowed(c, Box{b.left, b.top, b.right, b.bottom - t}, Path::kHanzi, retry)) return;
  if (BottomTrimReplaces(retry.cls[0], retry.score[0], retry.score[1], current.score[0])) current = retry;
}

void HanziRetries(const CellContext& c, Box b, int h, Reading& current) {
  // Class and score of the first reading decide on both trims, even after the top trim has
  // replaced it; whether the bottom retry wins is judged against the current score.
  const int g = current.cls[0];
  const int s = current.score[0];
  if (WantsTopTrim(g, s, h, c.stats)) TopTrim(c, b, g, current);
  if (WantsBottomTrim(g, s)) BottomTrim(c, b, h, current);
}

}  // namespace

int FinalMixedScore(int16_t* best_class, int best_score, int w, int h) {
  const int best = *best_class;
  const int norm = IsLatin(best) && best <= 9002 ? best_score / 5 : best_score / 4;
  if (best != kBar) return norm;
  if (w >= 4 * h && h < 6) {
    *best_class = kLowDash;
    return norm;
  }
  return h < w || h < 6 ? kMixedRejectScore : norm;
}

bool IsSmallMixedCell(int w, int h) {
  // Each term caps the height for a width: up to 7 rows from width 10, 11 for 8 and 9, 12 for 7,
  // 20 for 6, and no limit for 5 or less.
  return (w < 10 || h < 8) && (w < 9 || h < 12) && (w < 7 || h < 13) && (w < 6 || h <= 20) && (w < 8 || h < 12);
}

void RecogMixedCell(const int16_t* pixels, int stride, int strip_height, int lo, int hi, int left, int top, int right,
                    int bottom, const FieldLineStats* stats, MixedCellResult* result, int mode) {
  if (right - left > kMixedMaxCellWidth) {
    result->norm_score = kMixedRejectScore;
    result->raw_score[0] = kMixedRejectScore;
    return;
  }
  const CellContext c{LabelImage{const_cast<int16_t*>(pixels), stride, strip_height}, lo, hi, mode, stats};
  const Box box{left, top, right, bottom};
  Reading current;
  const bool small =
      NormaliseGlyph64(c.image, current.glyph, lo, hi, left, top, right, bottom, &current.w, &current.h) &&
      IsSmallMixedCell(current.w, current.h);
  // Reading starts with w and h at 0, so a normalisation that fails without setting them ends
  // here.
  if (current.w < 1 || current.h < 1) {
    result->norm_score = kMixedRejectScore;
    result->raw_score[0] = kMixedRejectScore;
    result->valid = 1;
    return;
  }
  // The glyph normalised for the size test is the one read.
  Classify(c, small ? Path::kSmall : Path::kHanzi, current);
  const int w = current.w;
  const int h = current.h;
  if (small) {
    // The fixes come first because the retries test the fixed score: a flat stroke capped at 100
    // is not tried again.
    SmallCellFixes(ViewOf(current, c, box, w, h));
    SmallCellRetries(c, box, current);
  } else {
    HanziRetries(c, box, h, current);
    // The two differ in width: only in a box over 15 both ways does 工 go ahead of I, whatever the
    // scores.
    if (current.cls[0] == kCapitalI && current.cls[1] == kGong && w > 15 && h > 15) {
      std::swap(current.cls[0], current.cls[1]);
      std::swap(current.score[0], current.score[1]);
    }
  }
  MixedCellFixes(ViewOf(current, c, box, w, h));
  SolidBlockCheck(c.image, lo, hi, left, top, right, bottom, current.cls, current.score);

  // May rewrite the best class, so it has to run before the classes are copied. raw_score keeps
  // the undivided scores.
  const int norm = FinalMixedScore(&current.cls[0], current.score[0], w, h);
  result->norm_score = static_cast<int16_t>(norm);
  std::copy_n(current.cls, kCandidateCount, result->cls);
  std::copy_n(current.score, kCandidateCount, result->raw_score);
  result->extra = static_cast<int16_t>(current.index);
  result->valid = 1;
}

}  // namespace mirrit::travel
