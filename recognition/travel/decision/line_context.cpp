/*
 * Sets up the LineContext of a line and gives range-checked reads of its buffers. The context only
 * points at the caller's records, so whatever a rule writes through it is seen by the next
 * accessor call and by the caller. An index out of range comes back as null, nullopt or 0, which
 * callers have to test.
 */
#include "recognition/travel/decision/line_context.h"

#include <algorithm>

#include "recognition/travel/decision/production_classifier_ops.h"

namespace mirrit::travel {

LineContext MakeLineContext(int16_t* band, int width, int height, CharCell* cells, int count, LineResult* result,
                            LineWorkState* work, int option) {
  LineContext ctx;
  ctx.band = band;
  ctx.width = width;
  ctx.height = height;
  ctx.cells = cells;
  ctx.count = count;
  ctx.result = result;
  ctx.work = work;
  ctx.option = option;
  ctx.ops = &ActiveClassifierOps();
  return ctx;
}

CharCell* CellAt(const LineContext& ctx, int k) {
  // With 5 cells and three sentinels the valid range is 0 to 7. The sentinels hold usable values
  // only once WriteSentinels has run.
  if (k < 0 || k > ctx.count + kLineSentinelCells - 1) return nullptr;
  return &ctx.cells[k];
}

std::optional<int> TopRowAt(const LineContext& ctx, int x) {
  if (x < 0 || x >= ctx.width || ctx.work->top_row == nullptr) return std::nullopt;
  return ctx.work->top_row[x];
}

std::optional<int> BottomGapAt(const LineContext& ctx, int x) {
  if (x < 0 || x >= ctx.width || ctx.work->bottom_gap == nullptr) return std::nullopt;
  return ctx.work->bottom_gap[x];
}

bool ClipToBand(const LineContext& ctx, int* left, int* top, int* right, int* bottom) {
  *left = std::max(*left, 0);
  *top = std::max(*top, 0);
  *right = std::min(*right, ctx.width - 1);
  *bottom = std::min(*bottom, ctx.height - 1);
  return *left <= *right && *top <= *bottom;
}

int LastChar(const LineContext& ctx) {
  const int n = ctx.result->count;
  // The cast keeps characters above 127 from turning negative where char is signed.
  return n > 0 && n <= kLineTextRoom ? static_cast<unsigned char>(ctx.result->text[n - 1]) : 0;
}

const CharBox* LastBox(const LineContext& ctx) {
  const int n = ctx.result->count;
  return n > 0 && n <= kLineBoxRoom ? &ctx.result->box[n - 1] : nullptr;
}

}  // namespace mirrit::travel
