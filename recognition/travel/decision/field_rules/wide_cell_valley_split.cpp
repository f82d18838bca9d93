// A wide hanzi-path cell cut at a valley of its ink: the part left of the
// deepest gap is appended when it reads as a digit, a bracket, a stroke or
// a hanzi of the last width, and the rest of the cell is read again.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

bool IsZeroClass(int cls) { return cls == 8846 || cls == 8973; }
// 8847 lies between the two groups and does not count as a digit here.
bool IsDigitOrZero(int cls) { return IsZeroClass(cls) || (cls >= 8848 && cls <= 8855); }

// The box is copied when the object is built, so it no longer matches the cell after EmitAndTrim
// or CutAt succeeds. Callers therefore return at once after a success.
struct Valley {
  FieldContext& ctx;
  const SpanResult& r;
  int L, T, R, B, w, h;
  Valley(FieldContext& c, const SpanResult& single)
      : ctx(c),
        r(single),
        L(CurrentFieldCell(c).left),
        T(CurrentFieldCell(c).top),
        R(CurrentFieldCell(c).right),
        B(CurrentFieldCell(c).bottom),
        w(CurrentFieldCell(c).width),
        h(CurrentFieldCell(c).height) {}
  SpanResult Read(int x0, int x1) const { return ReadBox(ctx, ctx.index, ctx.index, x0, T, x1, B); }
  // At L nothing would be cut off, and past R nothing would remain.
  bool Usable(int x) const { return x > L && x <= R; }
  // Appends u over [L, box_right] and trims the cell to start at x; 0 when
  // nothing of the cell would be left.
  int EmitAndTrim(const SpanResult& u, int box_right, int x) const {
    // Tested before anything is stored, so a 0 leaves the output and the cell unchanged and the
    // caller can try its next case.
    if (!Usable(x)) return 0;
    StoreSpanResult(ctx, L, T, box_right, B, u);
    TrimCellK(ctx, 0, x);
    // Stepping back makes the advance after this rule land on the same cell, now shorter.
    --ctx.index;
    return 1;
  }
  // Moves the cell's left edge to x (its width only) and reads it again.
  int CutAt(int x) const {
    if (!Usable(x)) return 0;
    MoveLeftEdgeK(ctx, 0, x);
    --ctx.index;
    return 1;
  }
};

