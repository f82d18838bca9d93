// The current cell and its gap pieces, with the reading and appending
// vocabulary that the wide-cell members share: a piece is read and
// appended over its own columns and the cell's rows.
#pragma once

#include <optional>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/cell_cut.h"
#include "recognition/travel/decision/line_append.h"
#include "recognition/travel/decision/rules/box_reading.h"

namespace mirrit::travel {

inline bool IsDigitNotOne(int c) { return IsDigitChar(c) != 0 && c != '1'; }
inline bool IsWideCap(int c) { return IsWideCapChar(c) != 0; }
inline bool IsCapDS(int c) { return IsCapWithDistinctSmall(c) != 0; }

struct Pieces {
  LineContext& ctx;
  int i;
  const CharCell& c;
  PieceSet& p;
  int last_scratch = 0;  // score of the latest reading into a scratch list

  explicit Pieces(LineContext& context)
      : ctx(context), i(context.index), c(CurrentCell(context)), p(context.work->gap_pieces) {}

  BoxReading Read(int left, int right) {
    BoxReading r = ReadBox(ctx, i, i, left, c.top, right, c.bottom);
    last_scratch = r.score;
    return r;
  }
  void Append(int ch, int left, int right, int score) {
    AppendLineChar(ctx, ch, left, c.top, right, c.bottom, score, i, i);
  }
  void AppendPieces(int from, int to) {
    for (int k = from; k <= to; ++k) Append(p.ch[k], p.left[k], p.right[k], p.score[k]);
  }
  // The cell is taken up again from column x; a rest without ink leaves the
  // cell decided by what was appended.
  int KeepRestFrom(int x) {
    CutCellAt(ctx, x);
    return 1;
  }
  int KeepRestFromPiece(int k) { return KeepRestFrom(p.left[k]); }
  std::optional<int> Top(int x) const { return TopRowAt(ctx, x); }
  std::optional<int> BottomGap(int x) const { return BottomGapAt(ctx, x); }
};

}  // namespace mirrit::travel
