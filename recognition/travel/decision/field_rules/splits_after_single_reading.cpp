// Late hanzi-path rules for a cell whose single reading is poor: cut a
// wide cell at a column of little ink, split off a narrow left piece or cut
// a cell several hanzi wide into equal pieces, and take back the merges of
// two to four cells when their readings beat the single one.
#include <cmath>
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

bool WideCap(int ch) { return IsWideCapChar(ch) != 0; }
bool WideCapClass(int cls) { return IsAsciiMixedClass(cls) && WideCap(MixedClassChar(cls)); }

// The current cell and the column profile around it.
struct CellView {
  // The bounds below are copied from the current cell once, at construction. A cut or a moved edge
  // does not reach them, so the steps return as soon as they have changed the cell instead of
  // going on with old columns.
  FieldContext& ctx;
  int L, T, R, B, w, h;
  explicit CellView(FieldContext& c)
      : ctx(c),
        L(CurrentFieldCell(c).left),
        T(CurrentFieldCell(c).top),
        R(CurrentFieldCell(c).right),
        B(CurrentFieldCell(c).bottom),
        w(CurrentFieldCell(c).width),
        h(CurrentFieldCell(c).height) {}
  // Columns outside the cell have no value here.
  bool Inside(int x) const { return x >= L && x <= R; }
  // A missing value counts as 0 here, the same as a column without a gap, so comparisons of
  // neighbouring columns test Inside first.
  int Top(int x) const { return TopGapAt(ctx, x).value_or(0); }
  // The sum holds the gap above the ink and the gap below it, so taking the top gap away leaves
  // the bottom one: 14 with a top gap of 5 gives 9.
  int Bottom(int x) const { return GapSumAt(ctx, x).value_or(0) - Top(x); }
  int Sum(int x) const { return GapSumAt(ctx, x).value_or(0); }
  SpanResult Read(int x0, int x1) const { return ReadBox(ctx, ctx.index, ctx.index, x0, T, x1, B); }
};

// Moves the current cell's left edge to x with its rows recomputed and goes
// back one cell; 0 when nothing would be left.
int TrimAndRevisit(FieldContext& ctx, int x) {
  const CharCell& c = CurrentFieldCell(ctx);
  // An x at or before the left edge would take nothing away, and the step back would meet the same
  // cell again. An x equal to right is allowed and keeps one column.
  if (x <= c.left || x > c.right) return 0;
  TrimCellK(ctx, 0, x);
  // From cell 0 the index becomes -1, so nothing may look at the current cell until the index has
  // moved on.
  --ctx.index;
  return 1;
}

