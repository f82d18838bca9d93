/*
 * Binds the column-range steps of the split rules to the current cell, so that parts are read and
 * appended over its full height.
 */
#include "recognition/travel/decision/rules/two_way_splits.h"

#include "recognition/travel/decision/cell_cut.h"
#include "recognition/travel/decision/line_append.h"

namespace mirrit::travel {

BoxReading ReadCellColumns(LineContext& ctx, int a, int b) {
  const CharCell& c = CurrentCell(ctx);
  return ReadBox(ctx, ctx.index, ctx.index, a, c.top, b, c.bottom);
}

void AppendCellPart(LineContext& ctx, int ch, int a, int b, int score) {
  const CharCell& c = CurrentCell(ctx);
  AppendLineChar(ctx, ch, a, c.top, b, c.bottom, score, ctx.index, ctx.index);
}

bool CutInsideCell(const LineContext& ctx, int x) {
  const CharCell& c = CurrentCell(ctx);
  // The left edge is refused because nothing would remain before the cut; the right edge still
  // leaves one column.
  return x > c.left && x <= c.right;
}

int TakeLeftPart(LineContext& ctx, int x) {
  CutCellAt(ctx, x);
  return 1;
}

}  // namespace mirrit::travel
