// Fragment rules for hanzi broken into five to eight cells: each reads the
// span with the mixed classifier and accepts it on its shape, its gaps and
// its reading.
#include <cstdlib>

#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

constexpr int kZhi = 3588;  // "直"
constexpr int kSlash = 8845;

// The box of cells index..index+k, with the rule's own reading of it.
struct WideSpan {
  // This is the offset of the last cell, not the cell count: k = 6 spans seven cells.
  int k;
  int left, top, right, bottom;
  int w, h;
  // Value-initialised so that ReadUnlessValid tests a defined flag before the first Read.
  SpanResult r{};

  WideSpan(const FieldContext& ctx, int k_) : k(k_) {
    const int i = ctx.index;
    left = ctx.cells[i].left;
    right = ctx.cells[i + k].right;
    top = MinTopOfCells(ctx, i, i + k);
    bottom = MaxBottomOfCells(ctx, i, i + k);
    // Both edges belong to the box, hence the +1: left 10 and right 33 give a width of 24.
    w = right - left + 1;
    h = bottom - top + 1;
  }
  const SpanResult& Read(FieldContext& ctx) {
    r = ReadBox(ctx, ctx.index, ctx.index + k, left, top, right, bottom);
    return r;
  }
  // The box never changes after construction, so a valid reading taken by an earlier step is
  // reused instead of running the classifier again.
  const SpanResult& ReadUnlessValid(FieldContext& ctx) { return r.valid != 0 ? r : Read(ctx); }
  int Accept(FieldContext& ctx) const { return AcceptWideSpan(ctx, k, r); }
};

bool HanziOrSlash(int cls) { return IsHanziClass(cls) || cls == kSlash; }

// Seven cells, steps a to c; 1 after accepting.
int TrySevenCells(FieldContext& ctx) {
  WideSpan span(ctx, 6);
  const int lw = ctx.state->last_width;
  const int d = span.w - lw;
  // Integer form of a width below 1.2 heights: at h = 20 a width of 23 passes (115 < 120) and 24
  // does not.
  if (std::abs(d) <= 5 && 5 * span.w < 6 * span.h) {
    const SpanResult& r = span.Read(ctx);
    const int s = r.norm_score;
    if ((s <= 65 && IsHanziClass(r.cls[0])) || ((r.cls[0] == 325 || r.cls[1] == 325 || r.cls[1] == 3044) && s <= 120) ||
        (r.cls[0] == 1926 && s <= 80)) {
      return span.Accept(ctx);
    }
  }
  const int e = std::abs(span.w - span.h);
  // This step asks for a nearly square, small box and ignores the last width, so it can still
  // accept a span that failed the width test above.
  if (e <= 3 && span.w < span.h * 12 / 10 && span.right - span.left < 26) {
    const SpanResult& r = span.ReadUnlessValid(ctx);
    if ((r.norm_score <= 65 && IsHanziClass(r.cls[0])) || (r.norm_score < 100 && r.cls[0] == 2516)) {
      return span.Accept(ctx);
    }
  }
  // At the start of the strip the comparison is with the two cells after the span, which must both
  // be wider than it.
  if (ctx.index == 0 && e < span.h / 6 && span.w < CellK(ctx, 7).width && span.w < CellK(ctx, 8).width) {
    const SpanResult& r = span.ReadUnlessValid(ctx);
    if (r.norm_score <= 65 && IsHanziClass(r.cls[0])) return span.Accept(ctx);
  }
  return 0;
}

}  // namespace

int MergeEightOrSevenFragments(FieldContext& ctx) {
  const int i = ctx.index;
  if (i + 6 >= ctx.count) return 0;
  if (i + 7 < ctx.count) {
    WideSpan span(ctx, 7);
    // Eight cells need a width within 1 of the last width, and below they are accepted for a
    // single class; any other outcome falls through to the seven-cell steps.
    if (std::abs(span.w - ctx.state->last_width) < 2 && span.w < span.h * 18 / 10) {
      const SpanResult& r = span.Read(ctx);
      if (r.norm_score <= 80 && r.cls[0] == kZhi) return span.Accept(ctx);
    }
  }
  // The seven-cell steps keep a reading of their own span: a reading of the
  // eight-cell box is never taken for the seven cells.
  return TrySevenCells(ctx);
}

