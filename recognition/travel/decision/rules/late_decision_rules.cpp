// The last rules of the chain: they mostly change the character the loop is
// about to append. Rejected cells are decided from their classes and
// shapes, a "y" hanging below a short small letter is taken whole, stray
// dots and over-wide strokes are dropped.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/two_way_splits.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

bool IsClassIn(int cls, std::initializer_list<int> set) {
  for (const int k : set) {
    if (k == cls) return true;
  }
  return false;
}

}  // namespace

// Returns 0 on every path: a recognised "y" is written into the record and the loop goes on with
// it. The cell must start more than five rows above the previous one and end more than five rows
// below it.
int ExtendToDescenderY(LineContext& ctx, CurrentCharRecord& record) {
  const int i = ctx.index;
  const CharCell* prev = CellAt(ctx, i - 1);
  if (i == 0 || prev == nullptr || record.ch != 0) return 0;
  CharCell& c = CurrentCell(ctx);
  if (!(prev->top > c.top + 5 && c.bottom > prev->bottom + 5)) return 0;
  const int last = LastChar(ctx);
  if (!IsShortSmall(last) && !IsSmallLikeCap(last)) return 0;
  const BoxReading y = ReadBox(ctx, i, i, c.left, prev->top, c.right, c.bottom);
  if (y.ch == 'y' && y.score < 40) {
    record.ch = 'y';
    ctx.result->current.score[0] = static_cast<int16_t>(y.score);
    // The cell shrinks to the rows that were read: with a top of 10, a bottom of 50 and a previous
    // top of 20, the new top is 20 and the height 31.
    c.top = prev->top;
    c.height = static_cast<int16_t>(c.bottom - c.top + 1);
  }
  return 0;
}

// The tests run in order and the first match wins. Those that set ch return 0 so that the loop
// continues with it; an empty result with nothing to append ends in 1. Some tests also replace a
// character that was already read.
int ResolveRejectedCell(LineContext& ctx, CurrentCharRecord& record) {
  CharCell& c = CurrentCell(ctx);
  const LineResult& r = *ctx.result;
  const LineWorkState& w = *ctx.work;
  const CandidateList& list = r.current;
  const int k0 = list.cls[0], k1 = list.cls[1], k2 = list.cls[2];
  const int s0 = list.score[0], s1 = list.score[1];
  const int W = c.width, H = c.height, T = c.top;
  int& ch = record.ch;

  // A "J" starting more than five rows below the capital top and nearly square does not have a
  // capital's shape, so a lower-case second candidate takes its place.
  if (ch == 'J' && T - r.capital_top > 5 && std::abs(W - H) <= 3 && IsLowerChar(LatinClassChar(k1)) &&
      r.capital_top > 0) {
    ch = LatinClassChar(k1);
    return 0;
  }
  if (k0 == 134) {
    ch = 'W';
    return 0;
  }
  if (ch == 0) {
    if (k0 == 23 && (k1 == 33 || k2 == 33) && T == r.band_top) {
      ch = 'B';
      return 0;
    }
    if (k0 == 25 && W < 8) {
      ch = ':';
      return 0;
    }
    if (IsClassIn(k0, {16, 20, 23, 40, 45, 47, 54, 56, 64, 65, 70, 75, 77, 79, 82, 83, 85, 86, 87, 88, 91})) {
      ch = LatinClassChar(k0);
      return 0;
    }
    if (k0 == 62 && 2 * H < W && H < 8) {
      ch = '-';
      return 0;
    }
    if (k0 == 44 || (k1 == 44 && k0 >= 130 && k0 <= 141)) {
      ch = 'M';
      return 0;
    }
  }
  if (ch == 0 && H >= 2 * W && HasBlankRowInUpperPart(ctx, c.left, c.top, c.right, c.bottom)) {
    ch = ':';
    return 0;
  }
  // Applies to a character already read as well: a cell three rows high and ten columns wide
  // passes, since 9 < 10, provided the best score is 101 or more.
  if (s0 >= 101 && 3 * H < W && H <= 4) {
    ch = '-';
    return 0;
  }
  const PieceSet& pieces = w.gap_pieces;
  // The cut is checked before anything is appended, so the first piece is not added unless the
  // rest can be taken up from the second.
  if (pieces.count > 1 && IsWideCapChar(pieces.ch[0]) && s0 > 100 && pieces.score[0] < 95 &&
      CutInsideCell(ctx, pieces.left[1])) {
    AppendCellPart(ctx, pieces.ch[0], pieces.left[0], pieces.right[0], pieces.score[0]);
    return TakeLeftPart(ctx, pieces.left[1]);
  }
  // Here the second piece is the reliable one. The first is still appended to keep its place in
  // the line, as "*" if it was not read.
  if (IsWideCapChar(pieces.ch[1]) && s0 > 100 && pieces.count >= 2 && pieces.score[1] <= 39 &&
      CutInsideCell(ctx, pieces.left[1])) {
    AppendCellPart(ctx, pieces.ch[0] != 0 ? pieces.ch[0] : '*', c.left, pieces.right[0], pieces.score[0]);
    return TakeLeftPart(ctx, pieces.left[1]);
  }
  if (ch == 0) {
    if (!IsAlnumChar(LatinClassChar(k0)) && k1 == 33) {
      ch = 'B';
      return 0;
    }
    // The narrow-pair memo of the middle-column split, valid for this cell
    // only.
    if (w.narrow_valid != 0 && IsWideCapChar(w.narrow_first_ch) && IsWideCapChar(w.narrow_second_ch) &&
        CutInsideCell(ctx, w.narrow_cut)) {
      AppendCellPart(ctx, w.narrow_first_ch, c.left, w.narrow_cut, 100);
      return TakeLeftPart(ctx, w.narrow_cut);
    }
    return 1;
  }
  // The second class has to be close behind: with s0 = 72, s1 may be at most 76. The cell must
  // also rise three or more rows above the capital top.
  if (ch == '8' && k1 == 5 && s0 > 70 && s1 - s0 < 5 && T - r.capital_top <= -3 && r.capital_top <= 4) ch = '&';
  return 0;
}

