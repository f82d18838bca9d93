// Hanzi-path cells accepted on the strength of their single reading: a
// cell of hanzi proportions, or a confident reading.
#include <algorithm>
#include <cstdlib>

#include "recognition/travel/decision/field_class_lists.h"

#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

// Stores the current cell alone with its own box. The 1 it returns tells the rule runner that the
// cell is settled.
int AppendSingle(FieldContext& ctx, const SpanResult& r) {
  const CharCell& c = CurrentFieldCell(ctx);
  StoreSpanCell(ctx, ctx.index, ctx.index, c.left, c.top, c.right, c.bottom, r);
  return 1;
}

bool IsAcceptable(const SpanResult& r) { return IsUnlistedClassA(r.cls[0], r.norm_score) != 0; }

bool IsBracketClass(int cls) { return cls == 8838 || cls == 8839 || cls == 8858 || cls == 8860 || cls == 8889; }

// The proportion tests of a cell whose reading is acceptable: 1 after
// appending, 0 to pass, -1 to go on.
int AcceptByProportions(FieldContext& ctx, SpanRecord& single) {
  // The record is changed in place, so a class replaced below is also what later readers of this
  // span see.
  SpanResult& r = single.result;
  const CharCell& c = CurrentFieldCell(ctx);
  const CharCell& c1 = ctx.cells[ctx.index + 1];
  const int w = c.width;
  const int h = c.height;
  const int f = r.norm_score;
  const int e = r.cls[0];
  const int dl = single.measures.last_width_diff;
  // The scores work as upper limits, so a lower norm_score is the stronger reading.
  if (f < 70 && IsHanziClass(e) && w < 3 * h) {
    // A middling score together with an overlapping next cell leaves the decision to later rules.
    if (f > 45 && c1.left < c.right) return 0;
    // The width must be close to the last one, or close to the strip's largest width with a looser
    // limit of 25 against the last one. A width of 60 after a last width of 40 passes if the
    // largest is 62.
    if (dl < 6 || (std::abs(w - ctx.state->largest_width) <= 5 && dl < 25) || (e == 9185 && f < 50)) {
      if (e == 849 && 2 * w < h) r.cls[0] = 8871;  // a narrow "工" is an "I"
      return AppendSingle(ctx, r);
    }
  }
  if (f < 59 && IsHanziClass(e) && std::abs(w - h) <= 2) {
    // A follower closer than 3 columns with a wide gap behind it may belong to this cell, so a
    // score from 51 to 58 is not enough here.
    if (c1.gap < 3 && ctx.cells[ctx.index + 2].gap > 10 && f > 50) return 0;
    return AppendSingle(ctx, r);
  }
  // Differences of up to 2 were settled above, so this adds cells whose sides differ by exactly 3,
  // provided the next cell has nearly the same width.
  if (f < 50 && IsHanziClass(e) && w > 26 && std::abs(w - h) <= 3 && std::abs(w - c1.width) <= 1) {
    return AppendSingle(ctx, r);
  }
  return -1;
}

}  // namespace

