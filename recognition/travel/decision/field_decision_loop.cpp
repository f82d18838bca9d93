/*
 * Decides the field cells of one strip. Input checks and strip-level gates come first, then the
 * strip-wide estimates, then a loop that sends the cells one by one through the rule tables. All
 * steps share one FieldContext, whose index the rules may advance when they use up more than one
 * cell. The steps build on each other: gaps before the pre-pass, pre-pass characters before the
 * width estimate, and column slots before the span records.
 */
#include <algorithm>
#include <memory>

#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/field_chain.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_gates.h"
#include "recognition/travel/decision/field_loop.h"
#include "recognition/travel/decision/field_prepass.h"
#include "recognition/travel/decision/field_support.h"
#include "recognition/travel/decision/production_classifier_ops.h"

namespace mirrit::travel {
namespace {

constexpr int kMaxFieldCells = 60;  // no new cell once more are produced
constexpr int kTrailingBlobGap = 50;

// Writes the gaps and the copies after the last cell; answers the number of
// touching cells and the sum of the gaps between cells.
void WriteGaps(FieldContext& ctx, int* touching, int* gap_sum) {
  CharCell* cells = ctx.cells;
  // The caller's array needs room for these copies. Rules read cells i + 1 and i + 2 directly,
  // even at the last cell.
  for (int k = 0; k < kFieldSentinelCells; ++k) cells[ctx.count + k] = cells[ctx.count - 1];
  // The first gap is the distance to the strip's left edge and is not counted in gap_sum.
  cells[0].gap = cells[0].left;
  *touching = 0;
  *gap_sum = 0;
  for (int i = 1; i < ctx.count; ++i) {
    // A cell ending at column 10 and one starting at 14 have a gap of 3. A start at 11 or an
    // overlap counts as touching.
    if (cells[i - 1].right + 1 < cells[i].left) {
      cells[i].gap = static_cast<int16_t>(cells[i].left - cells[i - 1].right - 1);
      *gap_sum += cells[i].gap;
    } else {
      cells[i].gap = 0;
      ++*touching;
    }
  }
  // A copy has no gap of its own, so the first three get the sentinel in place of the value copied
  // from the last cell.
  for (int k = 0; k < 3; ++k) cells[ctx.count + k].gap = kGapSentinel;
}

bool MostlyTouching(int count, int touching) {
  // With 100 cells, 90 touching ones are enough (900 >= 900). The last test allows at most two
  // separated pairs, because count cells form count - 1 pairs.
  return (count > 150 && touching >= 100) || (count > 70 && touching * 10 >= count * 9) ||
         (count > 40 && touching > count - 4);
}

// A strip full of small enclosed holes is a textured background.
bool IsTextured(const FieldContext& ctx, int gap_sum) {
  const int left = ctx.cells[0].left;
  const int right = ctx.cells[ctx.count - 1].right;
  const int holes = CountEnclosedHoles(ctx, left, 2, right, ctx.height - 2);
  // The right side is the number of columns between the outer edges that are not gap. Edges 10 and
  // 409 with gaps of 100 leave 300 columns, so it takes more than 300 holes.
  return holes > 180 && holes > right - left + 1 - gap_sum;
}

// The records must describe cells inside the strip.
bool CellsFitStrip(const FieldContext& ctx) {
  for (int i = 0; i < ctx.count; ++i) {
    const CharCell& c = ctx.cells[i];
    // Later steps use these edges as column and pixel positions, so one bad cell rejects the whole
    // strip before anything is written to the cells.
    if (c.left < 0 || c.right < c.left || c.right >= ctx.width || c.top < 0 || c.bottom < c.top ||
        c.bottom >= ctx.height) {
      return false;
    }
  }
  return true;
}

// The last cell of a strip is a far-off blob unless the strip is short.
bool IsTrailingBlob(const FieldContext& ctx, int i) {
  const int gap = ctx.cells[i].gap;
  if (i < ctx.count - 1 || gap < kTrailingBlobGap) return false;
  // Since i is the last index here, i <= 1 limits the exception to strips of one or two cells.
  // There a gap of 60 keeps the cell and a gap of 70 drops it.
  return !(ctx.count <= 3 && gap < 70 && i <= 1);
}

// Needs the records of the current cell prepared, because the single span is used without a null
// test. A cell with another pre-pass character still takes this path when its width is within 2 of
// both the last and the estimated width.
bool TakesHanziPath(FieldContext& ctx) {
  const int ch = CurrentFieldCell(ctx).prepass_char;
  if (ch == 0 || IsFieldPunctuation(ch)) return true;
  const SpanRecord* single = SpanAt(ctx, 0);
  return single->measures.last_width_diff <= 2 && single->measures.estimate_diff <= 2;
}

// The per-cell loop; ends early when a span record cannot be allocated or
// the last cell is read on the Latin path.
void DecideCells(FieldContext& ctx) {
  // The index lives in the context because rules and the noise gate move it forward; the loop's
  // own increment then adds one more. The output limit is tested before a cell starts, so a cell
  // begun at 60 entries can still append.
  for (ctx.index = 0; ctx.index < ctx.count && *ctx.out_count <= kMaxFieldCells; ++ctx.index) {
    if (IsTrailingBlob(ctx, ctx.index)) return;
    if (SkipFieldNoiseCell(ctx) != 0) continue;
    if (PrepareSpanRecords(ctx) != 0) return;
    if (RunFieldRules(ctx, kFragmentRules) != 0) continue;
    if (TakesHanziPath(ctx)) {
      // The rules of this path look the record up with SpanAt, which does not read it, so the
      // reading has to be made first.
      ReadSpan(ctx, 0);
      RunFieldRules(ctx, kHanziPathRules);
      continue;
    }
    // The last cell has no follower to join, so its pre-pass class is stored directly with its own
    // box.
    if (ctx.index >= ctx.count - 1) {
      const CharCell& c = CurrentFieldCell(ctx);
      StoreFixedClassCell(ctx, c.prepass_class, c.left, c.top, c.right, c.bottom, 0);
      return;
    }
    RunFieldRules(ctx, kLatinPathRules);
  }
}

}  // namespace

void DecideFieldCellsWith(const FieldAllocator& allocator, int16_t* strip, int strip_width, int strip_height,
                          CharCell* cells, int cell_count, FieldCell* out, int* out_count, FieldState* state,
                          int mode) {
  // The early returns leave the output untouched. This function does not set *out_count, so the
  // caller must give it a starting value.
  if (strip == nullptr || cells == nullptr || out == nullptr || out_count == nullptr || state == nullptr) return;
  if (cell_count <= 0 || cell_count > kMaxCells || strip_width <= 0 || strip_height <= 0) return;
  FieldContext ctx;
  ctx.strip = strip;
  ctx.width = strip_width;
  ctx.height = strip_height;
  ctx.cells = cells;
  ctx.count = cell_count;
  ctx.state = state;
  ctx.out = out;
  ctx.out_count = out_count;
  ctx.option = mode;
  ctx.ops = &ActiveClassifierOps();
  ctx.allocator = &allocator;
  if (!CellsFitStrip(ctx)) return;
  if (cell_count == 1 && cells[0].width >= 100) return;
  int touching = 0;
  int gap_sum = 0;
  // Must run before the pre-pass, which looks at the next cell's gap and, at the last cell, at the
  // copy behind it.
  WriteGaps(ctx, &touching, &gap_sum);
  if (MostlyTouching(cell_count, touching)) return;
  if (IsTextured(ctx, gap_sum)) return;
  MarkSmallLatinCells(ctx);
  if (IsPunctuationRunStrip(ctx) != 0) return;
  MeasureFieldCellHeights(ctx);
  EstimateFieldCharWidth(ctx);
  std::unique_ptr<FieldColumnSlot[]> slots = allocator.new_slots(strip_width);
  if (!slots) return;
  // The context only borrows the array; the local pointer owns it until this function returns.
  ctx.slots = slots.get();
  FillFieldColumnGaps(ctx, 0, strip_height - 1);
  // Gives the first cell a width to be compared with before any cell has been decided.
  state->last_width = state->estimated_width;
  DecideCells(ctx);
  ReleaseSpanRecords(ctx);
}

void DecideFieldCells(int16_t* strip, int strip_width, int strip_height, CharCell* cells, int cell_count,
                      FieldCell* out, int* out_count, FieldState* state, int mode) {
  DecideFieldCellsWith(kDefaultFieldAllocator, strip, strip_width, strip_height, cells, cell_count, out, out_count,
                       state, mode);
}

}  // namespace mirrit::travel
