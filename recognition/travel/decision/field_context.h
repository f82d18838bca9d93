// The state of one DecideFieldCells call, handed to every routine of the
// field decision: the strip and its cells, the per-column slots with their
// span records, the caller's FieldState and output, the classifier
// operations and the current cell index. Nothing of it outlives the call.
//
// Reads of cells, columns and output entries go through the accessors
// below: a cell index outside 0..count + 4 (the cells and their five
// copies), a column outside the strip and an output entry not yet written
// are absent, and a test that needs them fails.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "recognition/travel/model/classifier_ops.h"
#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// Box and width comparisons of a span of cells i..k.
struct SpanMeasures {
  int16_t left;    // left of cell i
  int16_t top;     // smallest top of the cells
  int16_t right;   // right of cell k
  int16_t bottom;  // largest bottom of the cells
  int16_t width;
  int16_t height;
  int16_t last_width_diff;  // |width - last width|
  int16_t estimate_diff;    // |width - estimated width|; 0 for spans of three or more cells
};

// The reading of a span of consecutive cells, kept in the slot of the column
// of the span's right edge.
struct SpanRecord {
  SpanResult result;
  SpanMeasures measures;
};

// One column of the strip: its ink profile and the span record it owns.
struct FieldColumnSlot {
  uint8_t in_use = 0;
  uint8_t top_gap = 0;     // background rows above the column's first ink
  uint8_t bottom_gap = 0;  // background rows below its last ink
  std::unique_ptr<SpanRecord> record;
  SpanResult* result = nullptr;  // views into the record
  int16_t* raw_scores = nullptr;
  SpanMeasures* measures = nullptr;
};

// How the loop allocates its slot array and span records: null on failure.
// Tests inject failures through their own allocator.
struct FieldAllocator {
  std::unique_ptr<FieldColumnSlot[]> (*new_slots)(int count);
  std::unique_ptr<SpanRecord> (*new_record)();
};
extern const FieldAllocator kDefaultFieldAllocator;

struct FieldContext {
  int16_t* strip = nullptr;
  int width = 0;
  int height = 0;
  CharCell* cells = nullptr;
  int count = 0;
  FieldColumnSlot* slots = nullptr;  // width entries
  FieldState* state = nullptr;
  FieldCell* out = nullptr;  // kFieldCellRoom entries
  int* out_count = nullptr;
  int option = 0;
  const ClassifierOps* ops = nullptr;
  const FieldAllocator* allocator = &kDefaultFieldAllocator;
  int index = 0;
};

// Cell k, or null when k lies outside 0..count + 4.
CharCell* FieldCellAt(const FieldContext& ctx, int k);
// The cell under way.
inline CharCell& CurrentFieldCell(const FieldContext& ctx) { return ctx.cells[ctx.index]; }

// Slot of strip column x, or null outside the strip.
FieldColumnSlot* SlotAt(const FieldContext& ctx, int x);
std::optional<int> TopGapAt(const FieldContext& ctx, int x);
// Top gap + bottom gap of column x.
std::optional<int> GapSumAt(const FieldContext& ctx, int x);

// Pixel (x, y) of the strip; 0 outside it. Inline: the rules ask for it
// pixel by pixel over whole strips.
inline int StripPixel(const FieldContext& ctx, int x, int y) {
  if (x < 0 || y < 0 || x >= ctx.width || y >= ctx.height) return 0;
  return ctx.strip[static_cast<long>(y) * ctx.width + x];
}

// Output entry k, or null unless 0 <= k < output count.
FieldCell* OutputAt(const FieldContext& ctx, int k);
// The last field cell appended, or null when there is none.
FieldCell* LastOutput(const FieldContext& ctx);

// The record of span i..i+k (i the current index), or null when that span
// was not prepared for the current cell.
SpanRecord* SpanAt(const FieldContext& ctx, int k);
// The record of span i..i+k read with RecogMixedCell unless it is already
// read for the current cell; null when the span was not prepared.
SpanRecord* ReadSpan(FieldContext& ctx, int k);

// A hanzi class: not negative and not in 8831..9003.
constexpr bool IsHanziClass(int cls) { return cls >= 0 && (cls < kLatinClassBase || cls > 9003); }

}  // namespace mirrit::travel