// Tries the proportion tests first, then the width estimate, then special cases for brackets and
// for a "1" or dot. It never reads the pair span itself: the pair's measures count as soon as it
// is prepared, its result only if an earlier step has read it. Returning 0 leaves the cell to the
// rules that follow.
int AcceptWellProportionedCell(FieldContext& ctx) {
  SpanRecord* single = SpanAt(ctx, 0);
  if (single == nullptr) return 0;
  SpanResult& r = single->result;
  const int i = ctx.index;
  const CharCell& c = CurrentFieldCell(ctx);
  const CharCell& c1 = ctx.cells[i + 1];
  const int w = c.width;
  const int h = c.height;
  const int f = r.norm_score;
  const int ch0 = c.prepass_char;
  const int ch1 = c1.prepass_char;
  const int g1 = c1.gap;
  if (c.right - c1.left > 14) return 0;
  if (ch0 == GbkCharCode(0xA1, 0xDE) && f > 65) return 0;  // "∞"
  const FieldState& st = *ctx.state;
  const bool wide_candidate =
      st.narrow_flag != 0 && st.wide_flag != 0 && f <= 60 && r.cls[0] != 8998 && IsAcceptable(r);
  if (IsAcceptable(r)) {
    const int answer = AcceptByProportions(ctx, *single);
    if (answer >= 0) return answer;
  }
  const bool last = i >= ctx.count - 1;
  const SpanRecord* pair = SpanAt(ctx, 1);
  // The cell stands alone when its own width fits the estimate better than the joined width, for
  // example 2 off against 9.
  if (wide_candidate && !last && pair != nullptr && single->measures.estimate_diff <= 3 &&
      single->measures.estimate_diff < pair->measures.estimate_diff) {
    return AppendSingle(ctx, r);
  }
  // Accepting here needs a follower, a class below 3755, a gap above 4 and a pair that misses the
  // last width by more than 10. On top of that comes either a score below 35 with a width above 20
  // close to the next cell's, or a slash more than 7 columns away.
  const bool doubt =
      last || r.cls[0] >= 3755 || g1 <= 4 || (pair != nullptr && pair->measures.last_width_diff <= 10) ||
      ((f >= 35 || w <= 20 || std::abs(w - c1.width) > 3) && (2 * h < w || g1 <= 7 || ch1 != '/' || w > 65));
  if (!doubt) return AppendSingle(ctx, r);
  if (last) return 0;
  const SpanResult* p = pair != nullptr && pair->result.valid != 0 ? &pair->result : nullptr;
  if (IsBracketClass(r.cls[0]) && p != nullptr) {
    // A bracket stays alone when joining it to the next cell reads clearly worse, or when a digit
    // follows and the pair is not a Latin class beyond the first.
    if ((f < 60 && p->norm_score > 70 && g1 >= 3) || (f < 50 && p->norm_score > 70 && i + 1 == ctx.count - 1) ||
        (p->cls[0] <= 8831 && ch1 >= '0' && ch1 <= '9')) {
      return AppendSingle(ctx, r);
    }
  }
  if (p != nullptr && r.cls[1] == 8838 &&
      ((r.raw_score[1] < 245 && p->norm_score > 110) ||
       (f <= 64 && p->norm_score > 55 && g1 > 3 && p->cls[0] > 8831 && p->cls[1] > 8831))) {
    return AppendSingle(ctx, r);
  }
  if ((r.cls[0] == 8847 || ch0 == '.') && f < 90 && w <= 7 && std::abs(c1.width - st.last_width) <= 2) {
    // A "1" or dot before a hanzi-sized cell: read that cell alone.
    SpanResult t{};
    // The reading goes into a local result because records belong to spans that start at the
    // current cell. If the tests below decline, it is simply discarded.
    ctx.ops->recog_mixed_cell(ctx.strip, ctx.width, ctx.height, i + 1, i + 1, c1.left, c1.top, c1.right, c1.bottom,
                              ctx.state, &t, ctx.option);
    if (t.norm_score >= 50 || ctx.cells[i + 2].gap <= 2) return 0;
    const CharCell* prev = FieldCellAt(ctx, i - 1);
    if (c.gap > 10 && g1 > 1 && prev != nullptr && prev->bottom - c.bottom > 30 && c1.bottom - c.bottom > 30) {
      return 1;  // a raised dot is dropped; cell i+1 comes next
    }
    AppendSingle(ctx, r);
    StoreSpanCell(ctx, i + 1, i + 1, c1.left, c1.top, c1.right, c1.bottom, t);
    // Both cells are stored, so the index moves past the second one; the loop's increment then
    // goes on to the cell after it.
    ctx.index += 1;
    return 1;
  }
  return 0;
}

// Works from the reading already in the record. The tests run from the strongest evidence to
// narrow exceptions, and a return of 1 means either stored or deliberately dropped.
int AcceptConfidentCell(FieldContext& ctx) {
  const SpanRecord* single = SpanAt(ctx, 0);
  if (single == nullptr) return 0;
  const SpanResult& r = single->result;
  const int f = r.norm_score;
  const int e = r.cls[0];
  if (f == 300 && e == 0) return 1;  // a rejected cell is dropped
  const CharCell& c = CurrentFieldCell(ctx);
  const CharCell& next = ctx.cells[ctx.index + 1];
  // The last cell, an unread span and an overlap of more than 9 columns are left to other rules.
  if (ctx.index >= ctx.count - 1 || r.valid == 0 || c.right - next.left > 9) return 0;
  if (f <= 43 && IsHanziClass(e) && IsUnlistedClassA(e, f) != 0) return AppendSingle(ctx, r);
  if (e == 110 && f < 120) return AppendSingle(ctx, r);  // "北"
  const int w = c.width;
  const int h = c.height;
  // Without doubt means a hanzi score of at most 30 in a nearly square box, as high as the last
  // width within 1, with a clear gap behind it. A width of 50 allows the height to differ by up to
  // 6.
  const bool doubt = f > 30 || !IsHanziClass(e) || std::abs(w - h) > w / 10 + 1 ||
                     std::abs(h - ctx.state->last_width) > 1 || next.gap < 6;
  if (!doubt) return AppendSingle(ctx, r);
  if (w < 5 && h < 2 && next.gap > 30) return 1;  // a speck
  if (f < 40 && next.left - c.right > 30) return AppendSingle(ctx, r);
  if (f < 20 && e == 8874) return AppendSingle(ctx, r);                 // "L"
  if (f < 35 && (e == 8862 || e == 8838)) return AppendSingle(ctx, r);  // "@", "("
  if (e == 8847 && f < 70 && next.gap > 0) {                            // "1" under a double quote
    // The pair must already have been read as the double quote and be at least half the strip
    // high; otherwise the "1" is not stored here.
    const SpanRecord* pair = SpanAt(ctx, 1);
    if (pair != nullptr && pair->result.valid != 0 && pair->result.cls[0] == 8928 &&
        pair->measures.height >= ctx.height / 2) {
      return AppendSingle(ctx, r);
    }
  }
  return 0;
}

}  // namespace mirrit::travel
