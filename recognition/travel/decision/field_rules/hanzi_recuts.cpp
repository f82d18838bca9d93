// Recutting hanzi across field cells: the end of the current hanzi is found
// inside the next cell or the one after, or one wide cell (two touching
// cells) is cut at a valley of its ink.
#include <cstdlib>
#include <vector>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

// The low byte alone decides, so ASCII characters fail, and the mask keeps the comparison correct
// for negative codes.
bool IsGbkChar(int ch) { return (ch & 0xFF) >= 0x81; }
bool GoodHanzi(const SpanResult& r) { return r.norm_score < 60 && IsHanziClass(r.cls[0]); }
// Both edge columns are excluded, so a cut here leaves columns of the cell on each side.
bool StrictlyInside(const CharCell& c, int n) { return c.left < n && n < c.right; }
// An unused slot marks a column not yet tried. OtherCuts uses this to skip a candidate that lands
// on an earlier one; a column without a slot is refused too.
bool Fresh(const FieldContext& ctx, int n) {
  const FieldColumnSlot* slot = SlotAt(ctx, n);
  return slot != nullptr && slot->in_use == 0;
}

// First peak above 2 of the top plus bottom gaps of the label of cell
// index + k over its box; 0 when none.
int FirstVerticalGapPeakOfCell(const FieldContext& ctx, int k) {
  const CharCell& c = CellK(ctx, k);
  const int label = ctx.index + k + 1;  // the pixel value of the cell
  const int rows = c.bottom - c.top + 1;
  std::vector<int> p;
  for (int x = c.left; x <= c.right; ++x) {
    // A column without a pixel of this cell keeps the full row count for both gaps, so it forms
    // the highest possible peak.
    int top = rows;
    int bottom = rows;
    for (int y = c.top; y <= c.bottom; ++y) {
      if (StripPixel(ctx, x, y) == label) {
        top = y - c.top;
        break;
      }
    }
    for (int y = c.bottom; y >= c.top; --y) {
      if (StripPixel(ctx, x, y) == label) {
        bottom = c.bottom - y;
        break;
      }
    }
    p.push_back(top + bottom);
  }
  const int n = static_cast<int>(p.size());
  // Looks for a rise and then the next fall; the peak is the last column before the fall. Gaps of
  // 0, 4, 4, 1 rise at 1, fall at 3 and give offset 2. A peak of 2 or less is skipped and the
  // search resumes after its fall.
  int o = 1;
  while (o < n) {
    int rise = -1;
    for (int x = o; x < n; ++x) {
      if (p[x] > p[x - 1]) {
        rise = x;
        break;
      }
    }
    if (rise < 0) return 0;
    int fall = -1;
    for (int x = rise + 1; x < n; ++x) {
      if (p[x] < p[x - 1]) {
        fall = x;
        break;
      }
    }
    // A rise that never falls again runs to the edge of the cell and does not count as a peak.
    if (fall < 0) return 0;
    if (p[fall - 1] > 2) return fall - 1;
    o = fall + 1;
  }
  return 0;
}

// Accepting the cut at n inside cell i+1.
int AcceptNextCellCut(FieldContext& ctx, int n, const SpanResult& r) {
  const SpanRecord* pair = SpanAt(ctx, 1);
  const CharCell& c0 = CellK(ctx, 0);
  // A cut at or before the left edge would store an empty box.
  if (pair == nullptr || n <= c0.left) return 0;
  // Column n already belongs to the remainder, so the stored box ends at n - 1 while the next cell
  // starts at n.
  StoreSpanResult(ctx, c0.left, pair->measures.top, n - 1, pair->measures.bottom, r);
  MoveLeftEdgeK(ctx, 1, n);
  // With overlapping cells the current one may reach past the cut. For cells 10 to 40 and 30 to 60
  // cut at 35, both now start at 35, and the lowered index brings the current cell up again.
  if (n < c0.right) {
    MoveLeftEdgeK(ctx, 0, n);
    --ctx.index;
  }
  return 1;
}

// The reading up to column n of cells i..i+k; null when the record cannot
// be had.
const SpanResult* UpTo(FieldContext& ctx, int k, int n) {
  SpanRecord* record = ReadUpToColumn(ctx, k, n);
  return record != nullptr ? &record->result : nullptr;
}