int MergeSixFragments(FieldContext& ctx) {
  const int i = ctx.index;
  if (i + 5 >= ctx.count) return 0;
  WideSpan span(ctx, 5);
  const int lw = ctx.state->last_width;
  const int t = std::abs(lw - span.w);
  const auto g = [&](int k) { return GapK(ctx, k); };
  // Spans wider than 1.8 heights are out for all the steps below: at h = 20 a width of 36 still
  // passes, 37 does not.
  if (18 * span.h < 10 * span.w) return 0;
  if (t <= 3 || std::abs(span.w - span.h) <= 2) {
    const SpanResult& r = span.Read(ctx);
    const int s = r.norm_score;
    const int c0 = r.cls[0];
    // The last alternative does not look at the reading. A width within 3 of the last one, closed
    // gaps inside and a gap of at least 4 after the span are enough there.
    if ((s <= 65 && HanziOrSlash(c0)) || (s <= 82 && (AnyOf(c0, {2449, 3003, 1023, 495}) || r.cls[1] == kZhi)) ||
        (s <= 110 && c0 == kZhi) ||
        (t <= 3 && g(1) <= 1 && g(2) == 0 && g(3) == 0 && g(4) == 0 && g(5) == 0 && g(6) >= 4 &&
         span.right - span.left <= 58)) {
      return span.Accept(ctx);
    }
  }
  // Taking one more cell would more than double the width, while the span itself lies between 4/5
  // of the last width and the last width: for 30 that means 25 to 29.
  if (CellK(ctx, 6).right - span.left > 2 * span.w && 4 * lw / 5 < span.w && span.w < lw) {
    const SpanResult& r = span.ReadUnlessValid(ctx);
    if ((r.norm_score <= 65 && HanziOrSlash(r.cls[0])) || (r.norm_score <= 105 && r.cls[0] == 4301)) {
      return span.Accept(ctx);
    }
  }
  if (g(1) != 0 || g(2) != 0 || g(3) != 0 || g(4) != 0 || g(5) != 0 || g(6) < 6) return 0;
  // Past the gap test the span is accepted whatever the class or score. The reading is needed just
  // to have a result to store, and one from a step above is reused.
  span.ReadUnlessValid(ctx);
  return span.Accept(ctx);
}