// Step 2: the middle cut; sets *mid to its column.
int MiddleCut(CellView& v, SpanResult& a, SpanResult& bk, int* mid) {
  // The reading left in a outlives a return of 0: the later steps measure their own cuts against
  // it.
  FieldContext& ctx = v.ctx;
  int x = RefineFieldSplitColumn(ctx, v.L, v.R, v.L + v.w / 2);
  // Column x goes over to the left piece where the outline jumps right after it. Bottom gaps of 12
  // and 6 under equal top gaps give -6, which is below -5, and move x by one.
  if (v.Inside(x + 1) && ((v.Bottom(x + 1) - v.Bottom(x) < -5 && v.Top(x + 1) >= v.Top(x)) ||
                          (v.Bottom(x + 1) >= v.Bottom(x) && v.Top(x + 1) - v.Top(x) > 6))) {
    ++x;
  }
  *mid = x;
  // *mid is already set here, so it can name a column for which nothing was read; the caller
  // therefore asks for a.valid as well.
  if (x <= v.L) return 0;
  a = v.Read(v.L, x - 1);
  bk = v.Read(x, v.R);
  const bool hanzi_a = IsHanziClass(a.cls[0]);
  const bool hanzi_b = IsHanziClass(bk.cls[0]);
  // Both halves may read as far off as 80, but one of them must be at 70 or nearer: 78 with 70 is
  // cut, 78 with 72 is not.
  if (hanzi_a && hanzi_b && a.norm_score <= 80 && bk.norm_score <= 80 && std::min(a.norm_score, bk.norm_score) <= 70 &&
      a.cls[0] != 2929 && a.cls[0] != 5334) {
    // The deepest top gap of the five columns from x, inside the cell.
    const int n = std::min(5, v.R - x + 1);
    const int y = x + FirstDeepestTopGapIndex(ctx, x, n);
    // The cut moves on to the deepest top gap only if the bottom gap also falls by more than 10
    // there. y > x keeps y - 1 within the columns searched.
    if (y > x && v.Bottom(y) - v.Bottom(y - 1) < -10) x = y;
    return CutCurrentCellAt(ctx, x + 1, x, a);
  }
  // R - x > 14 asks for a right piece of at least 16 columns.
  if (hanzi_a && bk.cls[0] == 8843 && a.norm_score <= 70 && bk.norm_score < 5 && v.R - x > 14) {
    return CutCurrentCellAt(ctx, x + 1, x, a);
  }
  // These class pairs are taken without a look at either score. Both halves are stored, so the
  // cell is used up and is not revisited.
  if (((a.cls[0] == 3331 || a.cls[0] == 2479) && bk.cls[0] == 157) ||
      ((a.cls[0] == 386 || a.cls[0] == 1077) && bk.cls[0] == 1023)) {
    StoreSpanResult(ctx, v.L, v.T, x - 1, v.B, a);
    StoreSpanResult(ctx, x, v.T, v.R, v.B, bk);
    return 1;
  }
  // One half backs the other here: each pair of classes has its own two limits, and only the
  // reading of the left half is handed to the cut.
  if (((a.cls[0] == 8865 || a.cls[0] == 8897) && a.norm_score <= 39 && bk.norm_score <= 79 && hanzi_b) ||
      (WideCapClass(a.cls[0]) && a.norm_score < 30 && bk.norm_score < 40 && hanzi_b) ||
      (a.norm_score < 40 && hanzi_a && WideCapClass(bk.cls[0]) && bk.norm_score < 45) ||
      (a.cls[0] == 458 && a.norm_score <= 89 && bk.norm_score <= 44 && hanzi_b)) {
    return CutCurrentCellAt(ctx, x + 1, x, a);
  }
  return 0;
}

// Step 3: a cut one hanzi from the left.
int OneHanziCut(CellView& v, const SpanResult& a, int s1) {
  FieldContext& ctx = v.ctx;
  const int lw = ctx.state->last_width;
  int x = v.L + lw;
  // Level gaps up to x - 1 that both fall by more than 8 at x mean that taller ink begins at x.
  // The first box read below includes column x, so x steps back to keep that ink out.
  if (v.Inside(x - 2) && v.Inside(x) && v.Top(x - 1) - v.Top(x) > 8 && v.Bottom(x - 1) - v.Bottom(x) > 8 &&
      v.Top(x - 1) == v.Top(x - 2) && v.Bottom(x - 1) == v.Bottom(x - 2)) {
    --x;
  } else if (v.Inside(x + 3) && v.Sum(x + 1) - v.Sum(x) > 15 && v.Sum(x + 2) - v.Sum(x + 1) > 5 &&
             v.Sum(x + 3) < v.Sum(x + 2)) {
    // x + 2 is a peak of the gap sum, so a column of little ink: sums of 10, 26, 32 and 30 from x
    // on rise by 16 and 6 and then fall.
    x += 2;
  }
  SpanResult bk = v.Read(v.L, std::min(x, v.R));
  if (bk.norm_score < 45 && IsHanziClass(bk.cls[0]) && CutCurrentCellAt(ctx, x, x - 1, bk)) return 1;
  if (bk.norm_score < 85) {
    // The shift moves the cut only. bk stays the reading of the box before it, and the refined
    // search further down starts from the shifted x.
    if (v.Inside(x + 2) && v.Top(x + 1) == v.Top(x) && v.Top(x + 2) < v.Top(x + 1) && v.Bottom(x) < v.Bottom(x + 1) &&
        v.Bottom(x + 1) == v.Bottom(x + 2)) {
      x += 2;
    }
    if ((bk.cls[0] == 2011 || bk.cls[0] == 320) && CutCurrentCellAt(ctx, x, x - 1, bk)) return 1;
  }
  x = RefineFieldSplitColumn(ctx, v.L, v.R, x);
  if (x > v.L) {
    bk = v.Read(v.L, x - 1);
    if (bk.norm_score < 50 && IsHanziClass(bk.cls[0]) && CutCurrentCellAt(ctx, x, x - 1, bk)) return 1;
    // A hanzi may read up to 2 worse than the middle cut's left piece: with a at 70 and the single
    // reading at 81, 72 is cut and 73 is not. The two listed classes may go up to 95, but only
    // where a and the single reading are both very poor.
    if (((bk.norm_score < a.norm_score + 3 && bk.norm_score <= 72 && s1 >= 81 && IsHanziClass(bk.cls[0])) ||
         (bk.norm_score <= 95 && a.norm_score >= 100 && s1 >= 121 && (bk.cls[0] == 2427 || bk.cls[0] == 1535))) &&
        CutCurrentCellAt(ctx, x, x - 1, bk)) {
      return 1;
    }
    const int next = CharK(ctx, 1);
    if (bk.norm_score <= 80 && bk.cls[0] == 8875 && IsUpperChar(next) != 0 && IsCapWithDistinctSmall(next) != 0 &&
        CutCurrentCellAt(ctx, x, x - 1, bk)) {
      return 1;
    }
  }
  // When x ends up exactly one last width from the left, the column 3 to the left of it gets a try
  // of its own.
  if (v.L + lw == x) {
    x -= 3;
    if (x > v.L) {
      bk = v.Read(v.L, x - 1);
      if (bk.norm_score <= 49 && IsHanziClass(bk.cls[0]) && CutCurrentCellAt(ctx, x, x - 1, bk)) return 1;
    }
  }
  return 0;
}