// Steps 5a to 5h: the alternatives after the cut one last width in.
int OtherCuts(FieldContext& ctx, int n1, const SpanResult& r) {
  const CharCell& c0 = CellK(ctx, 0);
  const CharCell& c1 = CellK(ctx, 1);
  const int lw = ctx.state->last_width;
  const int g1 = GapK(ctx, 1);
  const SpanRecord* pair = SpanAt(ctx, 1);
  if (pair == nullptr) return 0;
  // The second candidate lies one cell height in, on the assumption that a hanzi is about as wide
  // as it is tall.
  const int n2 = RefineFieldSplitColumn(ctx, c0.left, c1.right, c0.left + c0.height);
  if (StrictlyInside(c1, n2) && Fresh(ctx, n2)) {
    const SpanResult* q = UpTo(ctx, 1, n2);
    if (q == nullptr) return 0;
    if (q->cls[0] == 210 && g1 > 8) return 0;
    if (GoodHanzi(*q)) {
      StoreSpanResult(ctx, c0.left, pair->measures.top, n2 - 1, pair->measures.bottom, *q);
      // More than 9 columns left over keep the current cell alive with a new left edge; a smaller
      // rest is given up and the next cell starts at the cut instead.
      if (c0.right - n2 > 9) {
        MoveLeftEdgeK(ctx, 0, n2);
        --ctx.index;
      } else {
        MoveLeftEdgeK(ctx, 1, n2);
      }
      return 1;
    }
  }
  // A gap this wide rules out the remaining cuts: with a last width of 30 the limit is 18, so a
  // gap of 17 or more stops here.
  if (g1 + 1 >= lw * 3 / 5 && g1 > 5) return 0;
  const int n3 = RefineFieldSplitColumn(ctx, c0.left, c1.right, c0.left + ctx.state->estimated_width);
  if (StrictlyInside(c1, n3) && Fresh(ctx, n3)) {
    const SpanResult* q = UpTo(ctx, 1, n3);
    if (q == nullptr) return 0;
    if (GoodHanzi(*q)) return AcceptNextCellCut(ctx, n3, *q);
  }
  // The first cut is looked at again with looser limits for a few classes. The column may never
  // have been read, hence the checks on the slot and on the valid flag.
  const FieldColumnSlot* s1 = SlotAt(ctx, n1);
  if (s1 != nullptr && s1->in_use != 0 && s1->result->valid != 0) {
    const SpanResult& q = *s1->result;
    if ((q.norm_score < 90 && AnyOf(q.cls[0], {110, 976, 1263, 2913})) || (q.norm_score < 100 && q.cls[0] == 2368)) {
      return AcceptNextCellCut(ctx, n1, q);
    }
  }
  // The plain last-width column is tried without refinement, in case refining moved the first cut
  // away from it.
  const int n4 = c0.left + lw;
  if (StrictlyInside(c1, n4) && Fresh(ctx, n4)) {
    const SpanResult* q = UpTo(ctx, 1, n4);
    if (q == nullptr) return 0;
    if (q->norm_score < 64 && q->cls[0] < 3755) return AcceptNextCellCut(ctx, n4, *q);
  }
  const int n5 = c0.left + pair->measures.width / 2;
  if (StrictlyInside(c1, n5) && Fresh(ctx, n5) && g1 <= 10) {
    const SpanResult* q = UpTo(ctx, 1, n5);
    if (q == nullptr) return 0;
    if (r.cls[0] == 8838 && r.norm_score < 30 && q->cls[0] == 210 && g1 > 4) return 0;
    if (GoodHanzi(*q)) return AcceptNextCellCut(ctx, n5, *q);
  }
  // Refines the half-width column; if that returns the same column after it was read, Fresh skips
  // it.
  const int n6 = RefineFieldSplitColumn(ctx, c0.left, c1.right, n5);
  if (StrictlyInside(c1, n6) && Fresh(ctx, n6)) {
    const SpanResult* q = UpTo(ctx, 1, n6);
    if (q == nullptr) return 0;
    if (GoodHanzi(*q)) return AcceptNextCellCut(ctx, n6, *q);
  }
  if (c1.left < c0.right) {
    const int n7 = DeepestGapColumnInside(ctx, c1.left, c1.right);
    const SpanResult* q = UpTo(ctx, 1, n7);
    if (q == nullptr) return 0;
    // A very good reading is enough by itself; a middling one also needs the cut to fall within 5
    // columns of the place the last width predicts.
    if (q->norm_score < 30 || (q->norm_score < 70 && std::abs(n7 - lw - c0.left - 1) <= 5)) {
      return AcceptNextCellCut(ctx, n7, *q);
    }
    // At least 7 columns must remain after the cut, which keeps the scan below and the column n8
    // inside the next cell.
    if (c1.right < n7 + 7) return 0;
    int run = 0;
    const auto top7 = TopGapAt(ctx, n7);
    const auto sum7 = GapSumAt(ctx, n7);
    while (run < 7 && TopGapAt(ctx, n7 + run) == top7 && GapSumAt(ctx, n7 + run) == sum7) ++run;
    // A valley of at least 4 equal columns is flat enough to try its far end: a cut at 40 with a
    // run of 5 is tried again at 45.
    if (run < 4) return 0;
    const int n8 = n7 + run;
    const SpanResult* q8 = UpTo(ctx, 1, n8);
    if (q8 == nullptr) return 0;
    if (q8->cls[0] < 3755 && q8->norm_score < 65) return AcceptNextCellCut(ctx, n8, *q8);
  }
  return 0;
}

