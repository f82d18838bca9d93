// Rules that take a cell read as ",", ":", "@" or "." for a piece of a glyph
// the segmentation broke up: they read it together with the cells after it
// and append the whole glyph over every cell it covers.
#include <algorithm>
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/cell_cut.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/line_text_view.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/cell_group_reading.h"
#include "recognition/travel/decision/rules/line_rules.h"
#include "recognition/travel/decision/rules/two_way_splits.h"
#include "recognition/travel/decision/text_tests.h"

namespace mirrit::travel {
namespace {

int BestScore(const LineContext& ctx) { return ctx.result->current.score[0]; }

}  // namespace

// A lower score is a better reading. The tests run in turn, and the first one that passes appends
// its glyph and ends the rule; 0 means nothing was appended.
int MergeCommaFragments(LineContext& ctx, int ch) {
  if (ch != ',') return 0;
  const CharCell& c = CurrentCell(ctx);
  const LineWorkState& w = *ctx.work;
  const LineResult& r = *ctx.result;
  const int i = ctx.index, s0 = BestScore(ctx);
  const CharCell* next = CellAt(ctx, i + 1);
  if (next == nullptr) return 0;
  const int pair_w = w.pair_width;

  // This flat-fragment test allows a gap of 3, so it has to stand before the exit below, which
  // lets only gaps up to 2 through.
  if (pair_w < 20 && c.height < 3 && c.width < 5 && c.top == next->top && GapOf(ctx, i + 1) <= 3) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (IsWideCapChar(p) && s <= s0 && s < 30) return AppendGroup(ctx, p, 1, s);
    // A digit may score up to 54 here, because the prepass already read the next cell as the same
    // digit and the pair is no wider than a digit.
    if (p == static_cast<uint8_t>(next->prepass_char) && s < 55 && p >= '2' && p <= '8' && r.digit_width >= pair_w) {
      return AppendGroup(ctx, p, 1, s);
    }
  }
  if (GapOf(ctx, i + 1) > 2) return 0;

  const CharCell* before1 = CellAt(ctx, i - 1);
  const CharCell* before2 = CellAt(ctx, i - 2);
  // Two touching cells follow and the next one alone reads badly, which suggests three pieces of
  // one glyph.
  const bool touching_three = GapOf(ctx, i + 1) == 0 && GapOf(ctx, i + 2) == 0 && r.lookahead.score[0] > 70;
  // A third W in a row is accepted with small gaps, provided that more than 4 columns separate the
  // group from what follows.
  const bool after_two_w = i > 2 && before1 != nullptr && before2 != nullptr && before1->prepass_char == 'W' &&
                           before2->prepass_char == 'W' && GapOf(ctx, i + 1) <= 2 && GapOf(ctx, i + 2) <= 1 &&
                           GapOf(ctx, i + 3) > 4;
  if (w.triple_width < 32 && (touching_three || after_two_w)) {
    const BoxReading g = ReadGroup(ctx, 2, c.left, UnionOf(ctx, 2).right);
    if (g.ch == 'W' && g.score < 50) return AppendGroup(ctx, 'W', 2, g.score);
  }

  if (pair_w < 30 && c.height >= 7) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    // The second way sets no limit on the pair's own score. It relies on two poor single readings
    // and a nearly square box: 12 wide and 10 high passes, 17 wide and 12 high does not.
    const bool w_shape =
        (s < 52 && pair_w < 20) || (r.lookahead.score[0] > 85 && s0 > 50 && std::abs(pair_w - w.pair_height) <= 3 &&
                                    w.pair_height < 13 && pair_w > 10);
    if (p == 'W' && w_shape) return AppendGroup(ctx, 'W', 1, s);
    if (IsSmallWithDistinctCap(p) && s < 35 && pair_w < 10) return AppendGroup(ctx, p, 1, s);
    // The next cell must reach more than two comma heights lower: with a height of 7, its bottom
    // lies at least 15 rows below this one's.
    if (IsCapWithDistinctSmall(p) && s < 45 && s0 > 60 && 2 * c.height < next->bottom - c.bottom) {
      return AppendGroup(ctx, p, 1, s);
    }
  }

  // A very wide pair may hold a W in its left third with other glyphs after it. For a width of 66
  // the W is read over the first 22 columns.
  if (pair_w > 60 && c.height >= 7) {
    const int m = c.left + pair_w / 3;
    const BoxReading g = ReadGroup(ctx, 1, c.left, m - 1);
    if (g.ch == 'W' && g.score < 60) {
      // Column m goes to the W although the reading stopped before it, so the remainder starts at
      // m + 1 and no column is used twice.
      AppendLineChar(ctx, 'W', c.left, w.pair_top, m, w.pair_bottom, g.score, i, i + 1);
      StartCellAt(ctx, 1, m + 1);
      return 1;
    }
  }

  // Both readings must belong to this cell: a list left from an earlier
  // cell is not valid for it.
  if (PairValid(ctx) && r.lookahead.extra[3] != 0 && r.lookahead.extra[2] == '/' && r.pair.extra[2] == '/' &&
      pair_w <= 5 && r.pair.score[0] <= r.lookahead.score[0] + 1 && GapOf(ctx, i + 1) == 0) {
    // The joined reading may be at most one point worse than that of the next cell alone.
    return AppendGroup(ctx, '/', 1, r.pair.score[0]);
  }
  return 0;
}