// Steps 4 and 5: cuts one estimated width or one cell height from the left.
int WidthAndHeightCuts(CellView& v, const SpanResult& a, int s1) {
  FieldContext& ctx = v.ctx;
  const int lw = ctx.state->last_width;
  const int e = ctx.state->estimated_width;
  // An estimate equal to half the cell or to the last width is left out, because steps 2 and 3
  // start their search at those columns. In a cell of 80 an estimate of 40 is skipped.
  if (v.w >= e + 7 && e != v.w / 2 && e != lw) {
    const int x = RefineFieldSplitColumn(ctx, v.L, v.R, v.L + e);
    if (x > v.L) {
      const SpanResult bk = v.Read(v.L, x - 1);
      const int s = bk.norm_score;
      const int c = bk.cls[0];
      // Class 8880 needs 59 where other classes need 69, and both must also beat a. Class 8899 is
      // judged by its own score alone.
      if (((s1 > 80 &&
            ((s < a.norm_score && s <= 69 && c != 8880 && c != 8899) || (s < a.norm_score && s <= 59 && c == 8880))) ||
           (s <= 49 && c == 8899)) &&
          CutCurrentCellAt(ctx, x, x - 1, bk)) {
        return 1;
      }
    }
  }
  if (v.w >= v.h + 7 && v.h != v.w / 2 && v.h != lw) {
    const int x = RefineFieldSplitColumn(ctx, v.L, v.R, v.L + v.h);
    if (x > v.L) {
      const SpanResult bk = v.Read(v.L, x - 1);
      if (bk.norm_score < a.norm_score && bk.norm_score < 60 && s1 > 75 && CutCurrentCellAt(ctx, x, x - 1, bk)) {
        return 1;
      }
    }
    // The second try is the plain column without refinement, skipped when the refined search ended
    // on it. Cells wider than 120 take a hanzi up to 65 here even if a reads better.
    const int n = v.L + v.h - 1;
    if (n != x && n > v.L) {
      const SpanResult bk = v.Read(v.L, n - 1);
      if (((bk.norm_score < a.norm_score && bk.norm_score < 50) ||
           (v.w > 120 && IsHanziClass(bk.cls[0]) && bk.norm_score <= 65)) &&
          CutCurrentCellAt(ctx, n, n - 1, bk)) {
        return 1;
      }
    }
  }
  return 0;
}