// Accepting the cut at u inside cell i+2.
int AcceptThirdCellCut(FieldContext& ctx, int u, const SpanResult& r) {
  const SpanRecord* triple = SpanAt(ctx, 2);
  const CharCell& c0 = CellK(ctx, 0);
  if (triple == nullptr || u <= c0.left) return 0;
  StoreSpanResult(ctx, c0.left, triple->measures.top, u - 1, triple->measures.bottom, r);
  MoveLeftEdgeK(ctx, 2, u);
  // The middle cell is used up by the stored hanzi, so the index moves onto it; the third cell
  // remains and now starts at the cut.
  ctx.index += 1;
  return 1;
}

}  // namespace

int CutHanziInsideNextCell(FieldContext& ctx) {
  const int i = ctx.index;
  if (i >= ctx.count - 1) return 0;
  const SpanRecord* single = SpanAt(ctx, 0);
  const SpanRecord* pair = SpanAt(ctx, 1);
  if (single == nullptr || pair == nullptr) return 0;
  const SpanResult& r = single->result;
  const CharCell& c0 = CellK(ctx, 0);
  const CharCell& c1 = CellK(ctx, 1);
  const int ch0 = c0.prepass_char;
  const int g0 = GapK(ctx, 0);
  const int g1 = GapK(ctx, 1);
  const CharCell* prev = FieldCellAt(ctx, i - 1);
  // A cell with wide gaps on both sides, between tightly set neighbours, stands as a symbol of its
  // own and is not extended.
  if (prev != nullptr && g0 > 10 && g1 > 10 && prev->gap < 4 && GapK(ctx, 2) < 4 && ch0 != 0) return 0;
  if (g0 > 10 && g1 > 10 && IsDotChar(ch0)) return 0;
  const FieldState& st = *ctx.state;
  const int w = c0.width;
  const int e = st.estimated_width;
  const int lw = st.last_width;
  // Positive when the cells overlap: a right edge of 40 and a next left edge of 38 give 2.
  const int ov = c0.right - c1.left;
  const int pair_w = pair->measures.width;
  // All three groups must hold: the cell is narrow or overlapped enough to be a part, the pair is
  // large enough to hold more than one hanzi or the overlap or narrowness suggests a cut, and the
  // pre-pass character is absent, stroke-like or two-byte.
  if (!((w < e - 1 || ov > 1) && ((st.narrow_flag != 0 && w <= 70) || ov > 9) &&
        (pair_w >= e + 5 || pair_w >= 60 || ov > 2 || w <= e / 3 + 1) &&
        (ch0 == 0 || AnyOf(ch0, {'1', 'l', 'I', '.', ','}) || IsGbkChar(ch0)))) {
    return 0;
  }
  if (g1 >= 15 && std::abs(c1.width - c1.height) <= 2 && g0 <= 4) return 0;
  if (w <= 3 && c0.height <= 3 && g1 >= 5 && g0 >= 5) return 0;
  // The next cell already has the width of a whole hanzi and stands clear of this one, so cutting
  // into it would damage it.
  if (std::abs(c1.width - lw) <= 2 && ((g1 > 9 && g0 < 5) || (g0 > 6 && g1 > 6))) return 0;
  if ((r.norm_score <= 75 && r.cls[0] == 8845) || (r.norm_score < 30 && r.cls[0] == 8839 && g1 > 12)) return 0;
  const int n1 = RefineFieldSplitColumn(ctx, c0.left, c1.right, c0.left + lw);
  if (StrictlyInside(c1, n1)) {
    SpanRecord* record = ReadUpToColumn(ctx, 1, n1);
    if (record == nullptr) return 0;
    SpanResult& q = record->result;
    // The score is changed in the record itself, and 100 fails every limit of this step. With a
    // last width of 30, class 210 is penalised from a gap of 14.
    if (q.cls[0] == 210 && q.norm_score > 45 && (g1 + 1 >= lw / 2 || g1 > 25)) q.norm_score = 100;
    if (r.norm_score < 25 && r.cls[0] == 8838 && q.norm_score > 55 && g1 > 2) return 0;
    if ((q.norm_score <= 63 && IsHanziClass(q.cls[0])) || (q.cls[0] == 3305 && q.norm_score < 75) ||
        ((q.cls[0] == 856 || q.cls[0] == 1303) && q.norm_score <= 79)) {
      return AcceptNextCellCut(ctx, n1, q);
    }
  }
  return OtherCuts(ctx, n1, r);
}