// A return of 1 drops the mark, and 0 keeps it, possibly changed. The next cell is read without a
// check, so the cell list needs an entry after the current one.
int DropStrayMark(LineContext& ctx, CurrentCharRecord& record) {
  const int i = ctx.index;
  CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  const LineResult& r = *ctx.result;
  const CharBox* last = LastBox(ctx);
  const int prev = LastChar(ctx);
  const int W = c.width, H = c.height, T = c.top, B = c.bottom;
  int& ch = record.ch;

  if (last != nullptr && ch == '.') {
    if (IsSmallWithDistinctCap(prev) && T > last->bottom + 4) return 1;
    if (IsSmallWithDistinctCap(next.prepass_char) && T > next.bottom + 3) return 1;
    if (H == 1 && W <= 2) {
      if (IsDescenderSmall(prev) && T > last->bottom + 2) return 1;
      // A speck one to three rows below the previous character's top, touching or nearly touching
      // it but well clear of a much lower next cell, is taken as part of that character's edge.
      const int below_top = T - last->top;
      if (below_top >= 1 && below_top <= 3 && GapOf(ctx, i) <= 1 && GapOf(ctx, i + 1) > 4 && next.top > B + 4) {
        return 1;
      }
    }
  }
  // Both limits count: for a typical width of 10 the mark is dropped from 41 columns on, for 15
  // from 46 on.
  if ((ch == '!' || ch == ',' || ch == '.' || ch == '1' || ch == 'I') && W > 40 && W > 3 * r.typical_width) return 1;
  if (ch == '=' && c.right - 1 >= c.left) {
    // The cell's last column is ignored in this search. If the first ink then lies more than five
    // rows down, one bar is left: with T = 20, f = 27 and B = 30 it becomes a "-" four rows high.
    const int f = FirstLabelRow(ctx.band, ctx.width, c.left, T, c.right - 1, B, i, i);
    if (f - T > 5) {
      ch = '-';
      c.top = static_cast<int16_t>(f);
      c.height = static_cast<int16_t>(B - f + 1);
    }
  }
  // The stroke starts above both neighbours and ends more than five rows above their bottoms, so
  // it does not stand on the line like an "I".
  if (last != nullptr && ch == 'I' && last->bottom > B + 5 && T < last->top && next.bottom > B + 5 && T < next.top &&
      IsSmallWithDistinctCap(prev)) {
    return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