// Step 7: Latin pieces at the cell's left.
int LatinPieces(CellView& v, SpanResult& a, int s1, int c1) {
  FieldContext& ctx = v.ctx;
  const int lw = ctx.state->last_width;
  const bool region = EngineFlags().FieldRegionFlag != 0;
  if (s1 < 55 && c1 >= 8853 && c1 <= 8855) return 0;
  // A third of the width, rounded up: a cell of 40 gives a left piece of 14 columns and a right
  // piece of 26.
  const int n = v.L + (v.w + 2) / 3;
  bool half_width_next = false;
  if (n > v.L && n <= v.R) {
    a = v.Read(v.L, n - 1);
    const SpanResult bk = v.Read(n, v.R);
    const auto both = [&]() {
      StoreSpanResult(ctx, v.L, v.T, n - 1, v.B, a);
      StoreSpanResult(ctx, n, v.T, v.R, v.B, bk);
      return 1;
    };
    if (WideCapClass(a.cls[0])) {
      if (bk.norm_score < 67 || bk.cls[0] == 976) return both();
      if (a.norm_score < 30 && IsAsciiMixedClass(bk.cls[0]) && IsCapWithDistinctSmall(MixedClassChar(bk.cls[0])) != 0 &&
          IsUpperChar(MixedClassChar(a.cls[0])) != 0 && bk.norm_score < 80 && s1 > 100 &&
          CutCurrentCellAt(ctx, n + 1, n, a)) {
        return 1;
      }
    }
    if (region && a.cls[0] >= 8846 && a.cls[0] <= 8855) {
      if (a.cls[0] == 8847) {
        if (a.norm_score < 60 && bk.norm_score < 50 && bk.cls[0] < 3755) return both();
        half_width_next = true;
      } else if (a.norm_score <= 45 && CutCurrentCellAt(ctx, n + 1, n, a)) {
        return 1;
      }
    }
    if (!half_width_next && IsThinStrokeClass(a.cls[0]) && a.norm_score < 60 && bk.norm_score < 50 &&
        bk.cls[0] < 3755) {
      return both();
    }
  }
  const int x = v.L + lw / 2;
  if (x > v.L) {
    a = v.Read(v.L, x - 1);
    const int ch = MixedClassChar(a.cls[0]);
    if (a.norm_score < 40 && (IsDigitClassNoOne(a.cls[0]) ||
                              (IsAsciiMixedClass(a.cls[0]) && (ch == '0' || IsCapWithDistinctSmall(ch) != 0)))) {
      if (CutCurrentCellAt(ctx, x, x - 1, a)) return 1;
    }
    // With a last width of 40 the cell must be wider than 100 for this class.
    if (a.cls[0] == 8878 && a.norm_score <= 50 && v.w > 5 * lw / 2 && CutCurrentCellAt(ctx, x, x - 1, a)) return 1;
  }
  if (region) {
    // A flat thin part at the left is dropped and the rest read again.
    if (x - v.L > 6 && InkRowSpan(ctx, v.L, v.T + 3, x - 1, v.B) <= 6 && x <= v.R) {
      MoveLeftEdgeK(ctx, 0, x);
      --ctx.index;
      return 1;
    }
    if (x - v.L > 9 && InkRowSpan(ctx, v.L + 1, v.T, x - 3, v.B) <= 6 && x - 1 <= v.R) {
      MoveLeftEdgeK(ctx, 0, x - 1);
      --ctx.index;
      return 1;
    }
  }
  if (x > v.L) a = v.Read(v.L, x - 1);
  const CharCell* prev = FieldCellAt(ctx, ctx.index - 1);
  // The width of a digit from 2 to 9 just before is tried last, and only if it differs from the
  // two widths already read above.
  if (ctx.index == 0 || prev == nullptr || !(prev->prepass_char >= '2' && prev->prepass_char <= '9') ||
      prev->width == lw / 2 || prev->width == (v.w + 2) / 3) {
    return 0;
  }
  const int right = v.L + prev->width;
  // The piece is stored before the cell is trimmed, and TrimAndRevisit refuses an empty rest, so a
  // column to the right of the piece must exist.
  if (right + 1 > v.R) return 0;
  CandidateList latin{};
  ctx.ops->recog_latin_cell(ctx.strip, ctx.width, ctx.index, v.L, v.T, right, v.B, &latin, ctx.option);
  const int k = latin.cls[0];
  if ((k == 15 || (k >= 17 && k <= 24)) && latin.score[0] < 200) {
    StoreFixedClassCell(ctx, kLatinClassBase + k, v.L, v.T, right, v.B, 0);
    return TrimAndRevisit(ctx, right + 1);
  }
  return 0;
}