// Steps 4 to 9 on the part left of the deepest gap t; 1 when done, 0 to
// go on with the top-gap steps.
int LeftOfValley(Valley& v, int t) {
  FieldContext& ctx = v.ctx;
  const int lw = ctx.state->last_width;
  const SpanResult u = v.Read(v.L, t);
  const int s = u.norm_score;
  const int c = u.cls[0];
  // Both parts must be more than 8 columns wide, which keeps a thin sliver from passing as a
  // character.
  const bool sides = t - v.L > 8 && v.R - t > 8;
  // With L = 10 and t = 22 the output covers 10 to 22 and the cell restarts at 23. If t is the
  // right edge, emit gives 0 and the tests go on.
  const auto emit = [&]() { return v.EmitAndTrim(u, t, t + 1); };
  if (s < 55 && IsDigitOrZero(c) && sides && emit()) return 1;
  if (c == 8922 && t - v.L < 5 && v.h > 18 && lw * 3 < 2 * v.w &&
      HasBlankRowAfterInkInUpperPart(ctx, v.L, v.T, t, v.B) != 0 && emit()) {
    return 1;
  }
  if (c == 8855 && s <= 66 && sides && emit()) return 1;
  if (s < 30 && AnyOf(c, {8845, 8878, 8980}) && sides && emit()) return 1;
  // The left part must match the last width within one column: from L = 10 and a last width of 30,
  // t may be 39 to 41. The whole cell must also read badly.
  if (c <= 3754 && s <= 59 && std::abs(t - lw - v.L) <= 1 && v.r.norm_score >= 71 && emit()) return 1;
  if (s < 62 && t - v.L < 15 && AnyOf(c, {8838, 8839, 8897})) {
    const SpanResult right = v.Read(t, v.R);
    // A good hanzi on the right confirms the cut, or a left score of 15 or less does so alone. The
    // cut lies one column further right than in emit.
    if (((right.norm_score < 60 && IsHanziClass(right.cls[0])) || s <= 15) && v.EmitAndTrim(u, t + 1, t + 2)) return 1;
  }
  if (c == 540 && s <= 75 && emit()) return 1;
  // Here the cut must fall within 3 columns of the middle, so a cell from 10 with width 60 allows
  // t from 37 to 43.
  if (IsHanziClass(c) && s <= 73 && v.r.norm_score >= 111 && std::abs(t - v.w / 2 - v.L) <= 3 && emit()) return 1;
  const FieldCell* last = LastOutput(ctx);
  if (c == 8903 && t - v.L <= 4 && v.h >= 21 && last != nullptr && last->cls[0] >= 8832 &&
      HasBlankRowAfterInkInUpperPart(ctx, v.L, v.T, t, v.B) != 0 && emit()) {
    return 1;
  }
  if (IsThinStrokeClass(c) && s < 45) {
    const SpanResult right = v.Read(t + 1, v.R);
    if (right.cls[0] == 254 && right.norm_score < 61 && emit()) return 1;
  }
  if (s <= 80 && v.r.norm_score >= 120 && v.w > 2 * v.h && v.w > lw * 3 / 2 && c == 8875 && emit()) return 1;
  // CutAt stands last in the condition because it changes the cell; the tests before it must all
  // have held.
  if (t - v.L > 6 && InkRowSpan(ctx, v.L, v.T, t, v.B) <= 3 && c == 3222 && v.CutAt(t)) return 1;  // a stroke dropped
  const SpanResult rest = v.Read(t, v.R);
  if (rest.norm_score <= 60 && IsDigitOrZero(rest.cls[0]) && t - v.L <= 8) {
    // The index is not stepped back, as the stored remainder finishes the cell.
    StoreSpanResult(ctx, t, v.T, v.R, v.B, rest);
    return 1;  // the sliver left of t is dropped
  }
  return 0;
}

}  // namespace

