#include "recognition/idcard/segmentation/number_line_segmentation.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/candidate_rules.h"
#include "recognition/idcard/segmentation/char_record_appending.h"
#include "recognition/idcard/segmentation/segment_line.h"

namespace mirrit::idcard {
using shared::DigitClass;
using shared::GlyphVector;

namespace {

// Fewer than four segments make no number line, unless they span this many
// columns: then digits printed touching ran together into a few blocks,
// which the walk cuts digit by digit (18 digits need some 400 columns even
// at a touching pitch; no line of under four characters is this wide).
constexpr int32_t kTouchingNumberSpan = 300;

constexpr int kMostNumberCharacters = 22;
constexpr int kMostLabelSegments = 8;
// A label ends at a wide gap only with this many digits still to come.
constexpr int kFewestNumberDigitsAfterLabel = 8;
// A pale label broken into specks ends at a narrower gap when the segments
// after it hold a whole 18-digit number: 25-26 columns after a label
// binarised into five or six pieces, between digits 5-8 (documents
// 10001-11000).
constexpr int kGapBeforeWholeNumber = 20;
constexpr int kWholeNumberDigits = 18;
// A "1" with more free columns than this on both sides stands apart from
// the digits: a narrow "1" centred in a digit cell of a large print leaves
// up to 12, and two "1"s side by side leave up to a digit's width between
// them.
constexpr int kApartOneGap = 12;

using MarkScores = std::array<int16_t, kSegmentTableSize>;
using NumberRule = int (*)(Decision&);

constexpr NumberRule kNumberRules[] = {
    SplitFusedDigitsAtPitch, MergeThreeIntoDigit,   MergeTwoIntoDigit,
    SplitDigitsAtGapProfile, SplitPairAtGapProfile, SplitWideDigit,
};

std::size_t At(int i) { return static_cast<std::size_t>(std::clamp(i, 0, kSegmentTableSize - 1)); }

SegmentBox BoxOf(const SegmentTable& t, int i) {
  return {t.left[At(i)], t.top[At(i)], t.right[At(i)], t.bottom[At(i)]};
}

// Widths, heights, gaps (the first segment's is its left column), the
// sentinel copies of the last segment after the end, and the class mark and
// mark score of every segment.
void PrepareTable(SegmentationContext& ctx, int count, MarkScores& mark_score) {
  SegmentTable& t = ctx.segments;
  for (int i = 0; i < count; ++i) {
    t.width[At(i)] = static_cast<int16_t>(t.right[At(i)] - t.left[At(i)] + 1);
    t.height[At(i)] = static_cast<int16_t>(t.bottom[At(i)] - t.top[At(i)] + 1);
    t.gap[At(i)] = static_cast<int16_t>(i == 0 ? t.left[0] : std::max(0, t.left[At(i)] - t.right[At(i - 1)] - 1));
  }
  for (int i = count; i < count + 5 && i < kSegmentTableSize; ++i) {
    const std::size_t last = At(count - 1);
    t.left[At(i)] = t.left[last];
    t.right[At(i)] = t.right[last];
    t.top[At(i)] = t.top[last];
    t.bottom[At(i)] = t.bottom[last];
    t.width[At(i)] = t.width[last];
    t.height[At(i)] = t.height[last];
    t.gap[At(i)] = 255;
    t.code[At(i)] = 0;
    mark_score[At(i)] = kUnclassifiedScore;
  }
  for (int i = 0; i < count; ++i) {
    t.code[At(i)] = static_cast<int16_t>(ClassifySegmentCode(ctx, i, i, BoxOf(t, i), 0));
    mark_score[At(i)] = static_cast<int16_t>(std::clamp(ctx.line.candidates.scores[0], -1, 32767));
  }
}

// The segment after the last digit: a wide gap, a segment much taller than
// the digits, or more segments than a number holds.
int FindNumberEnd(SegmentationContext& ctx, int count) {
  const SegmentTable& t = ctx.segments;
  const int ah = ctx.line.stats.alpha_height;
  for (int i = 1; i < count; ++i) {
    const int before = i - 1, h = t.height[At(i)];
    const int next_mark = t.code[At(i + 1)];
    if (before >= 15 && t.gap[At(i)] > 30) return i;
    if (before >= 16 && ah >= 20 && h > ah + 15 && (next_mark == 0 || next_mark == '1' || i == count - 1)) return i;
    if (before >= 15 && ah >= 20 && h > ah + 30) return i;
    if (before >= 29) return i;
  }
  return count;
}

// Touching digits rather than a label character: cut into equal parts,
// as many as digits of the line's width fit or one more or fewer (two
// when no digit was read yet), every part reads as a digit other than
// "1", more than 50 better than the segment as a whole.
bool SplitsIntoDigits(SegmentationContext& ctx, int i, int own, int parts) {
  const SegmentTable& t = ctx.segments;
  const int left = t.left[At(i)], width = t.right[At(i)] - left + 1;
  for (int k = 0; k < parts; ++k) {
    const int x0 = left + k * width / parts, x1 = left + (k + 1) * width / parts - 1;
    BoxResult r;
    ClassifyDigitRange(ctx, i, i, {static_cast<int16_t>(x0), t.top[At(i)], static_cast<int16_t>(x1), t.bottom[At(i)]},
                       r, 0);
    if (!(r.classified && IsDigit(r.classes[0]) && r.classes[0] != DigitClass(1) && r.scores[0] < own - 50))
      return false;
  }
  return true;
}

bool HoldsDigits(SegmentationContext& ctx, int i, int own, int count) {
  const int width = ctx.segments.right[At(i)] - ctx.segments.left[At(i)] + 1, aw = LineDigitWidth(ctx, count);
  if (aw <= 0) return SplitsIntoDigits(ctx, i, own, 2);
  const int fit = (width + aw / 2) / aw;
  for (int parts = std::max(2, fit - 1); parts <= std::min(6, fit + 1); ++parts)
    if (SplitsIntoDigits(ctx, i, own, parts)) return true;
  return false;
}

// Starts past a printed label told by the marks of the first segments; 0
// when none applies.
int StartByMarks(SegmentationContext& ctx, const MarkScores& score, int end) {
  const SegmentTable& t = ctx.segments;
  const auto m = [&t](int i) { return static_cast<int>(t.code[At(i)]); };
  const auto g = [&t](int i) { return static_cast<int>(t.gap[At(i)]); };
  const auto w = [&t](int i) { return static_cast<int>(t.width[At(i)]); };
  if (m(0) == 0 && m(1) == 0) {
    if (m(2) == '3' && g(2) > 20 && g(1) <= 15) return 2;
    if (m(2) != 0 && g(2) > 2 * g(1) && g(2) > 20) return g(1) > 5 || w(1) >= w(2) ? 2 : 0;
    if (score[1] > 150) {
      const bool many = score[0] > 150 && end >= 20 && g(2) > 10 && m(2) != 0 && m(3) != 0;
      const bool apart = end > 18 && g(2) > 20 && g(1) <= 2;
      if (many || apart) return 2;
    }
    return t.top[0] > t.top[2] + 20 && t.top[1] > t.top[2] + 20 ? 2 : 0;
  }
  if (m(0) == 0 && m(1) != 0 && w(0) > 45 && w(0) > 2 * w(1) && m(2) != 0 && !HoldsDigits(ctx, 0, score[0], end))
    return 1;
  return 0;
}

// Digits that segments first..end - 1 hold: each counts as many as fit its
// width at the line's digit width, at least one (every segment one when no
// digit width is known).
// Counting segments alone, a number whose digits touch in a few wide
// segments looks too short to follow a label, and the label is read as
// digits in front of the number.
int DigitsHeld(const SegmentationContext& ctx, int first, int end) {
  const SegmentTable& t = ctx.segments;
  const int aw = LineDigitWidth(ctx, end);
  int held = 0;
  for (int i = first; i < end; ++i) {
    const int width = t.right[At(i)] - t.left[At(i)] + 1;
    held += aw > 0 ? std::max(1, (width + aw / 2) / aw) : 1;
  }
  return held;
}

// The first digit: past a label that stands higher or apart from the
// number, else by the marks.
int FindNumberStart(SegmentationContext& ctx, const MarkScores& score, int end) {
  const SegmentTable& t = ctx.segments;
  const auto g = [&t](int i) { return static_cast<int>(t.gap[At(i)]); };
  const auto w = [&t](int i) { return static_cast<int>(t.width[At(i)]); };
  const auto h = [&t](int i) { return static_cast<int>(t.height[At(i)]); };
  for (int m = 0; m < end; ++m) {
    if (std::abs(t.top[At(m)] - t.top[At(m + 1)]) >= 10 && g(m + 1) > 10 && h(m + 1) > 14 && h(m) > 5) {
      if (m == 2 && t.code[2] != 0 && g(2) >= 30 && g(3) <= 25 && 3 * w(3) <= h(3)) return 2;
      if (m + 1 > kMostLabelSegments) break;
      return m + 1;
    }
    if (m == 2 && h(2) <= 5 && g(2) <= 2 && g(1) <= 5 && g(3) >= 15 && g(4) >= 15 && g(5) >= 15 && w(1) > 15 &&
        w(0) > 22)
      return 3;
    if (DigitsHeld(ctx, m, end) < kFewestNumberDigitsAfterLabel) break;
    if (g(m) >= 30) {
      if (m == 3 && t.code[2] == '4' && g(3) < 35 && g(4) <= 25 && g(2) > 10 && 3 * w(3) <= h(3)) return 2;
      if (m == 0 || m > kMostLabelSegments) break;
      return m;
    }
    if (m > 0 && m <= kMostLabelSegments && g(m) >= kGapBeforeWholeNumber &&
        DigitsHeld(ctx, m, end) == kWholeNumberDigits)
      return m;
  }
  return StartByMarks(ctx, score, end);
}

int RecordBottom(const CharRecord& r) { return r.top + r.height - 1; }

// Stops at 15 characters when what follows looks like the end of a
// 15-digit number.
bool StopAtFifteen(const Decision& d, const MarkScores& score) {
  const int ah = d.alpha_height();
  // The gap after the last segment is the sentinel's: a last segment of
  // touching digits is read, and judged by its own shape below.
  if (d.q + 1 < d.s && d.g(1) > d.g() + 10 && d.g(1) > 35) return true;
  if (d.q == d.s - 1) {
    const bool apart = std::abs(d.g() - d.g(-1)) > 3 || score[At(d.q)] > 250;
    if (d.h() > d.h(-1) + 10 || (d.w() < 10 && apart) || d.h() < 12) return true;
  }
  if (d.q == d.s - 3) {
    for (int i = 0; i < 3; ++i)
      if (!(d.w(i) <= 10 && d.g(i) > 7 && d.h(i) > ah + 5 && score[At(d.q + i)] > 180)) return false;
    return true;
  }
  return false;
}

bool StopAtEighteen(const Decision& d) {
  const CharRecord* p = d.P(1);
  return d.q == d.s - 1 && p != nullptr && d.w() < 4 && d.T() > p->top + 2 && p->height > d.h() + 5;
}

void SetRows(SegmentTable& t, int q, int top, int bottom) {
  t.top[At(q)] = static_cast<int16_t>(top);
  t.bottom[At(q)] = static_cast<int16_t>(bottom);
  t.height[At(q)] = static_cast<int16_t>(bottom - top + 1);
}

// A digit that reaches below the line into a stray mark loses its bottom
// rows; a digit with a speck above it is aligned to the last record.
void AdjustRows(Decision& d) {
  const CharRecord* p = d.P(1);
  if (p == nullptr) return;
  SegmentTable& t = d.ctx.segments;
  if (d.h() > d.alpha_height() + 5 && std::abs(p->width - d.alpha_width()) <= 2 && d.B() - d.B(1) > 4 &&
      d.B() - RecordBottom(*p) > 4) {
    const int v = FindSplitRowFromBottom(d.ctx, d.q, d.q, BoxOf(t, d.q));
    if (v >= 1 && v <= 5) SetRows(t, d.q, d.T(), d.B() - v);
  }
  if (d.records() > 10 && IsAlnumOrAbove(p->classes[0]) && p->classes[0] <= 6755 && p->scores[0] <= 39 &&
      p->top - d.T() >= 6 && std::abs(d.B() - RecordBottom(*p)) <= 1)
    SetRows(t, d.q, p->top, d.B());
}

bool NormalDigit(const Decision& d) {
  const CharRecord* p = d.P(1);
  return std::abs(d.w() - d.alpha_width()) <= 2 && std::abs(d.h() - d.alpha_height()) <= 1 &&
         (p == nullptr || d.L() - (p->left + p->width) >= 8);
}

bool RunNumberRules(Decision& d) {
  for (NumberRule rule : kNumberRules)
    if (rule(d) == 1) return true;
  return false;
}

// Segments that are no digit of the number: specks, parts of the next
// line, and a "1" standing apart from the digits.
bool SkipsSegment(const Decision& d) {
  const int ah = d.alpha_height();
  if (d.w() <= 8 && d.h() < ah / 2 && d.g() <= 1 && d.g(1) <= 1) return true;
  if (d.q > 0 && ah > 24 && d.h() > ah + 10 && std::abs(d.B() - d.B(-1)) <= 3 && std::abs(d.B() - d.B(1)) <= 3)
    return true;
  const int apart = std::max(kApartOneGap, d.alpha_width());
  return d.c0() == DigitClass(1) && d.records() > 5 && d.g() > apart && d.g(1) > apart;
}

// A "1" lost in a wide gap of the number (its ink too faint to be
// labelled) stands halfway between its neighbours.
void InsertLostOne(Decision& d) {
  if (!(d.records() >= 9 && d.g() > 40 && d.g(1) <= 10)) return;
  const CharRecord* p = d.P(1);
  const int right_of_last = p->left + p->width;
  const int x = std::clamp((right_of_last + d.L()) / 2, d.L() - 25, d.L() - 15);
  BoxResult one = d.single();
  one.classes[0] = DigitClass(1);
  const SegmentBox box{static_cast<int16_t>(x - 1), static_cast<int16_t>(d.T()), static_cast<int16_t>(x + 1),
                       static_cast<int16_t>(d.B())};
  AppendCharRecord(d.ctx.line, box, one, d.hanzi_width);
}

void WalkNumber(SegmentationContext& ctx, int start, int end, const MarkScores& score) {
  LineReadingState& line = ctx.line;
  int hw = line.stats.hanzi_width;
  int t = start;
  Decision d{ctx, t, end, hw};
  for (; t < end; ++t) {
    const int n = line.records.count;
    if (n > kMostNumberCharacters) return;
    if (n == 15 && StopAtFifteen(d, score)) return;
    if (n == 18 && StopAtEighteen(d)) return;
    ComputeSpans(ctx, t, end, hw, line.hub.pitch);
    AdjustRows(d);
    GlyphVector vector{};
    const int mode = t == end - 1 ? 1 : 0;
    // A block of touching digits too wide for the classifier still goes to
    // the number rules, which take its digits off one by one.
    const bool read = ClassifyDigitRange(ctx, t, t, BoxOf(ctx.segments, t), line.hub.single, mode, &vector) == 1;
    if (!NormalDigit(d) && RunNumberRules(d)) continue;
    if (!read) continue;
    if (SkipsSegment(d)) continue;
    if (d.s0() < 220 && d.h() > 12) LearnDigitTemplate(line.templates, t, t, d.c0(), vector);
    InsertLostOne(d);
    AppendTightRecord(ctx, t, t, line.hub.single, hw);
  }
}

}  // namespace

int LineDigitWidth(const SegmentationContext& ctx, int count) {
  std::array<int, kSegmentTableSize> widths{};
  std::size_t n = 0;
  const SegmentTable& t = ctx.segments;
  for (int i = 0; i < count && i < kSegmentTableSize; ++i)
    if (MarkIsDigitNotOne(t.code[At(i)])) widths[n++] = t.right[At(i)] - t.left[At(i)] + 1;
  if (n == 0) return ctx.line.stats.alpha_width;
  std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(n / 2),
                   widths.begin() + static_cast<std::ptrdiff_t>(n));
  return widths[n / 2];
}