// Splits off columns L..m+1 with `a`; the rest of the cell is read again.
int SplitOff(CellView& v, int m, const SpanResult& a) {
  // The reading of L..m is stored one column wider: with L = 100 and m = 112 it fills 100..113 and
  // the rest starts at 114. Testing before the store means that a refused split leaves no piece
  // behind.
  if (m + 2 > v.R) return 0;
  StoreSpanResult(v.ctx, v.L, v.T, m + 1, v.B, a);
  return TrimAndRevisit(v.ctx, m + 2);
}

}  // namespace

// The single reading must have been made already, as it is only looked up here. The first step
// that changes the cell ends the rule. Steps 3 to 6 use the middle cut's left piece in a, and
// LatinPieces overwrites it, so that step has to come last.
int SplitCellAtInkValleys(FieldContext& ctx) {
  const SpanRecord* single = SpanAt(ctx, 0);
  if (single == nullptr) return 0;
  const SpanResult& r1 = single->result;
  const int s1 = r1.norm_score;
  const int c1 = r1.cls[0];
  CellView v(ctx);
  const int lw = ctx.state->last_width;
  // A cell hardly wider than the last one is left alone unless it reads at 120 or worse: with a
  // last width of 40 this covers cells up to 43 columns.
  if (v.w < lw + 4 && v.w <= 49 && s1 <= 119) return 0;
  // Left alone are flat bars and small cells that are not wide for their height, such as 20 by 15
  // with 42 < 45.
  if ((4 * v.h < v.w && v.h <= 4) || (v.w <= 29 && 2 * v.w + 2 < 3 * v.h && v.w < lw + 7)) return 0;
  if (s1 < 30 && IsAsciiMixedClass(c1) && (WideCap(MixedClassChar(c1)) || MixedClassChar(c1) == 'J')) return 0;
  SpanResult a{};
  SpanResult bk{};
  int mid = -1;
  if (v.w < 5 * ctx.state->estimated_width) {
    if (MiddleCut(v, a, bk, &mid) != 0) return 1;
  }
  if ((v.w - lw > 25 || GapK(ctx, 1) <= 29) && v.w >= lw + 6 && lw != v.w / 2) {
    if (OneHanziCut(v, a, s1) != 0) return 1;
  }
  if (WidthAndHeightCuts(v, a, s1) != 0) return 1;
  // The middle column gets a second chance on its left half alone once the cuts at other widths
  // have failed. a.valid keeps out a cell for which step 2 read nothing.
  if (a.valid != 0 && a.norm_score <= 59 && IsHanziClass(a.cls[0]) && s1 >= 81 && mid >= 1 &&
      CutCurrentCellAt(ctx, mid + 1, mid, a)) {
    return 1;
  }
  return LatinPieces(v, a, s1, c1);
}

