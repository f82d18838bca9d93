/*
 * Treats the current cell and the k cells after it as one box: its rows are the union of theirs,
 * its right edge that of the last cell present. Readers pass this box on without moving the index.
 * The appending functions place a character over it and then advance, so the box has to be
 * computed first.
 */
#include "recognition/travel/decision/rules/cell_group_reading.h"

#include <algorithm>

#include "recognition/travel/decision/line_append.h"

namespace mirrit::travel {
namespace {

// Far above any int16_t cell measure, so "gap < 6" fails; as the right side of a less-than it
// passes instead.
constexpr int kAbsent = 1 << 20;

}  // namespace

int GapOf(const LineContext& ctx, int k) {
  const CharCell* c = CellAt(ctx, k);
  return c != nullptr ? c->gap : kAbsent;
}

int WidthOf(const LineContext& ctx, int k) {
  const CharCell* c = CellAt(ctx, k);
  return c != nullptr ? c->width : kAbsent;
}

GroupBox UnionOf(const LineContext& ctx, int k) {
  const CharCell& first = CurrentCell(ctx);
  GroupBox g{first.top, first.bottom, first.right};
  for (int j = 1; j <= k; ++j) {
    const CharCell* c = CellAt(ctx, ctx.index + j);
    if (c == nullptr) break;
    g.top = std::min<int>(g.top, c->top);
    g.bottom = std::max<int>(g.bottom, c->bottom);
    g.right = c->right;
  }
  return g;
}

BoxReading ReadGroup(LineContext& ctx, int k, int left, int right) {
  const GroupBox g = UnionOf(ctx, k);
  return ReadBox(ctx, ctx.index, ctx.index + k, left, g.top, right, g.bottom);
}

int ReadPairScore(LineContext& ctx, int* ch) {
  const CharCell& c = CurrentCell(ctx);
  const GroupBox g = UnionOf(ctx, 1);
  *ch = ReadPair(ctx, ctx.index, ctx.index + 1, c.left, g.top, g.right, g.bottom);
  return ctx.result->pair.score[0];
}

int AppendGroup(LineContext& ctx, int ch, int k, int score) {
  const CharCell& c = CurrentCell(ctx);
  const GroupBox g = UnionOf(ctx, k);
  AppendLineChar(ctx, ch, c.left, g.top, g.right, g.bottom, score, ctx.index, ctx.index + k);
  ctx.index += k;
  return 1;
}

void StartCellAt(LineContext& ctx, int k, int x) {
  CharCell* cell = CellAt(ctx, ctx.index + k);
  if (cell == nullptr) return;
  cell->left = static_cast<int16_t>(x);
  cell->width = static_cast<int16_t>(cell->right - cell->left + 1);
}

int HalfMerge(LineContext& ctx, int ch, int x, int k, int score) {
  const CharCell& c = CurrentCell(ctx);
  const GroupBox g = UnionOf(ctx, k);
  AppendLineChar(ctx, ch, c.left, g.top, x, g.bottom, score, ctx.index, ctx.index + k);
  // Must follow the append, which needs the old left edge, and precede the index change, since k
  // counts from the current index.
  StartCellAt(ctx, k, x + 1);
  ctx.index += k - 1;
  return 1;
}

}  // namespace mirrit::travel
