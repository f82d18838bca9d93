/*
 * Cuts the decided left part off a cell so that the rest is read again, once it is clear that the
 * left edge moves and that some of the cell's own ink remains.
 */
#include "recognition/travel/decision/cell_cut.h"

#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
namespace {

bool HasOwnInkFrom(const LineContext& ctx, const CharCell& cell, int label, int x) {
  int left = x, top = cell.top, right = cell.right, bottom = cell.bottom;
  if (!ClipToBand(ctx, &left, &top, &right, &bottom)) return false;
  for (int y = top; y <= bottom; ++y) {
    const int16_t* row = ctx.band + static_cast<long>(y) * ctx.width;
    for (int c = left; c <= right; ++c) {
      if (row[c] == label) return true;
    }
  }
  return false;
}

}  // namespace

int CutCellAt(LineContext& ctx, int x) {
  CharCell* cell = CellAt(ctx, ctx.index);
  if (cell == nullptr || ctx.index >= ctx.count) return 0;
  if (x <= cell->left || x > cell->right) return 0;
  // Pixels carry the cell's index plus one; ink of a neighbour inside the box does not count.
  if (!HasOwnInkFrom(ctx, *cell, ctx.index + 1, x)) return 0;
  RetightenCell(ctx, ctx.index, x);
  --ctx.index;
  return 1;
}

}  // namespace mirrit::travel