// Tests on a left piece come first. The equal division stands last because it asks nothing of its
// readings and stores whatever the pieces read as.
int SplitWideCellIntoPieces(FieldContext& ctx) {
  const SpanRecord* single = SpanAt(ctx, 0);
  if (single == nullptr) return 0;
  const SpanResult& r1 = single->result;
  const int s1 = r1.norm_score;
  const int c = r1.cls[0] >= 8831 && r1.cls[0] <= 8931 ? MixedClassChar(r1.cls[0]) : 0;
  CellView v(ctx);
  const FieldState& st = *ctx.state;
  // With an estimate of 40 a cell needs 78 columns to go on; an estimate of 120 or more lifts this
  // limit.
  if (v.w < 2 * st.estimated_width - 2 && st.estimated_width < 120) return 0;
  if (std::abs(v.w - v.h) < v.w / 6 && s1 <= 64) return 0;
  if (WideCap(c) && s1 <= 45) {
    StoreSpanCell(ctx, ctx.index, ctx.index, v.L, v.T, v.R, v.B, r1);
    return 1;
  }
  if (GapK(ctx, 0) > 30 && GapK(ctx, 1) > 40 && std::abs(v.h - v.w) < v.h / 10) return 0;
  if (v.h <= 11) return 0;
  int m = DeepestGapColumnInside(ctx, v.L, v.R);
  SpanResult a = v.Read(v.L, m);
  const CharCell* prev = FieldCellAt(ctx, ctx.index - 1);
  const FieldCell* last = LastOutput(ctx);
  if (((a.cls[0] == 8839 && a.norm_score < 85) || (a.cls[0] == 8844 && a.norm_score < 20)) && SplitOff(v, m, a)) {
    return 1;
  }
  if (last != nullptr && prev != nullptr && IsAsciiMixedClass(last->cls[0]) && WideCap(prev->prepass_char) &&
      a.norm_score < 35 && IsThinStrokeClass(a.cls[0]) && SplitOff(v, m, a)) {
    return 1;
  }
  if (a.norm_score <= 64) {
    if ((a.cls[0] == 8903 || a.cls[0] == 8904) && HasBlankRowAfterInkInUpperPart(ctx, v.L, v.T, m + 1, v.B) != 0 &&
        SplitOff(v, m, a)) {
      return 1;
    }
    if (prev != nullptr && a.cls[0] == 8855 && WideCap(prev->prepass_char) && SplitOff(v, m, a)) return 1;
  }
  // A second column, chosen by the top gap alone, is tried for one class only.
  m = DeepestTopGapColumnInside(ctx, v.L, v.R);
  a = v.Read(v.L, m);
  if (a.norm_score < 30 && a.cls[0] == 8856 && SplitOff(v, m, a)) return 1;

  const int lw = st.last_width;
  if (lw <= 0) return 0;
  // The number of last widths in the cell, rounded up from a fraction of 0.6: for a last width of
  // 40, 103 columns give 595 / 200 = 2 pieces and 104 give 600 / 200 = 3. A result of 1 stores the
  // cell whole.
  const int n = (5 * v.w + 2 * lw) / (5 * lw);
  if (n > 10 || n <= 0) return 0;
  const FieldCell* first = OutputAt(ctx, 0);
  if (EngineFlags().FieldRegionFlag != 0 && first != nullptr && lw > first->width + 2) return 0;
  // Piece k runs from x_k to x_(k+1) - 1, the last one to the cell's right.
  int x = v.L;
  // Each edge is worked out from the whole width, so rounding errors do not add up: 100 columns in
  // 3 pieces come out as 33, 34 and 33.
  for (int k = 0; k < n; ++k) {
    const int next =
        v.L +
        static_cast<int>(std::lround(static_cast<float>(v.w) * static_cast<float>(k + 1) / static_cast<float>(n)));
    const int right = k == n - 1 ? v.R : std::min(next - 1, v.R);
    if (right >= x) StoreSpanResult(ctx, x, v.T, right, v.B, v.Read(x, right));
    x = right + 1;
  }
  return 1;
}

