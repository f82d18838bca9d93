/*
 * Reads boxes with the mixed classifier and cuts cells for the field rules. Readings of spans and
 * columns are kept in records whose valid flag says whether they can be used, while ReadBox and
 * ReadCellAlone return fresh results that are kept nowhere. The cutting steps change the cells in
 * place, so box and size must be updated together. A rule that cuts stores the left part first,
 * then trims the cell and steps the index back.
 */
#include "recognition/travel/decision/field_rules/rule_steps.h"

#include "recognition/travel/characters/label_scans.h"
#include "recognition/travel/decision/field_support.h"
#include "recognition/travel/decision/latin_class_chars.h"

namespace mirrit::travel {

int MixedClassChar(int cls) { return IsAsciiMixedClass(cls) ? LatinClassChar(cls - kLatinClassBase) : 0; }

SpanResult ReadBox(FieldContext& ctx, int first, int last, int left, int top, int right, int bottom) {
  SpanResult r{};
  ctx.ops->recog_mixed_cell(ctx.strip, ctx.width, ctx.height, first, last, left, top, right, bottom, ctx.state, &r,
                            ctx.option);
  return r;
}

SpanResult ReadCellAlone(FieldContext& ctx, int k) {
  const CharCell& c = CellK(ctx, k);
  return ReadBox(ctx, ctx.index + k, ctx.index + k, c.left, c.top, c.right, c.bottom);
}

SpanRecord* ReadSpanAnew(FieldContext& ctx, int k) {
  SpanRecord* span = SpanAt(ctx, k);
  if (span == nullptr) return nullptr;
  // Clearing the flag marks the kept result as stale, so that ReadSpan reads the span again.
  span->result.valid = 0;
  return ReadSpan(ctx, k);
}

const SpanResult* ReadingOf(const SpanRecord* span) {
  return span != nullptr && span->result.valid != 0 ? &span->result : nullptr;
}

SpanRecord* ReadUpToColumn(FieldContext& ctx, int k, int n) {
  const int i = ctx.index;
  // The box ends at n - 1, so n must lie right of the cell's left edge for it to hold a column.
  if (n <= ctx.cells[i].left || EnsureSpanRecord(ctx, n) != 0) return nullptr;
  FieldColumnSlot& slot = ctx.slots[n];
  if (slot.result->valid == 0) {
    const int top = MinTopOfCells(ctx, i, i + k);
    const int bottom = MaxBottomOfCells(ctx, i, i + k);
    *slot.result = ReadBox(ctx, i, i + k, ctx.cells[i].left, top, n - 1, bottom);
  }
  return slot.record.get();
}

int AcceptWideSpan(FieldContext& ctx, int k, const SpanResult& r) { return AppendSpan(ctx, k, r); }

void TrimCellK(FieldContext& ctx, int k, int c) {
  CharCell& cell = ctx.cells[ctx.index + k];
  // A cut at the left edge would change nothing and one past the right edge would empty the cell,
  // so both leave it as it is.
  if (c <= cell.left || c > cell.right) return;
  const int label = ctx.index + k;  // the label scans take cell numbers
  cell.left = static_cast<int16_t>(c);
  // The left edge is moved first so that the scans see only the remaining columns, and the bottom
  // scan starts from the new top. Edges are inclusive: trimming 10..29 at 18 leaves a width of 12.
  const int top = FirstLabelRow(ctx.strip, ctx.width, cell.left, cell.top, cell.right, cell.bottom, label, label);
  const int bottom = LastLabelRow(ctx.strip, ctx.width, cell.left, top, cell.right, cell.bottom, label, label);
  cell.top = static_cast<int16_t>(top);
  cell.bottom = static_cast<int16_t>(bottom);
  cell.width = static_cast<int16_t>(cell.right - cell.left + 1);
  cell.height = static_cast<int16_t>(cell.bottom - cell.top + 1);
}

void MoveLeftEdgeK(FieldContext& ctx, int k, int c) {
  CharCell& cell = ctx.cells[ctx.index + k];
  if (c <= cell.left || c > cell.right) return;
  cell.left = static_cast<int16_t>(c);
  cell.width = static_cast<int16_t>(cell.right - cell.left + 1);
}

int CutCurrentCellAt(FieldContext& ctx, int x, int box_right, const SpanResult& q) {
  const CharCell& c = CurrentFieldCell(ctx);
  if (x <= c.left || x > c.right || box_right < c.left) return 0;
  // The left part must be stored before the trim, which overwrites the cell's left, top and
  // bottom. box_right is separate from x, so the stored box need not end right before the cut.
  StoreSpanResult(ctx, c.left, c.top, std::min<int>(box_right, c.right), c.bottom, q);
  TrimCellK(ctx, 0, x);
  --ctx.index;
  return 1;
}

int InkRowSpan(const FieldContext& ctx, int left, int top, int right, int bottom) {
  int first = -1;
  int last = -1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      // One ink pixel settles a row, so the scan moves on to the next. Ink in rows 12 to 15 gives
      // 3, and a single row gives 0.
      if (StripPixel(ctx, x, y) == 0) continue;
      if (first < 0) first = y;
      last = y;
      break;
    }
  }
  // Without ink the window counts as its full height, so it is never flat.
  if (first < 0) return bottom - top;
  return last - first;
}

}  // namespace mirrit::travel