int MergeColonIntoThree(LineContext& ctx, int ch) {
  // A valid pair reading ends the rule, so it acts only while the pair of this cell is still
  // unread.
  if (ch != ':' || GapOf(ctx, ctx.index + 1) > 1 || PairValid(ctx)) return 0;
  // With a digit width of 12, only pairs 11 to 13 columns wide are tried.
  if (std::abs(ctx.work->pair_width - ctx.result->digit_width) > 1) return 0;
  int p = 0;
  const int s = ReadPairScore(ctx, &p);
  return p == '3' && s < 55 ? AppendGroup(ctx, '3', 1, s) : 0;
}

int MergeAtSignFragments(LineContext& ctx, int ch) {
  const int i = ctx.index, n = ctx.count;
  if (i + 1 >= n) return 0;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];
  const int s0 = BestScore(ctx);

  // The longest group is tried first, since a shorter merge would leave the remaining fragments
  // behind as cells of their own.
  if (ch == '@' && GapOf(ctx, i + 1) <= 1) {
    if (i + 3 < n && WidthOf(ctx, i + 2) <= 2 && GapOf(ctx, i + 1) == 0 && GapOf(ctx, i + 2) == 0 &&
        GapOf(ctx, i + 3) == 0 && ctx.work->quad_width < 28 && GapOf(ctx, i + 4) > 3) {
      const BoxReading g = ReadGroup(ctx, 3, c.left, ctx.cells[i + 3].right);
      if (g.ch == '@' && g.score < s0) return AppendGroup(ctx, '@', 3, g.score);
    }
    if (i + 2 < n && WidthOf(ctx, i + 2) <= 2 && GapOf(ctx, i + 2) == 0) {
      const BoxReading g = ReadGroup(ctx, 2, c.left, next.right);
      if (g.ch == '@' && g.score < s0 - 5) return AppendGroup(ctx, '@', 2, g.score);
    }
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (p == '@') {
      if (s < s0 - 5 || s < 40) return AppendGroup(ctx, '@', 1, s);
      // A next cell of at most 3 by 3 is taken in whatever the pair scores, being too small to
      // count against the merge.
      if (next.width <= 3 && next.height <= 3) return AppendGroup(ctx, '@', 1, s);
      // The merge is refused only when both flags hold. With s0 50, s 52, no gap before the next
      // cell and 8 columns after it, weak is true but apart is false, so the pair still merges.
      const bool weak = next.left >= c.right || s0 < 76 || next.width > 4 || s >= 90;
      const bool apart = GapOf(ctx, i + 1) != 0 || GapOf(ctx, i + 2) < 6 || s >= s0 + 5;
      if (!(weak && apart)) return AppendGroup(ctx, '@', 1, s);
    }
  }

  // From here to the end of this test ch is not consulted: the overlap of the two cells and the
  // pair reading decide alone.
  if (c.right - 1 >= next.left && ctx.work->pair_width <= 30) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (((p == '0' || p == 'E') && s < 40) || (p == '@' && s < 90)) return AppendGroup(ctx, p, 1, s);
  }

  // The opposite case: a doubtful "@" may be one cell that also holds a touching "I", so it is cut
  // instead of merged.
  if (ch == '@' && s0 > 55) {
    PieceSet& pieces = ctx.work->gap_pieces;
    pieces.count = SplitAtGapPeaks(ctx, c.left, c.top, c.right, c.bottom, i, pieces.left, pieces.right);
    if (pieces.count == 2) {
      for (int k = 0; k < 2; ++k) {
        const BoxReading piece = ReadCellColumns(ctx, pieces.left[k], pieces.right[k]);
        pieces.ch[k] = piece.ch;
        pieces.score[k] = piece.score;
      }
      // With s0 80 a first piece scoring 45 is good enough, as it improves on the whole cell by
      // more than 30.
      if (pieces.ch[0] == '@' && pieces.ch[1] == 'I' && (pieces.score[0] < 40 || pieces.score[0] < s0 - 30) &&
          pieces.score[1] < 40) {
        AppendCellPart(ctx, '@', pieces.left[0], pieces.right[0], pieces.score[0]);
        return TakeLeftPart(ctx, pieces.left[1]);
      }
    }
    // The set is shared through the work state, and FillPiecesWhenEmpty returns a filled one as it
    // stands, so a failed attempt must leave it empty.
    pieces.count = 0;
  }

  // Six touching pieces; a cell past the line's copies has no gap and no
  // width, so the test fails there.
  const CharCell* sixth = CellAt(ctx, i + 5);
  if (sixth == nullptr || GapOf(ctx, i + 1) != 0 || GapOf(ctx, i + 2) != 0 || GapOf(ctx, i + 4) != 0 ||
      GapOf(ctx, i + 5) != 0 || GapOf(ctx, i + 3) > 1 || sixth->right - c.left > 25 || WidthOf(ctx, i + 4) > 2 ||
      sixth->width > 2) {
    return 0;
  }
  const LineResult& r = *ctx.result;
  // The box takes the rows of the whole band, which spares a union of the six cells' own tops and
  // bottoms.
  const BoxReading g = ReadBox(ctx, i, i + 5, c.left, r.band_top, sixth->right, r.band_bottom);
  if (g.ch != '@') return 0;
  AppendLineChar(ctx, '@', c.left, r.band_top, sixth->right, r.band_bottom, g.score, i, i + 5);
  // The append does not cover this step: the index has to reach the last of the six cells, or the
  // absorbed ones would be visited again.
  ctx.index += 5;
  return 1;
}

