/*
 * Gives bounds-checked access to the state of one decision call and supplies the default
 * allocator. Lookups answer null or nullopt when out of range, so a rule can test a neighbour
 * without checking indexes first. A span's record is found through the column of its right edge.
 * ReadSpan runs the classifier on a prepared span and leaves the result in the record, where later
 * rules find it.
 */
#include "recognition/travel/decision/field_context.h"

#include <new>

namespace mirrit::travel {
namespace {

std::unique_ptr<FieldColumnSlot[]> NewSlots(int count) {
  // The nothrow form turns an allocation failure into a null pointer, which the loop tests before
  // it goes on.
  return std::unique_ptr<FieldColumnSlot[]>(new (std::nothrow) FieldColumnSlot[count]);
}

std::unique_ptr<SpanRecord> NewRecord() { return std::unique_ptr<SpanRecord>(new (std::nothrow) SpanRecord{}); }

}  // namespace

const FieldAllocator kDefaultFieldAllocator = {
    .new_slots = NewSlots,
    .new_record = NewRecord,
};

CharCell* FieldCellAt(const FieldContext& ctx, int k) {
  if (k < 0 || k > ctx.count + kFieldSentinelCells - 1) return nullptr;
  return &ctx.cells[k];
}

FieldColumnSlot* SlotAt(const FieldContext& ctx, int x) {
  if (ctx.slots == nullptr || x < 0 || x >= ctx.width) return nullptr;
  return &ctx.slots[x];
}

std::optional<int> TopGapAt(const FieldContext& ctx, int x) {
  const FieldColumnSlot* slot = SlotAt(ctx, x);
  if (slot == nullptr) return std::nullopt;
  return slot->top_gap;
}

std::optional<int> GapSumAt(const FieldContext& ctx, int x) {
  const FieldColumnSlot* slot = SlotAt(ctx, x);
  if (slot == nullptr) return std::nullopt;
  return slot->top_gap + slot->bottom_gap;
}

FieldCell* OutputAt(const FieldContext& ctx, int k) {
  if (k < 0 || k >= *ctx.out_count) return nullptr;
  return &ctx.out[k];
}

FieldCell* LastOutput(const FieldContext& ctx) { return OutputAt(ctx, *ctx.out_count - 1); }

SpanRecord* SpanAt(const FieldContext& ctx, int k) {
  // A span has at most five cells and must end on a real cell, so the copies behind the last cell
  // never form one.
  if (k < 0 || k > 4 || ctx.index + k >= ctx.count) return nullptr;
  FieldColumnSlot* slot = SlotAt(ctx, ctx.cells[ctx.index + k].right);
  if (slot == nullptr || slot->in_use == 0) return nullptr;
  return slot->record.get();
}

SpanRecord* ReadSpan(FieldContext& ctx, int k) {
  SpanRecord* span = SpanAt(ctx, k);
  // A nonzero valid flag marks a result that is already there. If the classifier leaves the flag
  // at zero, the next call reads the span again.
  if (span == nullptr || span->result.valid != 0) return span;
  const SpanMeasures& m = span->measures;
  ctx.ops->recog_mixed_cell(ctx.strip, ctx.width, ctx.height, ctx.index, ctx.index + k, m.left, m.top, m.right,
                            m.bottom, ctx.state, &span->result, ctx.option);
  return span;
}

}  // namespace mirrit::travel
