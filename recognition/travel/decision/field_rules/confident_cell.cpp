// A hanzi-path cell accepted on the strength of its single reading.
#include <cstdlib>

#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

int AppendSingle(FieldContext& ctx, const SpanResult& r) {
  // The span runs from the current cell to itself, so the cell's own box is stored and the index
  // stays where it is.
  const CharCell& c = CurrentFieldCell(ctx);
  StoreSpanCell(ctx, ctx.index, ctx.index, c.left, c.top, c.right, c.bottom, r);
  return 1;
}

}  // namespace

int AcceptConfidentCell(FieldContext& ctx) {
  const SpanRecord* single = SpanAt(ctx, 0);
  if (single == nullptr) return 0;
  const SpanResult& r = single->result;
  const int f = r.norm_score;
  const int e = r.cls[0];
  if (f == 300 && e == 0) return 1;  // a rejected cell is dropped
  const CharCell& c = CurrentFieldCell(ctx);
  const CharCell& next = ctx.cells[ctx.index + 1];
  // The last cell, an invalid reading, or an overlap of more than 9 columns with the next cell
  // (right 40 against left 30) goes on to the later rules.
  if (ctx.index >= ctx.count - 1 || r.valid == 0 || c.right - next.left > 9) return 0;
  if (f <= 43 && IsHanziClass(e) && IsUnlistedClassA(e, f) != 0) return AppendSingle(ctx, r);
  if (e == 110 && f < 120) return AppendSingle(ctx, r);  // "北"
  const int w = c.width;
  const int h = c.height;
  // The height is measured against the last width as well as against the cell's own width, so the
  // cell must be both square and of the running size. At w = 24 the square test tolerates a
  // difference of 24 / 10 + 1 = 3.
  const bool doubt = f > 30 || !IsHanziClass(e) || std::abs(w - h) > w / 10 + 1 ||
                     std::abs(h - ctx.state->last_width) > 1 || next.gap < 6;
  if (!doubt) return AppendSingle(ctx, r);
  if (w < 5 && h < 2 && next.gap > 30) return 1;  // a speck
  if (f < 40 && next.left - c.right > 30) return AppendSingle(ctx, r);
  if (f < 20 && e == 8874) return AppendSingle(ctx, r);  // "L"
  if (f < 35 && (e == 8862 || e == 8838)) return AppendSingle(ctx, r);  // "@", "("
  if (e == 8847 && f < 70 && next.gap > 0) {  // "1" under a double quote
    // The pair has to be read as the quote and reach half the strip height; otherwise the cell is
    // passed on.
    const SpanRecord* pair = SpanAt(ctx, 1);
    if (pair != nullptr && pair->result.valid != 0 && pair->result.cls[0] == 8928 &&
        pair->measures.height >= ctx.height / 2) {
      return AppendSingle(ctx, r);
    }
  }
  return 0;
}

}  // namespace mirrit::travel