int ResolveDotBeforeStroke(LineContext& ctx, int ch) {
  const int i = ctx.index;
  if (ch != '.' || i + 1 >= ctx.count || GapOf(ctx, i + 1) > 2) return 0;
  const CharCell& c = CurrentCell(ctx);
  const CharCell& next = ctx.cells[i + 1];

  if (next.best_score > 65 && next.prepass_char == '4' && next.width < 8 && next.height >= 2 * c.height) {
    // The profile answers an offset within the range it was given, so that range's left edge is
    // added back to get a band column.
    const int x =
        next.left + 1 + DeepestTopGapColumnFirst(ctx, next.left + 1, next.top, next.right, next.bottom, i + 1);
    if (next.left + 1 < x && x < next.right) {
      const BoxReading a = ReadGroup(ctx, 1, c.left, x);
      const BoxReading b = ReadBox(ctx, i + 1, i + 1, x + 1, next.top, next.right, next.bottom);
      LineTextView view(*ctx.result);
      const int len = view.length();
      if (IsDigitFreePairText(view.text(), len) && len > 4 && a.ch == '0' && a.score < 45 && b.ch == 'I' &&
          b.score <= 35) {
        // Only the "0" is appended. The reading of the right part as "I" served as a check, and
        // the remainder from x + 1 becomes the cell to read next.
        AppendLineChar(ctx, '0', c.left, ctx.work->pair_top, x, ctx.work->pair_bottom, a.score, i, i + 1);
        StartCellAt(ctx, 1, x + 1);
        return 1;
      }
    }
  }

  if (c.height <= 6 && ctx.work->pair_width <= 12) {
    int p = 0;
    const int s = ReadPairScore(ctx, &p);
    if (p != 'J') return 0;
    // The first cell of a line has no text before it to support a "J", so the limit is 45 there
    // instead of 50.
    if (s <= 45 && i == 0) return AppendGroup(ctx, 'J', 1, s);
    LineTextView view(*ctx.result);
    const int len = view.length();
    // The length test keeps the start index from going negative; comparing the last three
    // characters then asks whether the text so far ends in "BEI".
    if (s <= 50 && len >= 3 && StartsWithText(view.text_from(len - 3), "BEI")) return AppendGroup(ctx, 'J', 1, s);
  }
  return 0;
}

}  // namespace mirrit::travel
