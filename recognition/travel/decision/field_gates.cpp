/*
 * Holds two filters that keep useless input away from the classifier rules. The strip filter
 * counts pre-pass characters and so needs the pre-pass to have run. The cell filter judges size,
 * gaps and neighbours, and relies on the copies behind the last cell and on the mean height and
 * estimated width in the state.
 */
#include "recognition/travel/decision/field_gates.h"

#include <algorithm>

namespace mirrit::travel {

int IsPunctuationRunStrip(const FieldContext& ctx) {
  int marked = 0;
  int dots = 0;
  for (int i = 0; i < ctx.count; ++i) {
    const int ch = ctx.cells[i].prepass_char;
    if (ch == 0) continue;
    ++marked;
    if (ch == ',' || ch == '-' || ch == '.' || ch == '_') ++dots;
  }
  // It takes at least six dots, with at most one other marked cell and one unmarked cell. Ten
  // cells with nine marked and eight dots still pass.
  return dots > 5 && dots >= marked - 1 && marked >= ctx.count - 1 ? 1 : 0;
}

namespace {

bool IsTinyDot(const CharCell* c) { return c != nullptr && c->width <= 2 && c->height <= 2; }

// Four dots spaced like a leader run.
bool StartsSpacedDots(const FieldContext& ctx, int i) {
  const CharCell* d1 = FieldCellAt(ctx, i + 1);
  const CharCell* d2 = FieldCellAt(ctx, i + 2);
  const CharCell* d3 = FieldCellAt(ctx, i + 3);
  const CharCell* after = FieldCellAt(ctx, i + 4);
  // A cell's gap lies before it, so these tests measure the space after each of the four dots. The
  // cell after the run may have any size.
  return IsTinyDot(d1) && IsTinyDot(d2) && IsTinyDot(d3) && after != nullptr && d1->gap > 0 && d2->gap > 30 &&
         d3->gap > 20 && after->gap > 15;
}

}  // namespace

int SkipFieldNoiseCell(FieldContext& ctx) {
  const int i = ctx.index;
  const CharCell& c = ctx.cells[i];
  const CharCell* prev = FieldCellAt(ctx, i - 1);
  const CharCell& next = ctx.cells[i + 1];  // a copy after the last cell
  const int w = c.width;
  const int h = c.height;
  const int g = c.gap;
  const int g1 = next.gap;
  if (w <= 0 || h <= 0) return 1;
  // The height limit follows the strip's mean: a mean of 30 gives 12, while a mean of 15 gives 6
  // and is raised to 8.
  if (w <= 10 && h <= std::max(8, 2 * ctx.state->mean_height / 5) && g >= 40 && (i == ctx.count - 1 || g1 >= 40)) {
    return 1;  // an isolated small blob
  }
  if (w + h <= 2) return 1;
  const int ch = c.prepass_char;
  if (w <= 2 && h <= 10 && (ch == 0 || ch == ':' || ch == ',' || ch == '.') && StartsSpacedDots(ctx, i)) {
    // Three steps here and the loop's own increment pass all four dots.
    ctx.index += 3;
    return 1;
  }
  if (w <= 3 && h <= 4) {
    if (g1 > 40 && g > 30) return 1;
    if (prev != nullptr && prev->width > 30 && next.width > 30 && g1 > 10 && g > 10) {
      // Rows count downwards. The first case lies more than 10 rows above both neighbours' tops;
      // the second hangs between their tops and bottoms, more than 30 rows above both bottoms.
      const bool above = prev->top - c.bottom > 10 && next.top - c.bottom > 10;
      const bool floats = c.bottom - prev->top > 10 && c.bottom - next.top > 10 && prev->bottom - c.bottom > 30 &&
                          next.bottom - c.bottom > 30;
      if (above || floats) return 1;
    }
  }
  if (prev != nullptr && w <= 4 && h <= 2 && g1 > 10 && prev->width > 40 && next.width > 40) return 1;
  if (prev != nullptr && g == 0 && g1 > 5 && w < 2 && h <= 2) return 1;
  if ((w >= 5 * ctx.state->estimated_width || w > 220) && h < 8) return 1;  // an underline or rule
  return 0;
}

}  // namespace mirrit::travel
