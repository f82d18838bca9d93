/*
 * Gathers what the class-group tests ask about a box and carries out their changes to its
 * candidates. RunClassEntry finds the entry for the best class, builds a ClassTerms from the box
 * and passes it to the entry's revise. The constructor copies the box edges and line statistics
 * once, while the column, row and cell terms are worked out from the context at each call. c and s
 * point into the box's own list, so Swap and Pick change it at once and later tests see the new
 * order.
 */
#include "recognition/travel/decision/rules/class_group_terms.h"

#include <algorithm>
#include <cstring>

#include "recognition/shared/ink_count.h"
#include "recognition/travel/decision/latin_class_chars.h"
#include "recognition/travel/decision/text_tests.h"
#include "recognition/travel/decision/window_measures.h"

namespace mirrit::travel {
using shared::CountInkInWindow;

ClassTerms::ClassTerms(ClassGroupBox& b)
    : box(b), ctx(b.ctx), list(b.list), c(b.list.cls), s(b.list.score), view(*b.ctx.result) {
  L = b.tight.left;
  T = b.tight.top;
  R = b.tight.right;
  B = b.tight.bottom;
  W = R - L + 1;
  H = B - T + 1;
  S = ctx.height;
  const LineResult& r = *ctx.result;
  bandLast = r.band_bottom;
  i1 = b.first;
  i2 = b.last;
  len = view.length();
  has_prev = len > 0;
  prev = view.ch(len - 1);
  prevT = view.top(len - 1);
  prevB = view.bottom(len - 1);
  prevL = view.left(len - 1);
  prevR = view.right(len - 1);
  prevH = view.hgt(len - 1);
  first = view.ch(0);
  firstT = view.top(0);
  firstB = view.bottom(0);
  capTop = r.capital_top;
  capBottom = r.capital_bottom;
  capWidth = r.capital_width;
  digitTop = r.curved_digit_top;
  digitBottom = r.curved_digit_bottom;
  digitWidth = r.digit_width;
  digitHeight = digitBottom - digitTop + 1;
  oneWidth = r.one_width;
  parenWidth = r.paren_width;
  parenTop = r.paren_top;
  parenBottom = r.paren_bottom;
  parenSeen = r.paren_seen;
  maxCellWidth = r.largest_cell_width;
  pairMergeWidth = r.pair_merge_width;
  mode = r.line_mode;
}

int ClassTerms::Char(int cls) { return LatinClassChar(cls); }

Opt ClassTerms::topRow(int x) const { return TopRowAt(ctx, x); }
Opt ClassTerms::bottomGap(int x) const { return BottomGapAt(ctx, x); }

Opt ClassTerms::lastInk(int x) const {
  const Opt g = bottomGap(x);
  return g ? Opt(bandLast - *g) : std::nullopt;
}

Opt ClassTerms::span(int x) const {
  const Opt t = topRow(x), g = bottomGap(x);
  // Rows from the first ink to the last in the column: a band 40 high with 5 blank rows above and
  // 4 below gives 31.
  return t && g ? Opt(S - *t - *g) : std::nullopt;
}

Opt ClassTerms::rowInk(int y) const {
  // The row and the box's columns must lie inside the band before the ink is counted; an empty
  // column range is absent, not 0.
  if (y < 0 || y >= S || L < 0 || R >= ctx.width || L > R) return std::nullopt;
  return CountInkInWindow(ctx.band, ctx.width, L, y, R, y);
}

Opt ClassTerms::pre(int k) const {
  const CharCell* cell = CellAt(ctx, k);
  return cell ? Opt(static_cast<uint8_t>(cell->prepass_char)) : std::nullopt;
}
Opt ClassTerms::gap(int k) const {
  const CharCell* cell = CellAt(ctx, k);
  return cell ? Opt(cell->gap) : std::nullopt;
}
Opt ClassTerms::top(int k) const {
  const CharCell* cell = CellAt(ctx, k);
  return cell ? Opt(cell->top) : std::nullopt;
}

int ClassTerms::holes() const {
  // Without a hole counter each glyph counts as having no holes.
  return ctx.ops->count_glyph_holes == nullptr ? 0 : ctx.ops->count_glyph_holes(box.glyph, 64, 64, 4);
}
int ClassTerms::fullCols() const { return CountFullColumns(ctx, L, T, R, B); }
int ClassTerms::twoEntryCols() const { return CountColumnsWithTwoEntries(ctx, L, T, R, B); }
int ClassTerms::blankUpperRow() const { return HasBlankRowInUpperPart(ctx, L, T, R, B); }

const char* ClassTerms::text() { return view.text(); }
const char* ClassTerms::lastChars(int n) { return view.text_from(len - n); }

bool ClassTerms::c1In(std::initializer_list<int> set) const {
  return std::find(set.begin(), set.end(), c[1]) != set.end();
}

void ClassTerms::Swap() {
  std::swap(c[0], c[1]);
  std::swap(s[0], s[1]);
}

int ClassTerms::Pick(const char* chars) {
  const int k = FirstCandidateNotInSet(list, chars);
  // Only the class moves: c[k] keeps its value, so the class then stands twice in the list, and
  // the scores stay where they were.
  c[0] = c[k];
  return k;
}

int ClassTerms::Scan(std::initializer_list<int> set, int lo, int hi) const {
  for (int k = 1; k < kCandidateCount; ++k) {
    const bool in_set = std::find(set.begin(), set.end(), c[k]) != set.end() || (c[k] >= lo && c[k] <= hi);
    if (!in_set) return k;
  }
  return -1;
}

void RunClassEntry(const ClassEntry* entries, int n, ClassGroupBox& box) {
  const ClassEntry* end = entries + n;
  const ClassEntry* e =
      std::find_if(entries, end, [&](const ClassEntry& entry) { return entry.cls == box.list.cls[0]; });
  if (e == end) return;
  // Built after the lookup, so a class without an entry costs no terms.
  ClassTerms terms(box);
  e->revise(terms);
}

}  // namespace mirrit::travel