void SegmentNumberLine(SegmentationContext& ctx, int count) {
  count = std::min(count, kSegmentTableSize - 10);
  if (count < 4) return;
  SegmentTable& t = ctx.segments;
  if (t.right[At(count - 1)] - t.left[0] < 100) return;
  ctx.line.classifier_context.bracket_flag = false;
  MarkScores score{};
  PrepareTable(ctx, count, score);
  const int end = FindNumberEnd(ctx, count);
  for (int i = end; i < end + 3; ++i) t.gap[At(i)] = 255;
  const int start = FindNumberStart(ctx, score, end);
  WalkNumber(ctx, start, end, score);
}

int SegmentNumberLineNew(SegmentationContext& ctx, int count) {
  count = std::min(count, kSegmentTableSize - 10);
  const int32_t span = count > 0 ? ctx.segments.right[At(count - 1)] - ctx.segments.left[0] : 0;
  if (count < 1 || span < 100 || (count < 4 && span < kTouchingNumberSpan)) return 0;
  ctx.line.classifier_context.bracket_flag = false;
  MarkScores score{};
  PrepareTable(ctx, count, score);
  int start = 0;
  for (int i = 0; i < std::min(count, 10); ++i)
    if (ctx.segments.gap[At(i)] >= 40) {
      start = i;
      break;
    }
  WalkNumber(ctx, start, count, score);
  return 0;
}

}  // namespace mirrit::idcard
