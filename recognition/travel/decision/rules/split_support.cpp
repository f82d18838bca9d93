/*
 * Cuts the current cell into pieces at the peaks of a column profile, reads them, and keeps the
 * results in the line's work state for later rules. Splitting fills the edges and clears the
 * readings; a separate pass then supplies characters and scores. A nonzero count or a column other
 * than -1 marks a stored result that is returned unchanged, so this state must be reset before
 * another cell is handled. CellSplit copies the cell's edges and score once and appends parts over
 * its full rows.
 */
#include "recognition/travel/decision/rules/split_support.h"

#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/gap_profiles.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/two_way_splits.h"

namespace mirrit::travel {

PieceSet& PieceSetOf(LineContext& ctx, PieceKind kind) {
  switch (kind) {
    case PieceKind::kBottomGap: return ctx.work->bottom_gap_pieces;
    case PieceKind::kTopGap: return ctx.work->top_gap_pieces;
    case PieceKind::kGap: break;
  }
  return ctx.work->gap_pieces;
}

int SplitCellIntoPieces(LineContext& ctx, PieceKind kind) {
  const CharCell& c = CurrentCell(ctx);
  PieceSet& p = PieceSetOf(ctx, kind);
  const int i = ctx.index;
  int n = 0;
  switch (kind) {
    case PieceKind::kGap: n = SplitAtGapPeaks(ctx, c.left, c.top, c.right, c.bottom, i, p.left, p.right); break;
    case PieceKind::kBottomGap:
      n = SplitAtBottomGapPeaks(ctx, c.left, c.top, c.right, c.bottom, i, p.left, p.right);
      break;
    case PieceKind::kTopGap: n = SplitAtTopGapPeaks(ctx, c.left, c.top, c.right, c.bottom, i, p.left, p.right); break;
  }
  if (n < 0) n = 0;
  // The count is kept within 0 and kMaxPieces, so loops that trust it stay inside the arrays.
  if (n > kMaxPieces) n = kMaxPieces;
  // Cleared readings keep an earlier cell's characters from passing as those of the new pieces
  // when no reading follows.
  for (int k = 0; k < n; ++k) p.ch[k] = p.score[k] = 0;
  p.count = n;
  return n;
}

void ReadEveryPiece(LineContext& ctx, PieceSet& p) {
  const CharCell& c = CurrentCell(ctx);
  for (int k = 0; k < p.count && k < kMaxPieces; ++k) {
    const BoxReading r = ReadBox(ctx, ctx.index, ctx.index, p.left[k], c.top, p.right[k], c.bottom);
    p.ch[k] = r.ch;
    p.score[k] = r.score;
  }
}

int FillPiecesWhenEmpty(LineContext& ctx, PieceKind kind, int lo, int hi) {
  PieceSet& p = PieceSetOf(ctx, kind);
  if (p.count != 0) return p.count;
  const int n = SplitCellIntoPieces(ctx, kind);
  // With a range of 2 to 3, four pieces are stored but left unread, and a later call with a wider
  // range returns them still at 0 because the set is no longer empty.
  if (n >= lo && n <= hi) ReadEveryPiece(ctx, p);
  return n;
}

int RememberDeepestTopGapCut(LineContext& ctx) {
  RememberedCut& cut = ctx.work->second_cut;
  if (cut.column != -1) return cut.column;
  const CharCell& c = CurrentCell(ctx);
  const int x = c.left + DeepestTopGapColumn(ctx, c.left, c.top, c.right, c.bottom, ctx.index);
  cut.column = x;
  // A cut on either edge would leave no real division, so it is stored as unreadable with the poor
  // score 255; the column is still kept, which prevents a second search.
  if (c.left < x && x < c.right) {
    const BoxReading r = ReadBox(ctx, ctx.index, ctx.index, c.left, c.top, x, c.bottom);
    cut.ch = r.ch;
    cut.score = r.score;
  } else {
    cut.ch = 0;
    cut.score = 255;
  }
  return x;
}

CellSplit::CellSplit(LineContext& context) : ctx(context), i(context.index) {
  const CharCell& c = CurrentCell(context);
  L = c.left;
  T = c.top;
  R = c.right;
  B = c.bottom;
  W = c.width;
  H = c.height;
  // These are copies: a later change to the cell or its score does not reach this object, while
  // appends go through the live context.
  S0 = context.result->current.score[0];
}

void CellSplit::Append(int ch, int a, int b, int score) { AppendLineChar(ctx, ch, a, T, b, B, score, i, i); }

int CellSplit::Two(const BoxReading& a, int a0, int a1, const BoxReading& b, int b0, int b1) {
  // The left part goes first, so that the text keeps its reading order. Both parts carry the same
  // cell's label, so the index does not move.
  Append(a.ch, a0, a1, a.score);
  Append(b.ch, b0, b1, b.score);
  return 1;
}

int CellSplit::CutAt(int x) { return TakeLeftPart(ctx, x); }

int CellSplit::FirstInkRow(int a, int b) const { return FirstLabelRow(ctx.band, ctx.width, a, T, b, B, i, i); }

}  // namespace mirrit::travel