// The offset given to AppendSpan is that of the last cell, so 1, 2 and 3 merge two, three and four
// cells. Readings of longer spans can be null, and each test checks the ones it uses.
int MergeAfterSingleReading(FieldContext& ctx) {
  const int i = ctx.index;
  if (i + 1 >= ctx.count) return 0;
  const SpanRecord* sp1 = SpanAt(ctx, 0);
  SpanRecord* sp2 = SpanAt(ctx, 1);
  const SpanRecord* sp3 = SpanAt(ctx, 2);
  const SpanRecord* sp4 = SpanAt(ctx, 3);
  if (sp1 == nullptr || sp2 == nullptr) return 0;
  const SpanResult* r2 = ReadingOf(sp2);
  const SpanResult* r3 = ReadingOf(sp3);
  const SpanResult* r4 = ReadingOf(sp4);
  const int s1 = sp1->result.norm_score;
  const auto g = [&](int k) { return GapK(ctx, k); };
  const CharCell& k0 = CellK(ctx, 0);
  const CharCell& k1 = CellK(ctx, 1);
  const CharCell& k2 = CellK(ctx, 2);
  if (i + 3 < ctx.count && r4 != nullptr) {
    // The second alternative looks at no score, only at cells that touch and a clear gap after
    // them. In the third, four cells may read 1 worse than each shorter span: against 80, 81
    // passes and 82 does not.
    const int dl4 = sp4->measures.last_width_diff;
    const int s4 = r4->norm_score;
    if ((dl4 < 2 && s4 < 85) || (dl4 < 3 && g(1) == 0 && g(3) == 0 && k1.right >= k2.left && g(4) > 5) ||
        (dl4 <= 4 && r2 != nullptr && r3 != nullptr &&
         ((s4 < s1 + 2 && s4 < r2->norm_score + 2 && s4 < r3->norm_score + 2) ||
          ((r4->cls[0] == 3547 || r4->cls[1] == 3547) && r2->norm_score > 90 && r3->norm_score > 90)))) {
      return AppendSpan(ctx, 3, *r4);
    }
  }
  if (k0.width <= 6 && k0.height <= 6 && r2 != nullptr && r2->cls[0] >= 8863 && r2->cls[0] <= 8888 &&
      r2->norm_score <= 40) {
    return AppendSpan(ctx, 1, *r2);
  }
  // Cells that share columns but no rows stand one above the other. The pair is read here and its
  // result taken from sp2, since r2 was fetched earlier and may be null.
  if (k1.left < k0.right && (k1.bottom < k0.top || k0.bottom < k1.top)) {
    ReadSpan(ctx, 1);
    const SpanResult& p = sp2->result;
    if (p.norm_score <= 60 && (p.cls[0] == 8856 || p.cls[0] == 8859)) return AppendSpan(ctx, 1, p);
  }
  if (i + 2 >= ctx.count || r3 == nullptr) return 0;
  const SpanMeasures& m3 = sp3->measures;
  const int s3 = r3->norm_score;
  const int ch1 = CharK(ctx, 1);
  const int ch2 = CharK(ctx, 2);
  const auto accept3 = [&]() { return AppendSpan(ctx, 2, *r3); };
  // Touching cells of about the last width with a clear gap after them are merged whatever the
  // score.
  if (r3->cls[0] <= 3754 && m3.last_width_diff <= 4 && g(1) == 0 && g(2) == 0 && g(3) >= 5) return accept3();
  const int lw = ctx.state->last_width;
  // A first cell of two thirds of the last width or more is too wide for a fragment: against 40, a
  // width of 27 gives 81 >= 80 and ends the rule, while 26 goes on.
  if (3 * k0.width >= 2 * lw || m3.width >= lw + 5 || (k0.height <= 2 && k1.height < 3)) return 0;
  if (EngineFlags().FieldRegionFlag != 0 && k0.height - k2.height > 2 && k1.height <= 4 && i >= ctx.count - 4 &&
      r3->cls[0] == 8846 && k2.height + 2 >= 3 * k2.width) {
    return 0;
  }
  // A fourth cell that nearly touches and improves the reading has to be tried before the tests
  // below settle for three.
  if (i + 3 < ctx.count && g(1) + g(2) + g(3) <= 1 && sp4 != nullptr && sp4->measures.last_width_diff <= 1 &&
      r4 != nullptr && r4->norm_score < s3 && r4->norm_score < 100) {
    return AppendSpan(ctx, 3, *r4);
  }
  if (g(1) <= 2 && g(2) <= 2 && ch1 == 0 && ch2 == 0) return accept3();
  if (!WideCap(ch1) && !WideCap(ch2) && g(1) <= 9 && m3.last_width_diff <= 6 && s3 <= 84 && s1 > 70) return accept3();
  if (g(1) == 0 && g(2) == 0 && s3 < s1 && k1.width <= 3 && k1.height <= 3 && k2.width <= 3 && k2.height <= 3) {
    return accept3();
  }
  if (m3.last_width_diff > 3 || IsDigitChar(ch1) != 0 || IsDigitChar(ch2) != 0 || r2 == nullptr) return 0;
  // Without support from shape or gaps, the three must read nearer than both the single cell and
  // the pair.
  if (s3 < s1 && s3 < r2->norm_score) return accept3();
  if (r3->cls[0] == 3331 && r2->norm_score > 80 && s1 > 90) return accept3();
  return 0;
}

}  // namespace mirrit::travel
