// Appending the head of the current cell and handing its rest back to the
// loop, for the split rules that cut at a column they derived themselves.
#pragma once

#include "recognition/travel/decision/rules/gap_piece_reading.h"

namespace mirrit::travel {

// Appends ch over columns left..right with the score and keeps the rest of
// the cell from column rest. A head without columns, or a rest that would
// not start inside the cell after its left edge, decides nothing: the rule
// passes (0) instead of appending over an empty box or handing the loop the
// same cell again.
inline int AppendHeadKeepRest(Pieces& ps, int ch, int left, int right, int score, int rest) {
  if (right < left || rest <= ps.c.left || rest > ps.c.right) return 0;
  ps.Append(ch, left, right, score);
  return ps.KeepRestFrom(rest);
}

// Appends a over la..ra and b over lb..rb; a part without columns decides
// nothing (0).
inline int AppendTwo(Pieces& ps, int a, int la, int ra, int sa, int b, int lb, int rb, int sb) {
  if (ra < la || rb < lb) return 0;
  ps.Append(a, la, ra, sa);
  ps.Append(b, lb, rb, sb);
  return 1;
}

}  // namespace mirrit::travel