int MergeFiveFragments(FieldContext& ctx) {
  const int i = ctx.index;
  if (i + 4 >= ctx.count) return 0;
  SpanRecord* five = SpanAt(ctx, 4);
  if (five == nullptr) return 0;
  const SpanMeasures& m = five->measures;
  const int lw = ctx.state->last_width;
  const auto g = [&](int k) { return GapK(ctx, k); };
  const auto accept = [&]() { return AppendSpan(ctx, 4, five->result); };
  // A reference into the span record, not a copy: the tests below rely on seeing the result of the
  // latest ReadSpanAnew or ReadSpan through it, and accept stores that same record.
  const SpanResult& r = five->result;
  if (m.last_width_diff <= 4 && 5 * m.width < 6 * m.height) {
    ReadSpanAnew(ctx, 4);
    const int s = r.norm_score;
    const int c0 = r.cls[0];
    const int c1 = r.cls[1];
    const int dl = m.last_width_diff;
    // The second alternative covers a near tie: the top two raw scores are less than 12 apart and
    // the runner-up class is below 3755.
    if ((s < 70 && IsHanziClass(c0)) || (s <= 40 && c1 < 3755 && r.raw_score[1] - r.raw_score[0] < 12)) {
      return accept();
    }
    if (AnyOf(c0, {386, 990, 3331, 3547})) {
      if (s <= 80) return accept();
      // A looser score is allowed when the fifth cell starts before the fourth one ends.
      if (s <= 90 && CellK(ctx, 4).left < CellK(ctx, 3).right) return accept();
    }
    if (s <= 80 && c0 <= 3755 && g(1) + g(2) + g(3) + g(4) <= 3 && g(5) >= 4 && dl <= 4) return accept();
    if (c0 <= 6721 && g(1) <= 3 && g(2) + g(3) + g(4) <= 2 && g(5) >= 4 && dl <= 1 &&
        ((s <= 90 && g(1) <= 2) || (s <= 100 && g(3) + g(4) == 0 && g(5) >= 5))) {
      return accept();
    }
    if (s <= 115 && (c0 == 1447 || c0 == 2491) && dl <= 3) return accept();
    // With a close width, a gap over 3 and a colon as the next cell, class 1049 in either of the
    // first two places passes at any score; without them the score must be under 95.
    if ((c0 == 1049 || c1 == 1049) && ((dl <= 2 && g(5) > 3 && CharK(ctx, 5) == ':') || s < 95)) return accept();
    if (s <= 94 && (c0 == 976 || c0 == 2449 || (c0 == 1023 && dl <= 3))) return accept();
  }
  const int six_span = CellK(ctx, 5).right - m.left;
  // The required gap 6 grows with the span: a width of 30 asks for at least 30 / 2 - 3 = 12.
  if (g(6) >= m.width / 2 - 3 && m.width < lw && 10 * m.width < 18 * m.height) {
    ReadSpan(ctx, 4);
    if (r.norm_score < 64 && IsHanziClass(r.cls[0])) return accept();
    const CharCell* prev = FieldCellAt(ctx, i - 1);
    // When the reading fails, nearly closed inner gaps, a square box and the width of the previous
    // cell accept the span anyway; the null test covers a missing previous cell.
    if (prev != nullptr && g(1) == 0 && g(4) == 0 && g(2) <= 1 && g(3) <= 1 && m.width < 30 &&
        std::abs(m.width - m.height) < 2 && std::abs(m.width - prev->width) < 2) {
      return accept();
    }
  }
  // Five cells come close to the last width and a sixth would overshoot it: with a last width of
  // 30, the five need at least 20 and the six at least 45.
  if (m.width >= lw - 10 && six_span >= lw + 15 && m.width < m.height * 18 / 10) {
    ReadSpan(ctx, 4);
    if (r.norm_score < 60 && HanziOrSlash(r.cls[0])) return accept();
    if (g(1) == 0 && g(2) == 0 && g(3) == 0 && g(4) == 0 && g(5) > 5 && m.width < 40) return accept();
  }
  if (std::abs(m.width - m.height) <= 4 && six_span >= m.width + 9) {
    ReadSpan(ctx, 4);
    if (r.norm_score < 70 && r.cls[0] < 3755) return accept();
    // A weaker reading, up to 119, is accepted when cells 1 to 4 touch or overlap in a chain and a
    // gap follows the span.
    if (g(1) <= 1 && CellK(ctx, 1).right >= CellK(ctx, 2).left && CellK(ctx, 2).right >= CellK(ctx, 3).left &&
        CellK(ctx, 3).right >= CellK(ctx, 4).left && r.norm_score < 120 && r.cls[0] < 3755 && g(5) > 3) {
      return accept();
    }
  }
  const CharCell& c5 = CellK(ctx, 5);
  // A row of five flat pieces is taken as one long stroke without any reading. The cell after it
  // must be tall and close to the last width, which shows that the text goes on at the same size.
  if (m.last_width_diff <= 3 && m.width >= 5 * m.height && m.width <= 100 && c5.height >= 4 * ctx.height / 5 &&
      std::abs(c5.width - lw) <= 2) {
    StoreFixedClassCell(ctx, 3222, m.left, m.top, m.right, m.bottom, 0);
    // Moves to the fifth cell, the last one consumed, as the caller expects.
    ctx.index += 4;
    return 1;
  }
  return 0;
}

}  // namespace mirrit::travel
