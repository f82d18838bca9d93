// Shared vocabulary of the rules that split the cell under way: its edges
// and best score, readings and appends over its own label and rows, the
// three piece sets filled on demand, and the second remembered cut at the
// deepest top gap.
#pragma once

#include "recognition/travel/decision/line_context.h"
#include "recognition/travel/decision/rules/box_reading.h"
#include "recognition/travel/decision/rules/class_group_terms.h"

namespace mirrit::travel {

enum class PieceKind { kGap, kBottomGap, kTopGap };

PieceSet& PieceSetOf(LineContext& ctx, PieceKind kind);

// Cuts the current cell at the peaks of the kind's profile into its set;
// the pieces' characters and scores start at 0. Answers the count.
int SplitCellIntoPieces(LineContext& ctx, PieceKind kind);

// Reads every piece of the set over the current cell's rows.
void ReadEveryPiece(LineContext& ctx, PieceSet& p);

// When the set is empty: splits the cell and, when the new count lies in
// lo..hi, reads every piece. Answers the set's count.
int FillPiecesWhenEmpty(LineContext& ctx, PieceKind kind, int lo, int hi);

// The first piece's score of a set, 0 while the set is empty.
inline int FirstPieceScore(const PieceSet& p) { return p.count > 0 ? p.score[0] : 0; }

// The second remembered cut at the cell's deepest top gap, with the reading
// left of it (none and 255 when the column is not inside the cell); kept
// when the cut is already set for the cell. Answers its column.
int RememberDeepestTopGapCut(LineContext& ctx);

struct CellSplit {
  explicit CellSplit(LineContext& context);

  LineContext& ctx;
  int i;
  int L, T, R, B, W, H;
  int S0;

  BoxReading Read(int a, int b) { return ReadBox(ctx, i, i, a, T, b, B); }
  void Append(int ch, int a, int b, int score);
  // Both parts appended: the whole cell is decided.
  int Two(const BoxReading& a, int a0, int a1, const BoxReading& b, int b0, int b1);
  // The rest of the cell from column x goes back to the loop.
  int CutAt(int x);
  // The first ink row of columns a..b of the cell's label.
  int FirstInkRow(int a, int b) const;
  // Column margins of band column x; absent outside the band, so that every
  // comparison naming such a column fails.
  Opt Ink(int x) const { return TopRowAt(ctx, x); }
  Opt Margin(int x) const { return BottomGapAt(ctx, x); }
};

}  // namespace mirrit::travel
