// The smallest cells and doubtful ones with a detached part: specks and
// stray dots away from the text body are dropped, tiny cells become ".",
// a pair read "Y" is merged, the first glyph of a wide rejected cell is
// peeled, and a cell is re-read without a detached top or its bottom rows.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/two_way_splits.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

// Whether a tiny cell (W and H below 5, i above 0) is a speck to drop. The
// neighbours are cells i-1 and i+1 (a copy of the last cell at the line's
// end).
bool IsSpeck(const LineContext& ctx, const CharCell& before, const CharCell& next) {
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  const int W = c.width, H = c.height, T = c.top, B = c.bottom, L = c.left, R = c.right;
  const int tp = before.top, tn = next.top, bp = before.bottom, bn = next.bottom;
  const int g = c.gap, g1 = GapOf(ctx, i + 1);
  const bool far_above_bottoms_10 = B < bp - 10 && B < bn - 10;

  if (W == 1 && H <= 2 && g1 <= 3 && g <= 2) {
    if (T > tp + 8 && T > tn + 8 && B < bp - 5 && B < bn - 5) return true;
    if (T >= tp && T >= tn && far_above_bottoms_10) return true;
    const LineResult& r = *ctx.result;
    return PairValid(ctx) && r.pair.extra[2] == '-' && r.pair.score[0] < 20;
  }
  if (LastChar(ctx) == '-') return true;
  if (W <= 2 && H <= 1 && g1 <= 3) {
    if (B <= tp - 3 && B <= tn - 3) return true;
    if (T >= tp && T != tn && far_above_bottoms_10) return true;
    if (T > tp + 8 && T > tn + 5 && B < bp - 7 && B < bn - 7) return true;
  }
  if (W > 3 || H > 2 || g1 > 3) {
    const int gm = GapOf(ctx, i - 1), g2 = GapOf(ctx, i + 2);
    if (i > 2 && W <= 2 && H < 2 && g >= 3 * gm && g1 >= 3 * g2 - 1 && g > 19 && g1 > 19) return true;
    return W == 1 && H <= 2 && g1 > 3 && g == 0 && B < bn - 12;
  }
  if (T > tp + 4 && T > tn + 4 && (far_above_bottoms_10 || (B < bp - 8 && B < bn - 8 && L < before.right))) {
    return true;
  }
  const std::optional<int> fl = TopRowAt(ctx, L), fr = TopRowAt(ctx, R);
  const std::optional<int> ml = BottomGapAt(ctx, L), mr = BottomGapAt(ctx, R);
  if (fl && fr && ml && mr && *fl != *fr && *ml != *mr && far_above_bottoms_10) return true;
  return LastChar(ctx) == '.';
}

}  // namespace

int DropSpecksAndPeelWidePart(LineContext& ctx, CurrentCharRecord& record) {
  const int i = ctx.index;
  const CharCell& c = CurrentCell(ctx);
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const int s0 = r.current.score[0], best = r.current.cls[0];
  int& ch = record.ch;

  const int d = r.digit_width;
  if (ch == 0 && c.width >= 61 && d >= 11 && CutInsideCell(ctx, c.left + d + 1)) {
    const BoxReading a = ReadCellColumns(ctx, c.left, c.left + d);
    if (IsWideCapChar(a.ch) && a.score <= 59) {
      AppendCellPart(ctx, a.ch, c.left, c.left + d, a.score);
      return TakeLeftPart(ctx, c.left + d + 1);
    }
  }
  // Only a pair reading made for this cell counts: the list keeps the
  // reading of an earlier cell until the pair is read again.
  if (ch == 0 && PairValid(ctx) && r.pair.cls[0] == 56 && r.pair.score[0] < 110) {
    return AppendGroup(ctx, 'Y', 1, 100);
  }
  if (ch == 0 && best == 141 && s0 < 70) {
    ch = ',';
    return 0;
  }
  const CharCell* before = CellAt(ctx, i - 1);
  const CharCell& next = ctx.cells[i + 1];
  if ((ch == ',' || ch == '.') && c.height <= 2 && c.width <= 2 && c.gap > 3 && next.width > 10 && before != nullptr &&
      c.bottom < before->top && c.bottom < 6) {
    return 1;
  }
  if (ch == 0 && c.width < 5 && c.height < 5 && std::abs(c.width - c.height) <= 1 && i > 0 && before != nullptr) {
    if (IsSpeck(ctx, *before, next)) return 1;
    ch = '.';
  }
  if (ch == 0 && best == 109 && s0 < 70) ch = 'c';

  const PieceSet& pieces = w.gap_pieces;
  if (pieces.count >= 2 && !PairValid(ctx) && c.width >= 61 && ch == 0 && pieces.ch[0] != 0 && pieces.score[0] <= 84 &&
      CutInsideCell(ctx, pieces.left[1])) {
    AppendCellPart(ctx, pieces.ch[0], pieces.left[0], pieces.right[0], pieces.score[0]);
    return TakeLeftPart(ctx, pieces.left[1]);
  }
  return 0;
}

int ReclassifyBelowDetachedTop(LineContext& ctx, int ch) {
  const int i = ctx.index;
  CharCell& c = CurrentCell(ctx);
  const LineResult& r = *ctx.result;
  const RememberedCut& cut = ctx.work->second_cut;
  const int s0 = r.current.score[0];
  if (!((s0 >= 75 && ch != 'L' && cut.score > 15 && cut.column != -1) || (ch == '.' && s0 > 55) ||
        (ch == 'L' && s0 > 70 && c.width > 10) || s0 >= 100)) {
    return 0;
  }

  CandidateList lower{};
  CharBox box{};
  const int lc = ClassifyLowerPart(ctx, i, &lower, &box);
  const int ls = lower.score[0];
  const CharCell& next = ctx.cells[i + 1];
  if ((IsAlnumChar(lc) && ls <= 40) || (lc == '8' && ls < s0 - 10) || (lc == '@' && ls <= 50) ||
      (lc == '-' && lower.cls[0] < 20 && IsWideCapChar(next.prepass_char) && next.best_score <= 39)) {
    c.top = box.top;
    c.height = static_cast<int16_t>(c.bottom - c.top + 1);
    AppendLineChar(ctx, lc, box.left, box.top, box.right, box.bottom, ls, i, i);
    return 1;
  }

  const BoxReading d = ReadBox(ctx, i, i, c.left, c.top, c.right, c.bottom - 2);
  int sd = d.score;
  // The cell before the line's first has no bottom: that test fails there.
  const CharCell* before = CellAt(ctx, i - 1);
  if (IsShortSmall(d.ch) && IsAscenderSmall(LastChar(ctx)) && before != nullptr && c.bottom == before->bottom &&
      sd < 40) {
    sd = 90;
  }
  if (ch == '/' && (d.ch == 'I' || d.ch == '1')) sd = 90;
  if ((d.ch == 'L' && c.width < 10 && r.capital_width > 13) || !IsAlnumChar(d.ch) || sd >= 40 || c.height < 13) {
    return 0;
  }
  c.bottom = d.tight.bottom;
  c.height = static_cast<int16_t>(c.bottom - c.top + 1);
  AppendLineChar(ctx, d.ch, d.tight.left, d.tight.top, d.tight.right, d.tight.bottom, sd, i, i);
  return 1;
}

}  // namespace mirrit::travel