// A pair that reads as the same class with a better width is taken whole first. Otherwise a wide
// cell is tried at its deepest gap, then at gaps seen from the top, and last as two characters
// spread over two cells. A success leaves the index so that the next advance reaches the first ink
// not yet used.
int SplitWideCellAtValley(FieldContext& ctx) {
  const int i = ctx.index;
  const SpanRecord* single = SpanAt(ctx, 0);
  if (single == nullptr) return 0;
  const SpanResult& r = single->result;
  const SpanRecord* pair = SpanAt(ctx, 1);
  const SpanResult* p = ReadingOf(pair);
  if (i + 1 < ctx.count && p != nullptr && p->cls[0] == r.cls[0] &&
      pair->measures.last_width_diff < single->measures.last_width_diff) {
    return AppendSpan(ctx, 1, *p);
  }
  const FieldState& st = *ctx.state;
  if (st.wide_flag == 0) return 0;
  Valley v(ctx, r);
  // Only a cell that is both narrow and fairly well read is left alone; a wide one goes on even
  // with a good score.
  if (v.w <= 23 && r.norm_score <= 90) return 0;
  const int lw = st.last_width;
  int t = DeepestGapColumnInside(ctx, v.L, v.R);
  // A column equal to L means there is no valley to cut at.
  if (t != v.L && LeftOfValley(v, t) != 0) return 1;

  const int l = DeepestTopGapColumnInside(ctx, v.L, v.R);
  if (l != t && v.L + 3 < l && l < v.R - 3) {
    const SpanResult u = v.Read(v.L, l);
    const int s = u.norm_score;
    const int d = std::abs(l - lw - v.L);
    const int ch = MixedClassChar(u.cls[0]);
    // The looser the width match, the stricter the scores. With L = 10, a last width of 30 and l =
    // 45, d is 5, so the left part needs 39 or less and the whole cell 106 or more.
    if (((s <= 39 && IsHanziClass(u.cls[0]) && r.norm_score >= 106 && d <= 7) ||
         (s <= 59 && IsHanziClass(u.cls[0]) && r.norm_score >= 101 && d <= 1) ||
         (s < 15 && IsAsciiMixedClass(u.cls[0]) && r.norm_score > 70 &&
          (ch == '0' || IsSmallWithDistinctCap(ch) != 0)) ||
         (u.cls[0] == 8839 && s <= 49 && r.norm_score >= 131)) &&
        v.EmitAndTrim(u, l + 1, l + 2)) {
      return 1;
    }
    // Even when nothing was emitted, the search for two digits below works up to this column
    // instead of the deepest gap.
    t = l;
  }
  if (v.L + 10 < t) {
    const int m = DeepestTopGapColumnInside(ctx, v.L, t);
    if (v.L + 6 < m && m < t - 6) {
      const SpanResult u = v.Read(v.L, m - 1);
      const SpanResult right = v.Read(m, t);
      // Usable is tested before storing, since a CutAt that failed after two outputs would leave
      // them beside the uncut cell. With L = 10, m = 25 and t = 40 the outputs are 10 to 24 and 25
      // to 40, and the cell restarts at 41.
      if (u.norm_score < 45 && right.norm_score < 45 && (IsDigitOrZero(u.cls[0]) || u.cls[0] == 8877) &&
          IsDigitOrZero(right.cls[0]) && v.Usable(t + 1)) {
        StoreSpanResult(ctx, v.L, v.T, m - 1, v.B, u);
        StoreSpanResult(ctx, m, v.T, t, v.B, right);
        return v.CutAt(t + 1);
      }
    }
  }
  // Unlike the other searches, this gives an offset from L, not a column.
  const int k = FirstTopGapRiseFall(ctx, v.L, v.R);
  if (r.norm_score > 140 && v.L + 6 < v.L + k && v.L + k < v.R - 13) {
    const SpanResult u = v.Read(v.L, v.L + k);
    if (u.norm_score < 40 && (IsDigitOrZero(u.cls[0]) || u.cls[0] == 8909) && v.Usable(v.L + k + 1)) {
      StoreSpanResult(ctx, v.L, v.T, v.L + k - 1, v.B, u);
      return v.CutAt(v.L + k + 1);
    }
  }
  if (pair == nullptr || !(i < ctx.count - 2)) return 0;
  const CharCell& c1 = CellK(ctx, 1);
  const int half = pair->measures.width / 2;
  // The pair must be about two last widths wide, with its cells meeting and the third cell as wide
  // as one half: a pair of 62 beside a last width of 30 gives halves of 31.
  if (!(std::abs(half - lw) <= 5 && v.R >= c1.left && std::abs(CellK(ctx, 2).width - half) <= 2)) return 0;
  const int m = (v.L + c1.right) / 2;
  const SpanResult u = ReadBox(ctx, i, i + 1, v.L, pair->measures.top, m, pair->measures.bottom);
  const SpanResult right = ReadBox(ctx, i, i + 1, m, pair->measures.top, c1.right, pair->measures.bottom);
  // The right half must read well by itself, while the left only has to beat the reading of the
  // uncut cell.
  if (right.norm_score > 45 || right.cls[0] > 3755 || !(u.norm_score < r.norm_score)) return 0;
  StoreSpanResult(ctx, v.L, pair->measures.top, m, pair->measures.bottom, u);
  StoreSpanResult(ctx, m + 1, pair->measures.top, c1.right, pair->measures.bottom, right);
  // Both cells are used up, so the index moves to the second one.
  ctx.index += 1;
  return 1;
}

}  // namespace mirrit::travel
