/*
 * Turns classified spans of character cells into entries of ctx.out and offers the measurements
 * used to cut and judge such spans. PrepareSpanRecords gives up to five spans that start at the
 * current cell a record each, kept in the column slot of the span's right edge. The storing
 * functions filter a box, fill the entry behind the last one and then raise out_count. A confident
 * hanzi also updates the widths in ctx.state, against which the next PrepareSpanRecords measures
 * its spans. FillFieldColumnGaps writes the background gaps of each column into the same slots,
 * and the split searches choose columns by such gaps.
 */
#include "recognition/travel/decision/field_support.h"

#include <algorithm>
#include <cstdlib>

#include "recognition/travel/decision/field_class_lists.h"

namespace mirrit::travel {
namespace {

constexpr int kFixedClassScore = 50;
constexpr int kAsciiExtra = 100;

// The next output entry, cleared, or null when the output is full.
FieldCell* NewOutputEntry(FieldContext& ctx) {
  // The count is not raised here: a caller fills the entry first and raises out_count last. A
  // negative count is refused like a full buffer.
  if (*ctx.out_count < 0 || *ctx.out_count >= kFieldCellRoom) return nullptr;
  FieldCell* entry = &ctx.out[*ctx.out_count];
  *entry = FieldCell{};
  return entry;
}

void SetBox(FieldCell* entry, int left, int top, int right, int bottom) {
  entry->left = static_cast<int16_t>(left);
  entry->top = static_cast<int16_t>(top);
  entry->right = static_cast<int16_t>(right);
  entry->bottom = static_cast<int16_t>(bottom);
  // Both edges belong to the box, so left 10 and right 14 give a width of 5.
  entry->width = static_cast<int16_t>(right - left + 1);
  entry->height = static_cast<int16_t>(bottom - top + 1);
}

void CopyCandidates(FieldCell* entry, const SpanResult& result) {
  std::copy_n(result.cls, kCandidateCount, entry->cls);
  std::copy_n(result.raw_score, kCandidateCount, entry->score);
}

// A confident hanzi sets the last width and may raise the largest width.
void NoteConfidentWidth(FieldContext& ctx, int width) {
  // Kept at 1 or more, whatever width comes in. PrepareSpanRecords reads it for the width
  // difference and the wide flag of the following cells.
  ctx.state->last_width = std::max(width, 1);
  ctx.state->largest_width = std::max(ctx.state->largest_width, width);
}

bool IsOneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Joins the new box to the previous field cell when the two read as one
// symbol; true when it did.
bool JoinsPrevious(FieldContext& ctx, int left, int right, int bottom, const SpanResult& r) {
  FieldCell* p = LastOutput(ctx);
  if (p == nullptr) return false;
  int joined = -1;
  // The new box must start left of the previous right edge, so two brackets standing clear of each
  // other stay two entries.
  if (r.cls[0] == 8858 && p->cls[0] == 8858 && left < p->right) {
    joined = 8929;  // two "<" make a double angle bracket
  } else if (r.cls[0] == 8860 && p->cls[0] == 8860 && left < p->right) {
    joined = 8930;
  } else if (IsOneOf(p->cls[0], {8837, 8844, 8980}) && IsOneOf(r.cls[0], {8837, 8843, 8844, 8974, 8980}) &&
             p->bottom < ctx.state->mean_height / 3 && bottom <= p->bottom + 2) {
    // Both marks must end near the top of the strip. With a mean height of 30 the first has to end
    // above row 10; if it ends at row 8, the second may reach row 10 at most.
    joined = 8832;  // two high commas or dots make a double quote
  }
  if (joined < 0) return false;
  // The previous entry is changed in place and out_count stays. Its top, bottom, height and scores
  // remain those of the first part.
  p->cls[0] = static_cast<int16_t>(joined);
  p->right = static_cast<int16_t>(right);
  p->width = static_cast<int16_t>(p->right - p->left + 1);
  return true;
}

// A lone dash far below its neighbours, or cut off after a hanzi, is noise.
bool IsStrayDash(const FieldContext& ctx, int first, int last, int bottom) {
  // Only a single cell that has a cell before it and some stored output can be stray. The test on
  // out_count also covers p, which is read below without a null check.
  if (first <= 0 || first != last || ctx.cells[first].prepass_char != '-' || *ctx.out_count <= 0) return false;
  const CharCell* prev = FieldCellAt(ctx, first - 1);
  const CharCell* next = FieldCellAt(ctx, first + 1);
  if (prev == nullptr || next == nullptr) return false;
  // Rows count downwards, so a dash ending at row 40 between cells ending at rows 27 and 26 lies
  // 13 and 14 rows lower and is dropped.
  if (bottom - prev->bottom > 12 && bottom - next->bottom > 12) return true;
  const FieldCell* p = LastOutput(ctx);
  return prev->top >= bottom && ctx.cells[first].gap > 10 && next->gap >= 5 && IsHanziClass(p->cls[0]);
}

}  // namespace

// An owned slot is left exactly as it is, old measures and result included; callers that need a
// fresh record release first.
int EnsureSpanRecord(FieldContext& ctx, int x) {
  FieldColumnSlot* slot = SlotAt(ctx, x);
  if (slot == nullptr) return -1;
  if (slot->in_use != 0) return 0;
  std::unique_ptr<SpanRecord> record = ctx.allocator->new_record();
  if (!record) return -1;
  slot->record = std::move(record);
  // These three pointers look into the record and own nothing. They are good only while the slot
  // holds that record, which is why ReleaseSpanRecords clears them together with it.
  slot->result = &slot->record->result;
  slot->raw_scores = slot->record->result.raw_score;
  slot->measures = &slot->record->measures;
  slot->in_use = 1;
  slot->result->valid = 0;
  return 0;
}

void ReleaseSpanRecords(FieldContext& ctx) {
  if (ctx.slots == nullptr) return;
  for (int x = 0; x < ctx.width; ++x) {
    FieldColumnSlot& slot = ctx.slots[x];
    if (slot.in_use == 0) continue;
    slot.in_use = 0;
    slot.record.reset();
    slot.result = nullptr;
    slot.raw_scores = nullptr;
    slot.measures = nullptr;
  }
}

// Span k covers cells i..i+k and is found again through the right column of its last cell. If an
// allocation fails, the records made so far stay in their slots until the next release.
int PrepareSpanRecords(FieldContext& ctx) {
  ReleaseSpanRecords(ctx);
  const int i = ctx.index;
  FieldState& st = *ctx.state;
  // Near the end of the line fewer spans exist: with 10 cells and index 8 only k = 0 and k = 1 are
  // prepared.
  for (int k = 0; k <= 4 && i + k < ctx.count; ++k) {
    const CharCell& last = ctx.cells[i + k];
    if (EnsureSpanRecord(ctx, last.right) != 0) return -1;
    FieldColumnSlot& slot = ctx.slots[last.right];
    SpanMeasures& m = *slot.measures;
    const CharCell& first = ctx.cells[i];
    m.left = first.left;
    m.right = last.right;
    m.top = static_cast<int16_t>(MinTopOfCells(ctx, i, i + k));
    m.bottom = static_cast<int16_t>(MaxBottomOfCells(ctx, i, i + k));
    m.width = static_cast<int16_t>(m.right - m.left + 1);
    m.height = static_cast<int16_t>(m.bottom - m.top + 1);
    m.last_width_diff = static_cast<int16_t>(std::abs(m.width - st.last_width));
    // Nothing compares the estimate with spans of three or more cells.
    m.estimate_diff = k <= 1 ? static_cast<int16_t>(std::abs(m.width - st.estimated_width)) : 0;
    if (k == 0) {
      // Narrow means less than 1.8 times the mean height: at a mean height of 20, width 35 is
      // narrow (350 < 360) and 36 is not. Both flags describe the first cell alone and can be set
      // together.
      st.narrow_flag = m.width * 10 < st.mean_height * 18 ? 1 : 0;
      // Wide means more than two thirds of the larger reference width. With an estimate of 30 and
      // a last width of 24, width 21 passes (63 > 60) and 20 does not.
      st.wide_flag = m.width * 3 > 2 * std::max(st.estimated_width, st.last_width) && m.width > 8 ? 1 : 0;
    }
    slot.result->valid = 0;
  }
  return 0;
}

// The order of the steps matters: a stacked part is cut off first, so that the size, dash and join
// tests see the final box. Joining comes before a new entry is requested and therefore works even
// when the output is full.
void StoreSpanCell(FieldContext& ctx, int first, int last, int left, int top, int right, int bottom,
                   const SpanResult& result) {
  int height = bottom - top + 1;
  const int width = right - left + 1;
  if (height <= 8 && width <= 30) return;
  const FieldCell* p = LastOutput(ctx);
  const CharCell* below = FieldCellAt(ctx, last + 1);
  // A split is tried only if the box starts about level with the previous hanzi (within 5 rows for
  // a height of 40) yet ends more than 8 rows below both that entry and the next cell.
  if (p != nullptr && below != nullptr && bottom - below->bottom > 8 && IsHanziClass(p->cls[0]) && p->score[0] < 300 &&
      std::abs(top - p->top) <= (height + 4) / 8 && bottom - p->bottom > 8) {
    // The box holds a stacked part below the line: keep the upper part.
    const int o = ctx.ops->find_stacked_split(ctx.strip, ctx.width, first, last, left, top, right, bottom);
    if (o > 0) {
      bottom -= o;
      // The cell itself is shortened too, so later readers of ctx.cells see the same bottom as the
      // stored entry.
      ctx.cells[last].bottom = static_cast<int16_t>(ctx.cells[last].bottom - o);
      height = bottom - top + 1;
    }
  }
  if (height <= 0 || width <= 0 || (height <= 1 && width <= 2)) return;
  if (IsStrayDash(ctx, first, last, bottom)) return;
  if (JoinsPrevious(ctx, left, right, bottom, result)) return;
  FieldCell* entry = NewOutputEntry(ctx);
  if (entry == nullptr) return;
  SetBox(entry, left, top, right, bottom);
  CopyCandidates(entry, result);
  entry->extra = result.cls[0] < kLatinClassBase ? result.extra : static_cast<int16_t>(kAsciiExtra);
  ++*ctx.out_count;
  // Reached only for a newly appended entry; dropped and joined boxes leave the widths alone. A
  // lower normalised score counts as more confident.
  if (result.norm_score < 70 && result.cls[0] < kLatinClassBase) NoteConfidentWidth(ctx, width);
}

// Unlike StoreSpanCell this neither splits, joins nor looks for stray dashes; whatever passes the
// size and score limits becomes an entry of its own.
void StoreSpanResult(FieldContext& ctx, int left, int top, int right, int bottom, const SpanResult& result) {
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  if (width < 1 || height < 1) return;
  if ((height <= 8 && width <= 30) || result.norm_score >= kMixedRejectScore) return;
  if (result.cls[0] >= 8832 && result.cls[0] <= 8995 && width > 200) return;
  FieldCell* entry = NewOutputEntry(ctx);
  if (entry == nullptr) return;
  SetBox(entry, left, top, right, bottom);
  CopyCandidates(entry, result);
  // Classes above 9003 keep the result's own extra value here, whereas StoreSpanCell gives the
  // fixed one to every class from kLatinClassBase up.
  const bool ascii = result.cls[0] < 0 || (result.cls[0] >= kLatinClassBase && result.cls[0] <= 9003);
  entry->extra = ascii ? static_cast<int16_t>(kAsciiExtra) : result.extra;
  ++*ctx.out_count;
  if (result.norm_score <= 60 && result.cls[0] <= 8830) NoteConfidentWidth(ctx, width);
}

void StoreFixedClassCell(FieldContext& ctx, int cls, int left, int top, int right, int bottom, int tag) {
  if (right < left || bottom < top) return;
  // Drops marks of at most two rows and ten columns, since the differences are one less than the
  // sizes.
  if (bottom - top <= 1 && right - left <= 9) return;
  FieldCell* entry = NewOutputEntry(ctx);
  if (entry == nullptr) return;
  SetBox(entry, left, top, right, bottom);
  entry->kind = static_cast<uint8_t>(tag);
  entry->extra = kAsciiExtra;
  entry->cls[0] = static_cast<int16_t>(cls);
  entry->score[0] = kFixedClassScore;
  // The unused candidates get the score at which StoreSpanResult rejects a result, so only the
  // first one carries a real reading.
  for (int k = 1; k < kCandidateCount; ++k) {
    entry->cls[k] = static_cast<int16_t>(kLatinClassBase);
    entry->score[k] = kMixedRejectScore;
  }
  ++*ctx.out_count;
}

// With index 5 and k = 2, cells 5..7 are stored and the index ends at 7. It moves even if
// StoreSpanCell drops the box, and i + k must be an existing cell because its right edge is read
// directly.
int AppendSpan(FieldContext& ctx, int k, const SpanResult& result) {
  const int i = ctx.index;
  StoreSpanCell(ctx, i, i + k, ctx.cells[i].left, MinTopOfCells(ctx, i, i + k), ctx.cells[i + k].right,
                MaxBottomOfCells(ctx, i, i + k), result);
  ctx.index += k;
  return 1;
}

int KeepPrePassMark(FieldContext& ctx) {
  const CharCell& c = CurrentFieldCell(ctx);
  StoreFixedClassCell(ctx, c.prepass_class, c.left, c.top, c.right, c.bottom, 0);
  return 1;
}

int MinTopOfCells(const FieldContext& ctx, int first, int last) {
  // Starts at the extreme so that the first existing cell wins; a range without cells returns this
  // value, and MaxBottomOfCells likewise returns INT16_MIN.
  int top = INT16_MAX;
  for (int k = first; k <= last; ++k) {
    if (const CharCell* c = FieldCellAt(ctx, k)) top = std::min<int>(top, c->top);
  }
  return top;
}

int MaxBottomOfCells(const FieldContext& ctx, int first, int last) {
  int bottom = INT16_MIN;
  for (int k = first; k <= last; ++k) {
    if (const CharCell* c = FieldCellAt(ctx, k)) bottom = std::max<int>(bottom, c->bottom);
  }
  return bottom;
}

void FillFieldColumnGaps(FieldContext& ctx, int first_row, int last_row) {
  first_row = std::max(first_row, 0);
  last_row = std::min(last_row, ctx.height - 1);
  for (int x = 0; x < ctx.width; ++x) {
    int top_ink = -1;
    int bottom_ink = -1;
    for (int y = first_row; y <= last_row; ++y) {
      if (StripPixel(ctx, x, y) == 0) continue;
      if (top_ink < 0) top_ink = y;
      bottom_ink = y;
    }
    // The top gap counts from row 0 of the strip, the bottom gap from last_row. For rows 5..24
    // with ink in 9..20 they are 9 and 4; a blank column gets 25 and 20.
    const int top_gap = top_ink < 0 ? last_row + 1 : top_ink;
    const int bottom_gap = top_ink < 0 ? last_row - first_row + 1 : last_row - bottom_ink;
    // The slots hold the gaps in one byte, so larger values are capped at 255 instead of wrapping
    // round.
    ctx.slots[x].top_gap = static_cast<uint8_t>(std::clamp(top_gap, 0, 255));
    ctx.slots[x].bottom_gap = static_cast<uint8_t>(std::clamp(bottom_gap, 0, 255));
  }
}

// Returns the offset from c of the last column before the fall. Gaps 2, 2, 5, 7, 7, 3 rise at
// offset 2, fall at 5 and give 4; 0 means no such peak or a run of over 500 columns.
int FirstTopGapRiseFall(const FieldContext& ctx, int c, int e) {
  if (e - c + 1 > 500) return 0;
  e = std::min(e, ctx.width - 1);
  int x = std::max(c, 0) + 1;
  while (x <= e && !(*TopGapAt(ctx, x) > *TopGapAt(ctx, x - 1))) ++x;
  if (x > e) return 0;
  for (++x; x <= e; ++x) {
    if (*TopGapAt(ctx, x) < *TopGapAt(ctx, x - 1)) return x - 1 - c;
  }
  return 0;
}

int FirstDeepestTopGapIndex(const FieldContext& ctx, int from, int n) {
  int best = 0;
  int best_gap = -1;
  for (int k = 0; k < n; ++k) {
    const std::optional<int> gap = TopGapAt(ctx, from + k);
    if (gap && *gap > best_gap) {
      best_gap = *gap;
      best = k;
    }
  }
  return best;
}

int DeepestTopGapColumnInside(const FieldContext& ctx, int s, int e) {
  const int run = e - s + 1;
  if (run < 8 || run > 300) return s;
  int best = s + 4;
  int best_gap = TopGapAt(ctx, best).value_or(-1);
  // Keeps four columns clear on the left and three on the right, so a run of 8 leaves one
  // candidate. Equal gaps move the choice to the rightmost column, while DeepestGapColumnInside
  // keeps the leftmost.
  for (int x = s + 4; x <= e - 3; ++x) {
    const std::optional<int> gap = TopGapAt(ctx, x);
    if (gap && *gap >= best_gap) {
      best_gap = *gap;
      best = x;
    }
  }
  return best;
}

int DeepestGapColumnInside(const FieldContext& ctx, int a, int b) {
  const int run = b - a + 1;
  if (run < 8 || run > 250) return a;
  int best = a;
  int best_gap = -1;
  for (int x = a + 3; x <= b - 3; ++x) {
    const std::optional<int> gap = GapSumAt(ctx, x);
    if (gap && *gap > best_gap) {
      best_gap = *gap;
      best = x;
    }
  }
  return best;
}

// The rules are tried in order and the first match decides, from particular gap shapes near a to a
// general search. A column outside the run gives s; a run under 8 or over 250 columns leaves a
// unchanged.
int RefineFieldSplitColumn(const FieldContext& ctx, int s, int e, int a) {
  if (a < s || a > e) return s;
  const int n = e - s + 1;
  if (n > 250 || n < 8) return a;
  const int d = a - s;
  // Gap sum of column x inside the run; columns outside it have no value.
  const auto g = [&](int x) -> std::optional<int> {
    if (x < s || x > e) return std::nullopt;
    return GapSumAt(ctx, x);
  };
  const auto v = [&](int x) { return g(x).value_or(0); };
  // Sums of 1, 2, 5, 14 from a to a + 3 move the cut three columns right: a and a + 1 have almost
  // no gap, and 14 is above 12 and more than twice 5.
  if (d + 3 < n && v(a) < 4 && v(a + 1) < 4 && v(a + 3) > 12 && v(a + 3) > 2 * v(a + 2)) return a + 3;
  if (d >= 4 && v(a - 4) > 4 * v(a - 1) && v(a - 4) > 4 * v(a) && v(a - 4) > 4 * v(a - 2) && v(a - 4) > 4 * v(a - 3)) {
    return a - 4;
  }
  // Looks for a peak one column wide: a - 2 stands more than 12 above a, with a low column on its
  // left and two nearly equal ones on its right.
  if (d >= 3 && std::abs(v(a) - v(a - 1)) < 4 && v(a - 2) > v(a) + 12 && v(a - 3) < 5) return a - 2;
  if (d + 2 < n && v(a + 1) > 18 && v(a + 1) >= v(a) && v(a + 1) >= 2 * v(a + 2)) return a + 1;
  const auto first_largest = [&](int from, int to) {
    int best = a;
    int best_gap = -1;
    for (int x = from; x <= to; ++x) {
      const std::optional<int> gap = g(x);
      if (gap && *gap > best_gap) {
        best_gap = *gap;
        best = x;
      }
    }
    return best;
  };
  // Far from the left end the widest gap of the ten columns is taken outright, the leftmost on a
  // tie. Nearer to it, the cut below moves only for a strictly larger sum.
  if (d > 30) return first_largest(a - 5, a + 4);
  if (d < 3) return a;
  const int m = first_largest(a - 3, a + 3);
  return v(m) > v(a) ? m : a;
}

namespace {

// A blank pixel closed in by ink: its four neighbours, or, across a blank
// neighbour to its left or above, the ring around the two. `px` reads a
// pixel of the strip.
template <typename Pixel>
bool ClosesHole(const Pixel& px, int x, int y) {
  // The values are combined bit by bit, so being non-zero is not enough: neighbours 1 and 3 share
  // a bit and close the hole, 1 and 2 do not.
  const auto positive_and = [](std::initializer_list<int> values) {
    int16_t all = -1;
    for (int v : values) all = static_cast<int16_t>(all & v);
    return all > 0;
  };
  if (px(x, y) != 0) return false;
  bool closes = positive_and({px(x, y - 1), px(x, y + 1), px(x - 1, y), px(x + 1, y)});
  // A blank pair is counted once, at its right pixel, or at its lower pixel when the pair is
  // vertical. Blank areas of three or more connected pixels are not counted.
  if (!closes && x > 1 && px(x - 1, y) == 0) {
    closes = positive_and({px(x - 1, y - 1), px(x, y - 1), px(x - 1, y + 1), px(x, y + 1), px(x - 2, y), px(x + 1, y)});
  }
  if (!closes && y > 1 && px(x, y - 1) == 0) {
    closes = positive_and({px(x, y - 2), px(x - 1, y - 1), px(x + 1, y - 1), px(x - 1, y), px(x + 1, y), px(x, y + 1)});
  }
  return closes;
}

}  // namespace

int CountEnclosedHoles(const FieldContext& ctx, int left, int top, int right, int bottom) {
  const auto px = [&](int x, int y) { return StripPixel(ctx, x, y); };
  // Away from the strip's edges every pixel the test reads lies inside: it
  // reads them without the bounds checks (the test runs over whole strips).
  const int16_t* strip = ctx.strip;
  const long width = ctx.width;
  const auto inner = [strip, width](int x, int y) { return static_cast<int>(strip[y * width + x]); };
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    // The hole test reads up to two pixels left and above and one right and below, which sets
    // these limits.
    const bool inner_row = y >= 2 && y + 1 < ctx.height;
    for (int x = left; x <= right; ++x) {
      const bool closes = inner_row && x >= 2 && x + 1 < ctx.width ? ClosesHole(inner, x, y) : ClosesHole(px, x, y);
      if (closes) ++count;
    }
  }
  return count;
}