int CutHanziInsideThirdCell(FieldContext& ctx) {
  const int i = ctx.index;
  const FieldState& st = *ctx.state;
  if (!(i + 2 < ctx.count && st.narrow_flag != 0)) return 0;
  const SpanRecord* single = SpanAt(ctx, 0);
  const SpanRecord* pair = SpanAt(ctx, 1);
  const SpanRecord* triple = SpanAt(ctx, 2);
  if (single == nullptr || pair == nullptr || triple == nullptr) return 0;
  // Three cells no wider than one estimated hanzi plus 5 have no surplus to cut off.
  if (st.estimated_width + 5 >= triple->measures.width) return 0;
  const SpanResult& r = single->result;
  const CharCell& c0 = CellK(ctx, 0);
  const CharCell& c1 = CellK(ctx, 1);
  const CharCell& c2 = CellK(ctx, 2);
  const int lw = st.last_width;
  // The first route needs a weak or non-hanzi reading of a narrow first cell, which marks it as a
  // fragment.
  if ((r.norm_score > 80 || IsAsciiMixedClass(r.cls[0]) || r.cls[0] == 792 || r.cls[0] == 2168) &&
      c0.width < st.estimated_width - 5 && c0.width < 50 && (c1.width < 16 || c1.right - c2.left > 10)) {
    const int u = c0.left + lw;
    if (StrictlyInside(c2, u)) {
      const SpanResult* q = UpTo(ctx, 2, u);
      if (q == nullptr) return 0;
      if (GoodHanzi(*q)) return AcceptThirdCellCut(ctx, u, *q);
    }
    const int v = DeepestGapColumnInside(ctx, c2.left, c2.right);
    // The cut may lie at most 8 columns beyond the last width: from a left edge of 10 and a width
    // of 30, up to column 48.
    if (v - c0.left - lw < 9) {
      const SpanResult* q = UpTo(ctx, 2, v);
      if (q == nullptr) return 0;
      if ((q->norm_score < 75 && AnyOf(q->cls[0], {504, 3725, 4078})) || (q->norm_score < 55 && q->cls[0] < 3755)) {
        return AcceptThirdCellCut(ctx, v, *q);
      }
    }
  }
  // The second route is for touching cells far from their neighbours; the third cell may start
  // with a sliver of the current hanzi.
  if (r.norm_score > 65 && GapK(ctx, 1) <= 1 && c1.right >= c2.left && GapK(ctx, 0) > 25 && GapK(ctx, 3) > 30) {
    const int p = FirstVerticalGapPeakOfCell(ctx, 2);
    // Offset 0 means that no peak was found, and beyond 7 the part cut off would be more than a
    // sliver.
    if (p >= 1 && p <= 7) {
      const SpanResult* q = UpTo(ctx, 2, c2.left + p);
      if (q == nullptr) return 0;
      if (q->norm_score < 40 && q->cls[0] < 3755) return AcceptThirdCellCut(ctx, c2.left + p, *q);
    }
  }
  // The last route needs both joints to overlap by more than 3 columns.
  if (!(c1.left < c0.right - 3 && c2.left < c1.right - 3)) return 0;
  const int u = c0.left + lw;
  if (!StrictlyInside(c2, u)) return 0;
  const SpanResult* q = UpTo(ctx, 2, u);
  if (q == nullptr) return 0;
  const SpanResult* p = ReadingOf(pair);
  // A cut that misses the usual limit still counts if it keeps the pair's class and beats its
  // score by more than 20, as 65 does against 90, while the single cell reads badly.
  if (GoodHanzi(*q) ||
      (p != nullptr && q->norm_score < p->norm_score - 20 && q->cls[0] == p->cls[0] && r.norm_score >= 74)) {
    return AcceptThirdCellCut(ctx, u, *q);
  }
  return 0;
}

}  // namespace mirrit::travel
