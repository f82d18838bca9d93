// The first fragment rule: flat strokes read as "一" or "=", two cells that
// make one bracket or quotation symbol, and a tiny mark floating high
// between two tall cells.
#include <algorithm>
#include <cstdlib>

#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

constexpr int kYi = 3222;  // "一"
constexpr int16_t kLeftSingleQuote = GbkCharCode(0xA1, 0xAE);
constexpr int16_t kLeftDoubleAngle = GbkCharCode(0xA1, 0xB6);

int AppendCell(FieldContext& ctx, int cls) {
  const CharCell& c = CurrentFieldCell(ctx);
  StoreFixedClassCell(ctx, cls, c.left, c.top, c.right, c.bottom, 0);
  return 1;
}

// Cells i..i+k as one symbol over the box from the left of cell i to the
// right of cell i+right_k.
int AppendCells(FieldContext& ctx, int k, int right_k, int cls) {
  // The height covers all cells from i to i+k, while the right edge comes from cell i+right_k.
  // With k = 2 and right_k = 1 the third cell is consumed but does not widen the box.
  const int i = ctx.index;
  StoreFixedClassCell(ctx, cls, ctx.cells[i].left, MinTopOfCells(ctx, i, i + k), ctx.cells[i + right_k].right,
                      MaxBottomOfCells(ctx, i, i + k), 0);
  ctx.index += k;
  return 1;
}

bool Aligned(const CharCell& a, const CharCell& b, int tolerance) {
  return std::abs(a.top - b.top) <= tolerance && std::abs(a.bottom - b.bottom) <= tolerance;
}

}  // namespace

int PairedSymbolAndFlatStrokeRule(FieldContext& ctx) {
  const int i = ctx.index;
  const CharCell& c = CurrentFieldCell(ctx);
  const CharCell& c1 = ctx.cells[i + 1];
  const int w = c.width;
  const int h = c.height;
  const int g = c.gap;
  const int g1 = c1.gap;
  const int ch0 = c.prepass_char;
  const int ch1 = c1.prepass_char;
  const FieldState& st = *ctx.state;
  const SpanRecord* single = SpanAt(ctx, 0);
  const SpanRecord* pair = SpanAt(ctx, 1);
  if (single == nullptr) return 0;
  const SpanMeasures& m1 = single->measures;
  // Proportions are not tested here, so a box of 15 by 10 already counts as a flat stroke. The
  // pre-pass character decides between the two classes.
  if (w >= 15 && w <= 50 && h <= 10) return AppendCell(ctx, ch0 == '=' ? 8859 : kYi);
  if (w >= 4 * h && (h < 13 || h < st.mean_height / 8)) {
    if (w > 200) return 1;  // a rule line
    // The joined pair is tried before the single cell; in the other order the first half of a
    // broken stroke would be appended alone.
    if (pair != nullptr && pair->measures.last_width_diff <= 2 && pair->measures.width >= 10 * pair->measures.height) {
      return AppendCells(ctx, 1, 1, kYi);
    }
    // The tolerance grows with the text: a last width of 75 gives (75 + 5) / 10 = 8, so a
    // difference of 8 passes. Wide gaps on both sides make the width irrelevant.
    if (m1.last_width_diff < 6 || (st.last_width + 5) / 10 >= m1.last_width_diff || (g > 99 && g1 > 100)) {
      return AppendCell(ctx, kYi);
    }
    if (w >= 10 * h) return AppendCell(ctx, kYi);
  }
  if (i < ctx.count - 1 && pair != nullptr && pair->measures.width >= 20 && pair->measures.height <= 6 &&
      pair->measures.last_width_diff <= 3 && g1 <= 1) {
    return AppendCells(ctx, 1, 1, kYi);
  }
  const CharCell* prev = FieldCellAt(ctx, i - 1);
  // The mark must be under a third of both neighbours in width and height, and end more than 40
  // rows above the bottom of both. Returning 1 with nothing appended drops it.
  if (prev != nullptr && 3 * h < prev->height && 3 * h < c1.height && g1 > 20 && 3 * w < prev->width &&
      3 * w < c1.width && g > 50 && g1 > 40 && ch0 != 0 && prev->bottom - c.bottom > 40 && c1.bottom - c.bottom > 40) {
    return 1;  // a floating mark
  }
  // Everything below joins two cells, so the last cell of the strip stops here.
  if (i >= ctx.count - 1 || pair == nullptr) return 0;
  const SpanMeasures& m2 = pair->measures;
  if ((ch0 == '<' || ch0 == kLeftDoubleAngle) && g1 == 0 && (ch1 == '(' || ch1 == '<' || ch1 == kLeftDoubleAngle)) {
    const CharCell& c2 = ctx.cells[i + 2];
    // The third cell is swallowed if it touches the second, is under 4 wide and matches the first
    // cell's top and bottom to within 1 row.
    if (i + 2 < ctx.count && c1.right >= c2.left && c2.width < 4 && std::abs(c.top - c2.top) < 2 &&
        std::abs(c.bottom - c2.bottom) < 2) {
      return AppendCells(ctx, 2, 1, 8929);  // "《" swallowing a thin aligned stroke
    }
    return AppendCells(ctx, 1, 1, 8929);
  }
  if ((ch0 == '>' || ch0 == ')') && (ch1 == '>' || ch1 == ')')) return AppendCells(ctx, 1, 1, 8930);  // "》"
  // Two left single quotes skip this block and are settled by height at the end; every other pair
  // is decided inside it.
  if (!(ch0 == kLeftSingleQuote && ch1 == kLeftSingleQuote)) {
    if (ch1 == kLeftSingleQuote && ch0 == '(' && Aligned(c, c1, 2) && m2.top <= 4 && m2.height <= st.mean_height / 3) {
      return AppendCells(ctx, 1, 1, 8927);  // "“"
    }
    // Two commas count as a quotation mark when they are small and high: at a mean height of 30
    // the top may be at most 6 and the height at most 10.
    if (ch0 == ',' && ch1 == ',' && Aligned(c, c1, 2) && c.top <= st.mean_height / 5 && h <= st.mean_height / 3) {
      return AppendCells(ctx, 1, 1, 8928);
    }
    return 0;
  }
  // A pair that is tall or starts low takes class 8832 instead of the quote. At a mean height of
  // 30 the height limit is 12; in a strip 40 high the top limit is 8, and it never falls below 4.
  const bool low = m2.height > 2 * st.mean_height / 5 || m2.top > std::max(ctx.height / 5, 4);
  return AppendCells(ctx, 1, 1, low ? 8832 : 8927);
}

}  // namespace mirrit::travel