namespace {

long RowSum(const FieldContext& ctx, int y, int left, int right) {
  long sum = 0;
  for (int x = left; x <= right; ++x) sum += StripPixel(ctx, x, y);
  return sum;
}

}  // namespace

int HasBlankRow(const FieldContext& ctx, int left, int top, int right, int bottom) {
  // A window without columns counts as blank, but one without rows returns 0.
  if (right < left) return 1;
  for (int y = top; y <= bottom; ++y) {
    if (RowSum(ctx, y, left, right) == 0) return 1;
  }
  return 0;
}

int HasBlankRowAfterInkInUpperPart(const FieldContext& ctx, int left, int top, int right, int bottom) {
  if (right < left) return 0;
  int y = top;
  while (y <= bottom && RowSum(ctx, y, left, right) == 0) ++y;
  // Blank rows above the first ink are passed over, and the first blank row after it decides
  // alone. For rows 0..29 it must be row 20 or higher up.
  for (++y; y <= bottom; ++y) {
    if (RowSum(ctx, y, left, right) <= 0) return y <= 2 * (bottom - top + 1) / 3 ? 1 : 0;
  }
  return 0;
}

// Returns 1 for a class that is not listed. Class 3337 counts as listed only from a score of 40
// upwards.
int IsUnlistedClassA(int cls, int score) {
  if (InClassList(kClassListL30, cls)) return 0;
  if (cls == 3337 && score >= 40) return 0;  // "有"
  return 1;
}

int IsUnlistedClassB(int cls) {
  return IsOneOf(cls, {210, 383, 541, 1110, 1356, 1740, 1741, 1868, 1915, 2379, 2424, 3111, 3228, 3628}) ? 0 : 1;
}

int IsUnlistedClassC(int cls) { return IsOneOf(cls, {1640, 4430, 4492}) ? 0 : 1; }

}  // namespace mirrit::travel
