/*
 * Re-ranks a cell's ten candidates in place where the glyph or the cell's position speaks against
 * the classifier; a lower score is better. Two tables of rules are tried in order, and the first
 * rule that returns true ends its chain, changed or not. Rules reach the caller's arrays through
 * the view, so a later fix tests what an earlier one wrote. The solid-block check stands apart and
 * looks at the strip's pixels instead of the glyph.
 */
#include "recognition/travel/ocr/mixed_cell_fixes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "recognition/travel/ocr/field_candidate_sort.h"
#include "recognition/travel/ocr/glyph_holes.h"
#include "recognition/travel/ocr/glyph_run_measures.h"
#include "recognition/travel/ocr/latin_glyph.h"

namespace mirrit::travel {
namespace {

constexpr int kFlatStroke = 3222;  // 一
constexpr int kShen = 2423;        // 申
constexpr int kZhong = 3619;       // 中
constexpr int kGuan = 901;         // 关
constexpr int kMei = 1817;         // 美
constexpr int kBai = 54;           // 白
constexpr int kZi = 3717;          // 自
constexpr int kPin = 2090;         // 品
constexpr int kJing = 1322;        // 晶
constexpr int kRi = 2308;          // 日
constexpr int kHao = 5439;         // 昊
constexpr int kWu = 2885;          // 吴
constexpr int kLeftSingleQuote = 8974;
constexpr int kLeftDoubleQuote = 8927;
constexpr int kSix = 8852;
constexpr int kSeven = 8853;
constexpr int kThree = 8849;
constexpr int kOne = 8847;
constexpr int kDash = 8843;
constexpr int kDot = 8844;
constexpr int kCloseParen = 8839;
constexpr int kCaret = 8892;
constexpr int kSmallA = 8895;
constexpr int kSmallT = 8914;
constexpr int kSmallU = 8915;
constexpr int kCapitalU = 8883;
constexpr int kRoundZero = 8909;
constexpr int kSolidBlock = 9195;
constexpr int kFieldMarkFirst = 9004;
constexpr int kFieldMarkLast = 9009;
constexpr int kRuledOutScore = 1000;

bool IsSmallLetter(int c) { return c >= 8895 && c <= 8920; }
bool IsCapital(int c) { return c >= 8863 && c <= 8888; }
bool IsLatinOrNone(int c) { return c < 0 || (c >= kLatinClassBase && c < kLatinClassBase + kLatinClassCount); }

int MeanHeight(const MixedCellView& v) { return v.stats ? v.stats->mean_height : 0; }
int LastWidth(const MixedCellView& v) { return v.stats ? v.stats->last_width : 0; }
int NarrowFlag(const MixedCellView& v) { return v.stats ? v.stats->narrow_flag : 0; }

int Holes(const MixedCellView& v, int min_size) { return CountGlyphHoles(v.glyph, kGlyphSide, kGlyphSide, min_size); }

// Scores travel with their classes, so after an exchange the list need not ascend: 100 and 120
// become 120 and 100, and Lead turns to -20.
void Exchange(const MixedCellView& v, int a, int b) {
  std::swap(v.cls[a], v.cls[b]);
  std::swap(v.score[a], v.score[b]);
}

int16_t Saturated(int32_t s) { return static_cast<int16_t>(std::clamp<int32_t>(s, 0, INT16_MAX)); }

// Gap between the runner-up's and the best score.
int Lead(const MixedCellView& v) { return v.score[1] - v.score[0]; }

// --- small cells -----------------------------------------------------------

// Not small against the strip's mean height and reaching its lower third.
bool LowFullSizeMark(const MixedCellView& v) {
  // With a mean height of 30 the cell must be over 20 high, and in a strip of 60 rows its bottom
  // must lie below row 40. Without statistics the mean is 0 and any positive height passes.
  return 2 * MeanHeight(v) < 3 * v.h && 2 * v.strip_height < 3 * v.bottom;
}

bool QuoteThatIsSix(const MixedCellView& v) {
  if (!LowFullSizeMark(v) || v.cls[0] != kLeftSingleQuote || v.cls[1] != kSix) return false;
  Exchange(v, 0, 1);
  return true;
}

bool CommaThatIsParen(const MixedCellView& v) {
  if (!LowFullSizeMark(v) || (v.cls[0] != 8894 && v.cls[0] != 8972)) return false;
  if (v.cls[1] != kCloseParen && v.cls[2] != kCloseParen) return false;
  // Only classes move: the parenthesis takes over the best score, and the former best class
  // replaces whatever stood second.
  v.cls[1] = v.cls[0];
  v.cls[0] = kCloseParen;
  return true;
}

bool ThinThreeIsOne(const MixedCellView& v) {
  if (v.w >= 4 || v.h <= 15 || v.cls[0] != kThree) return false;
  v.cls[0] = kOne;
  return true;
}

bool WideDashSpreadsScores(const MixedCellView& v) {
  if (v.cls[0] != kDash || 4 * v.h >= v.w) return false;
  // A best score of 50 gives the runners-up 70, 90 and so on to 230, so the dash leads by 20.
  for (int k = 1; k < kCandidateCount; ++k) v.score[k] = Saturated(v.score[0] + 20 * k);
  return true;
}

bool HighQuoteBeforeSmallLetter(const MixedCellView& v) {
  if (!IsSmallLetter(v.cls[0]) || v.strip_height / 3 < v.bottom || v.cls[1] != kLeftDoubleQuote) return false;
  Exchange(v, 0, 1);
  return true;
}

using CellRule = bool (*)(const MixedCellView&);

constexpr CellRule kSmallCellRules[] = {
    QuoteThatIsSix, CommaThatIsParen, ThinThreeIsOne, WideDashSpreadsScores, HighQuoteBeforeSmallLetter,
};

// --- every mixed cell ------------------------------------------------------

bool TypicalSmallT(const MixedCellView& v) {
  if (v.cls[0] != kSmallT || std::abs(v.w - LastWidth(v)) > 2 || v.w <= 19 || std::abs(v.h - MeanHeight(v)) > 2)
    return false;
  bool any = false;
  // Stops at the first Hanzi or other class outside the Latin range. A t at 90 rises to 190, so a
  // Hanzi at 150 behind it comes out first after the sort.
  for (int k = 0; k < kCandidateCount && IsLatinOrNone(v.cls[k]); ++k) {
    v.score[k] = Saturated(v.score[k] + 100);
    any = true;
  }
  if (any) SortCandidates(v.cls, v.score);
  return true;
}

// Returns true for any leading 中, exchanged or not, so no later rule sees that cell.
bool ZhongWithThreeStrokes(const MixedCellView& v) {
  if (v.cls[0] != kZhong) return false;
  if (HasManyThreeRunColumns(v.glyph)) Exchange(v, 0, 1);
  return true;
}

bool PinByHoles(const MixedCellView& v) {
  if (v.cls[0] != kPin) return false;
  // Five or more holes speak against 品, which has three; the lead limit of 79 spares a clear win.
  if (Holes(v, 4) >= 5 && Lead(v) <= 79) Exchange(v, 0, 1);
  return true;
}

bool JingOverPin(const MixedCellView& v) {
  if (v.cls[0] != kJing || v.cls[1] != kPin || Lead(v) >= 30) return false;
  if (Holes(v, 4) >= 5) v.score[1] = Saturated(v.score[0] + 40);
  return true;
}

bool RoundZeroIsDot(const MixedCellView& v) {
  if (v.cls[0] != kRoundZero) return false;
  // A zero needs a hole. With a mean height of 30, one of 24 rows or more without any is renamed,
  // its score kept.
  if ((v.h >= 4 * MeanHeight(v) / 5 || v.h > 29) && Holes(v, 1) == 0) v.cls[0] = kDot;
  return true;
}

// The reference is the strip's narrow flag, as the record lays it out: the
// rule only fires for a flagged strip's very low 日.
bool LowRiIsA(const MixedCellView& v) {
  if (v.cls[0] != kRi) return false;
  if (v.h < NarrowFlag(v) - 6) v.cls[0] = kSmallA;
  return true;
}

bool HaoOrWu(const MixedCellView& v) {
  if (v.cls[0] == kHao && v.cls[1] == kWu && Lead(v) < 30) {
    // 吴 encloses one box where 昊 has the two of its 日, so a single hole decides for 吴.
    if (Holes(v, 4) == 1) Exchange(v, 0, 1);
    return true;
  }
  if (v.cls[0] == kWu && v.cls[1] == kHao && Lead(v) <= 7) {
    if (Holes(v, 4) == 1) v.score[1] = Saturated(v.score[0] + 10);
    return true;
  }
  return false;
}

bool HighQuoteBeforeLetter(const MixedCellView& v) {
  // Passes small u and every class number up to capital U, Hanzi included.
  if (v.cls[0] != kSmallU && v.cls[0] > kCapitalU) return false;
  if (2 * v.strip_height / 5 < v.bottom || v.cls[1] != kLeftDoubleQuote) return false;
  Exchange(v, 0, 1);
  return true;
}

bool TinyCellNotCapital(const MixedCellView& v) {
  if (v.w <= 8 && v.h <= 8 && v.h < v.strip_height / 3) {
    for (int k = 0; k < kCandidateCount; ++k)
      if (!IsCapital(v.cls[k])) {
        if (k > 0) Exchange(v, 0, k);
        break;
      }
  }
  if (v.w >= 2 * v.h / 3 && v.cls[0] == kOne && v.cls[1] == kSeven && Lead(v) <= 10) Exchange(v, 0, 1);
  return true;
}

constexpr CellRule kClassRules[] = {
    TypicalSmallT, ZhongWithThreeStrokes, PinByHoles,         JingOverPin, RoundZeroIsDot, LowRiIsA,
    HaoOrWu,       HighQuoteBeforeLetter, TinyCellNotCapital,
};

// Only the score changes, not the place in the list. A ruled-out runner-up makes Lead large, which
// keeps the close-pair rules from firing.
void RuleOutMarks(const MixedCellView& v) {
  for (int k = 0; k < kCandidateCount; ++k) {
    const int c = v.cls[k];
    if ((c >= kFieldMarkFirst && c <= kFieldMarkLast) || (c == kCaret && v.w > 10 && v.h > 15))
      v.score[k] = kRuledOutScore;
  }
}

void GuanOrMei(const MixedCellView& v) {
  if (v.cls[0] != kGuan || Lead(v) > 100) return;
  if (std::find(v.cls, v.cls + 6, kMei) == v.cls + 6) return;
  // A high count of such columns speaks for 美. As runner-up it takes the lead from 9 columns on;
  // when it stands further down, 关 is only weakened, by 20 from 9 columns and by 24 from 13.
  const int m = CountMultiRunColumns(v.glyph);
  if (m > 8 && v.cls[1] == kMei)
    Exchange(v, 0, 1);
  else if (m >= 13)
    v.score[0] = Saturated(v.score[0] + 24);
  else if (m >= 9)
    v.score[0] = Saturated(v.score[0] + 20);
}

}  // namespace

void SmallCellFixes(const MixedCellView& cell) {
  if (cell.w >= 19 && cell.h <= 4) {
    cell.cls[0] = kFlatStroke;
    cell.score[0] = std::min<int16_t>(cell.score[0], 100);
    return;
  }
  for (CellRule rule : kSmallCellRules)
    if (rule(cell)) return;
}

void MixedCellFixes(const MixedCellView& v) {
  // 申 has four holes and 中 two. Scores of 130 and 200 pass by the second clause; 100 and 200 do
  // not, and leave the pair to the rules below.
  if (v.cls[0] == kShen && v.cls[1] == kZhong && (v.score[1] < 138 || (v.score[1] < 210 && v.score[0] > 120))) {
    if (Holes(v, 4) <= 2) Exchange(v, 0, 1);
    return;
  }
  GuanOrMei(v);
  if (v.cls[0] == kBai && v.cls[1] == kZi && Lead(v) <= 30) {
    if (Holes(v, 14) >= 3) Exchange(v, 0, 1);
    return;
  }
  RuleOutMarks(v);
  for (CellRule rule : kClassRules)
    if (rule(v)) return;
}

void SolidBlockCheck(const LabelImage& image, int lo, int hi, int left, int top, int right, int bottom, int16_t* cls,
                     int16_t* score) {
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if (score[0] < 50 || w >= 100 || h >= 100 || w <= 15 || h <= 15) return;
  // For 40 rows the width must be 33 to 49.
  if (!(4 * h / 5 < w && w < 5 * h / 4)) return;
  int run = 0;
  int longest = 0;
  for (int x = left; x <= right; ++x) {
    int held = 0;
    if (x >= 0 && x < image.width)
      for (int y = std::max(top, 0); y <= std::min(bottom, image.height - 1); ++y) {
        const int v = image.pixels[y * image.width + x];
        // Pixels hold the label plus one, hence the shifted range.
        held += v >= lo + 1 && v <= hi + 1;
      }
    // A column may miss two rows and the run two columns: a 40 x 40 block needs 38 neighbouring
    // columns of at least 38 pixels each. Columns outside the image hold none and break the run.
    run = held >= h - 2 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  if (longest >= w - 2) {
    cls[0] = kSolidBlock;
    score[0] = static_cast<int16_t>(score[0] / 2);
  }
}

}  // namespace mirrit::travel
