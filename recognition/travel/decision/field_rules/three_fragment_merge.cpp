// The three-fragment rule: Latin runs pass one cell at a time, spans whose
// pieces look like separate marks are refused, and a span read as one hanzi
// is accepted by ordered tests on its score, class, shape and gaps.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

bool IsWideCap(int ch) { return IsWideCapChar(ch) != 0; }
bool IsDigitTwoToNine(int ch) { return ch >= '2' && ch <= '9'; }

// Cells a and b do not share a row.
bool Stacked(const CharCell& a, const CharCell& b) { return a.bottom < b.top || b.bottom < a.top; }

// Rows between two cells one above the other (negative when they share rows).
int VerticalSeparation(const CharCell& a, const CharCell& b) {
  // Counts the empty rows between the cells: rows 10..19 and 25..30 give 25 - 19 - 1 = 5. Rows
  // 10..19 and 15..30 overlap and give -5.
  return std::max(a.top - b.bottom, b.top - a.bottom) - 1;
}

struct Three {
  // g, ch and c count from the current index, so they name other cells once the index moves; the
  // steps return right after moving it.
  FieldContext& ctx;
  const SpanMeasures& m1;
  const SpanMeasures& m2;
  const SpanMeasures& m3;
  const SpanMeasures* m4;  // null when span index..index+3 was not prepared
  // A reference to the live record: a new reading, a changed score or a replaced class is what
  // Accept then appends.
  SpanRecord& span;
  int g(int k) const { return GapK(ctx, k); }
  int ch(int k) const { return CharK(ctx, k); }
  const CharCell& c(int k) const { return CellK(ctx, k); }
  int Accept() { return AppendSpan(ctx, 2, span.result); }
};

// Steps 1 to 9: 1 after Latin-appending (or the colon), 0 to refuse, -1 to go on.
int LatinPassThrough(Three& t) {
  // An answer of 0 or more ends the whole rule, and -1 hands the span to the next group of tests.
  // A refusal (0) stores nothing, whereas KeepPrePassMark deals with the first cell as the mark
  // the pre-pass saw.
  FieldContext& ctx = t.ctx;
  const auto ch = [&](int k) { return t.ch(k); };
  const auto g = [&](int k) { return t.g(k); };
  if (ch(0) == ':' && g(1) > 10) return KeepPrePassMark(ctx);
  if (IsWideCap(ch(1)) && IsWideCap(ch(2)) && ch(0) != 0) return KeepPrePassMark(ctx);
  if (ch(0) == '-' && ch(2) == '-' && ch(1) != 0) return KeepPrePassMark(ctx);
  if ((ch(0) == ':' || ch(0) == '=') && IsWideCap(ch(1)) && ch(2) != 0) return KeepPrePassMark(ctx);
  if (IsWideCap(ch(0)) && IsWideCap(ch(1)) && ch(2) != 0) return KeepPrePassMark(ctx);
  if (IsDigitTwoToNine(ch(0))) {
    if (ch(1) == '1' || ch(1) == 'I' || ch(1) == 'l') return KeepPrePassMark(ctx);
    if (ch(1) != 0 && (ch(2) == 'l' || IsDigitChar(ch(2)) != 0)) return KeepPrePassMark(ctx);
  }
  if (ch(0) != 0 && ch(1) == 'e' && ch(2) == '=') return KeepPrePassMark(ctx);
  const CharCell& c0 = t.c(0);
  const CharCell& c1 = t.c(1);
  const CharCell& c2 = t.c(2);
  // Two dots one above the other become one mark. If their columns meet only at the edge, a gap of
  // more than 4 must follow, and the third cell must lie clear to the right.
  if (IsDotChar(ch(0)) && c0.right >= c1.left && IsDotChar(ch(1)) && Stacked(c0, c1) &&
      (c1.left < c0.right || g(2) > 4) && c1.right < c2.left) {
    StoreFixedClassCell(ctx, 8856, c0.left, t.m2.top, c1.right, t.m2.bottom, 0);
    // The index is left on the second dot, the last cell used up, so the third cell is still to be
    // handled.
    ctx.index += 1;
    return 1;
  }
  if (IsThinStrokeChar(ch(0))) {
    if (IsThinStrokeChar(ch(2))) {
      if (ch(1) == '-') return KeepPrePassMark(ctx);
      if (IsDigitChar(ch(1)) != 0 && ch(1) != '1') return KeepPrePassMark(ctx);
      // Three thin strokes count as Latin only if they stand on one base line, with bottoms at
      // most 1 row apart from the middle one.
      if (IsThinStrokeChar(ch(1)) && std::abs(c0.bottom - c1.bottom) <= 1 && std::abs(c2.bottom - c1.bottom) <= 1) {
        return KeepPrePassMark(ctx);
      }
    }
    // From here a thin first stroke mostly leads to a plain refusal, which leaves the cell open to
    // other rules instead of fixing it as a Latin mark.
    if (IsSmallWithDistinctCap(ch(1)) != 0 && (ch(2) != 0 || g(2) > 2)) return 0;
    if (t.m3.last_width_diff > 4 && g(1) > 9 && ch(0) == '1' && ch(1) == '1' && c2.width < 5 && c2.height < 5) {
      return KeepPrePassMark(ctx);
    }
    if (g(1) > 11 && c1.width <= 3 && c1.height <= 3 && g(2) <= 5 && g(3) <= 4) return 0;
    if (ch(2) >= '2' && ch(2) <= '7' && g(2) > 0) return 0;
  }
  return -1;
}

// Steps 10 to 20: 1 after Latin-appending, 0 to refuse, -1 to go on.
int Refusals(Three& t) {
  FieldContext& ctx = t.ctx;
  const auto ch = [&](int k) { return t.ch(k); };
  const auto g = [&](int k) { return t.g(k); };
  const int lw = ctx.state->last_width;
  const int w3 = t.m3.width;
  const CharCell& c0 = t.c(0);
  const CharCell& c1 = t.c(1);
  const CharCell& c2 = t.c(2);
  const CharCell& c3 = t.c(3);
  if (lw + 5 < w3 && (ch(2) == '=' || ch(2) == ':')) return 0;
  if (w3 >= lw + 4 && ch(2) == ':' && g(2) >= 2 && ch(3) != ':') return 0;
  // The first cell alone already has about the last width, and the next two touch each other
  // rather than it, so they belong together without it.
  if (t.m1.last_width_diff <= 2 && g(1) >= 3 && g(2) == 0 && g(3) <= 1 && g(4) >= 4) return 0;
  const CharCell* prev = FieldCellAt(ctx, ctx.index - 1);
  // Equal gaps before this cell and the previous one, with both cells clearly narrower than the
  // span, point to a row of separate characters.
  if (prev != nullptr && t.m1.last_width_diff < 2 && g(1) >= g(0) && g(0) == prev->gap &&
      std::abs(c0.height - c0.width) <= 1 && c0.width + 6 < w3 && prev->width + 6 < w3) {
    return 0;
  }
  if (IsDotChar(ch(2))) {
    // The third and fourth cells are two dots one above the other, so taking the third would tear
    // that mark apart.
    if (IsDotChar(ch(3)) && g(3) < 3 && Stacked(c2, c3)) return 0;
    if (t.m3.last_width_diff > 5 && t.m2.last_width_diff <= 2 && g(2) > 6) return 0;
    if ((ch(1) == '0' || ch(1) == 'D') && t.m3.last_width_diff > 4) {
      return IsDotChar(ch(0)) ? KeepPrePassMark(ctx) : 0;
    }
    if (c3.left < c2.right - 1 && g(2) > 4) return 0;
  }
  if (IsDotChar(ch(1)) && g(2) == 0 && t.m3.last_width_diff > 4 && Stacked(c1, c2) &&
      (IsDotChar(ch(2)) || (c2.width < 4 && c2.height < 4 && t.m1.last_width_diff <= 2))) {
    return 0;
  }
  if (prev != nullptr && prev->prepass_char == '(' && ch(2) == ')') return 0;
  if (t.m2.last_width_diff <= 2 && c2.width <= 5 && c2.height <= 5 && g(2) > 2 && g(3) == 0) return 0;
  // The third cell is a flat dash, such as 6 by 3, with clear gaps on both sides of the digit
  // before it.
  if (IsDigitTwoToNine(ch(1)) && c2.height < 4 && c2.width >= 2 * c2.height && c2.width < 8 && g(1) > 3 && g(2) > 3 &&
      c0.width < 7 && c0.height < 7) {
    return 0;
  }
  if (c0.width <= 4 && c0.height <= 4 && c1.width <= 4 && c1.height <= 4 && g(1) == 0 && g(2) >= 13 && g(3) <= 1) {
    return 0;
  }
  // Tests whether cells 1 to 3 make up a hanzi without cell 0: with a last width of 40, a first
  // cell of 38, a gap of 4 and four cells spanning 82, 82 - 38 - 4 - 40 = 0 refuses the merge.
  if (HasCellK(ctx, 3) && t.m4 != nullptr && t.m1.last_width_diff <= 2 && t.m3.last_width_diff > 10 && g(0) > 3 &&
      g(1) > 2 && g(2) + g(3) <= 1 && std::abs(t.m4->width - c0.width - g(1) - lw) <= 2) {
    return 0;
  }
  // Read without the negation: the span is at least 7 off the last width, and a speck of at most 2
  // by 2 stands apart from the second cell but shares columns with the fourth, to which it then
  // belongs.
  if (!(t.m3.last_width_diff < 7 || g(2) < 3 || c3.left >= c2.right || c2.height > 2 || c2.width > 2)) return 0;
  return -1;
}

// Judges by size and gaps alone whether the three could be one hanzi. A true answer merges nothing
// by itself; it opens CompactTests and loosens one class test.
bool IsCompact(const Three& t) {
  const FieldContext& ctx = t.ctx;
  const int w3 = t.m3.width;
  const int h3 = t.m3.height;
  const int e3 = std::abs(w3 - h3);
  const auto g = [&](int k) { return t.g(k); };
  const int w3c = std::abs(w3 - t.c(3).width);
  if (w3 <= 49 && g(1) + g(2) <= 1 && e3 <= 4) return true;
  // At the start of a field there is no earlier cell to compare with, so the next cell's width
  // serves instead: for a span of 60 it may differ by at most 6.
  if (ctx.index == 0 && w3 >= 10 * w3c && (g(1) == 0 || g(2) == 0) &&
      ((w3 < h3 && 2 * h3 < 3 * w3) || h3 >= 6 * e3 || (w3 > 80 && w3 < 100))) {
    return true;
  }
  if (ctx.index == 0 && t.c(0).right - t.c(1).left > 1 && g(2) <= 3 && g(3) > 30) return true;
  if (w3 / 2 < g(0) && w3 / 2 < g(3) && w3 > 40 && w3 < 70 && w3 / 10 >= w3c) return true;
  const int mh = ctx.state->mean_height;
  // Against a mean height of 40 the first cell must be 33 to 36 high.
  return w3 / 10 >= t.m3.last_width_diff && t.c(0).height > mh - 8 && t.c(0).height < mh - 3;
}

// The score adjustments of the reading before the acceptance tests.
void AdjustScore(Three& t, SpanResult& r) {
  // Writes into the span's own result, so the acceptance tests that follow see the changed score
  // and not the one that was read.
  const auto ch = [&](int k) { return t.ch(k); };
  const CharCell& c0 = t.c(0);
  const CharCell& c1 = t.c(1);
  const CharCell& c2 = t.c(2);
  switch (r.cls[0]) {
    case 383:  // "川"
      if (VerticalSeparation(c0, c1) > 3 || (c1.width > c0.width + 3 && c1.width > c2.width + 3 && ch(1) != 0) ||
          AnyOf(ch(1), {':', '='}) || AnyOf(ch(0), {':', '='})) {
        // 300 lies beyond the class list's upper limit of 150, which a score of 120 could still
        // pass. Tests that look only at shape and gaps are not stopped by it.
        r.norm_score = 300;
      }
      break;
    case 825:  // "戈"
      // In effect this class is cut off at 65, as 120 fails the score tests that follow.
      if (r.norm_score > 65) r.norm_score = 120;
      break;
    case 1822:  // "门"
      if (t.g(2) > 10 && c1.top > c0.top && c1.top > c2.top) r.norm_score = 120;
      break;
    case 3020:  // "协"
      if (ch(0) == '(') r.norm_score = 120;
      break;
    case 3594:  // "址"
      if (ch(2) == '(' || (VerticalSeparation(c1, c2) > 3 && c1.width <= 5 && c2.width <= 5)) r.norm_score = 120;
      break;
    default: break;
  }
}

// Steps 21 to 26: 1 after accepting, 0 to refuse, -1 to go on.
int AcceptByScore(Three& t) {
  // The tests run from near to far scores and ask for a closer fit in width, shape or gaps as the
  // score gets worse. A span that fails one test can still pass a later one.
  const SpanResult& r = t.span.result;
  const int s = r.norm_score;
  const int c0 = r.cls[0];
  const bool hanzi = IsHanziClass(c0);
  const int w3 = t.m3.width;
  const int h3 = t.m3.height;
  const int e3 = std::abs(w3 - h3);
  const int dl3 = t.m3.last_width_diff;
  const auto g = [&](int k) { return t.g(k); };
  // A very near reading is believed at up to 15 columns off the last width, or beyond that if a
  // following cell is about as wide. For a span of 45 the next cell may differ by 48 / 6 = 8.
  if (s <= 30 && hanzi &&
      (dl3 <= 15 || std::abs(w3 - t.c(4).width) <= 3 || ((w3 + 3) / 6 >= std::abs(w3 - t.c(3).width) && g(3) > 5))) {
    return t.Accept();
  }
  if (s <= 35) {
    // Nearly square is enough here: at a height of 40 the width may differ by 40 / 8 + 1 = 6.
    if (hanzi && (h3 / 8 + 1 >= e3 || (g(2) == 0 && 2 * g(1) < g(0)))) return t.Accept();
    if (IsHanziClass(r.cls[1]) && dl3 < 5 && c0 > 8831 && r.raw_score[1] - r.raw_score[0] < 10) return t.Accept();
  }
  if (s <= 40 && hanzi && g(1) < 4 && ((g(2) < 2 && g(3) > 30) || (g(2) == 0 && g(3) > 8))) return t.Accept();
  if (s <= 50) {
    if (hanzi && dl3 < 10) return t.Accept();
    if (IsCapWithDistinctSmall(MixedClassChar(c0)) != 0 && g(1) == 0 && g(2) == 0 && g(3) > 3) return t.Accept();
  }
  if (s < 70 && hanzi) {
    // At 66 to 69 this class is refused when the first cell alone fits the last width and the
    // three do not.
    if (c0 == 368 && t.m1.last_width_diff <= 1 && dl3 > 4 && s > 65) return 0;
    if (dl3 < 9 || e3 < h3 / 10) return t.Accept();
    if (std::abs(w3 - t.c(3).width) <= 4 && e3 <= 6 && s < 55) return t.Accept();
    // The field's last cell serves as one more sample of the width of a character.
    const CharCell& last = t.ctx.cells[t.ctx.count - 1];
    if (std::abs(w3 - last.width) <= 1 && s < 65) return t.Accept();
  }
  if ((s <= 71 && hanzi && dl3 <= 5) || (s <= 74 && hanzi && dl3 <= 2)) return t.Accept();
  return -1;
}

// Steps 27 to 38 after the score tests; 1 after appending, 0 to refuse, -1
// to go on.
int AcceptByClass(Three& t, bool compact) {
  // Reached when the score alone settled nothing. Here c0 is the class read for the span, while
  // k0, k1 and k2 are its cells.
  FieldContext& ctx = t.ctx;
  const SpanResult& r = t.span.result;
  const int s = r.norm_score;
  const int c0 = r.cls[0];
  const int dl3 = t.m3.last_width_diff;
  const int w3 = t.m3.width;
  const auto g = [&](int k) { return t.g(k); };
  const auto ch = [&](int k) { return t.ch(k); };
  const CharCell& k0 = t.c(0);
  const CharCell& k1 = t.c(1);
  const CharCell& k2 = t.c(2);
  if ((ch(2) == ':' || ch(2) == '=') && s > 90) {
    // If the first two cells read as the same class and nearer than 60, the mark in the third cell
    // added nothing to the hanzi. Only the pair is merged, and the mark is left for its own turn.
    SpanRecord* pair = ReadSpanAnew(ctx, 1);
    if (pair != nullptr && pair->result.cls[0] == c0 && pair->result.norm_score < 60) {
      return AppendSpan(ctx, 1, pair->result);
    }
  }
  if (c0 <= 3754 && dl3 <= 2) {
    if (s <= 76 && g(1) + g(2) == 0) return t.Accept();
    if (s <= 76 && g(1) <= 3 && k1.right >= k2.left) return t.Accept();
    if (s <= 90 && g(1) <= 1 && k1.right >= k2.left && g(3) > 3) return t.Accept();
    // No score is asked for here: the overlap of the cells' columns and a gap after the span
    // decide.
    if (k1.left < k0.right && (k0.right >= k2.left || k1.right >= k2.left) && g(3) > 0) return t.Accept();
    if (k1.left < k0.right - 3 && g(2) <= 4 && ch(2) == 0 && s <= 80) return t.Accept();
    if (c0 == 383 && g(0) >= 51 && g(3) >= 51 && g(1) <= 4 && g(2) <= 4) return t.Accept();
  }
  if (g(1) + g(2) == 0 && g(3) >= 4 && c0 <= 3754 && s <= 74) return t.Accept();
  const int e3 = std::abs(w3 - t.m3.height);
  // At the start of a field a large gap after three close cells makes up for a score of up to 104.
  if (ctx.index == 0 && g(1) <= 4 && g(2) == 0 && g(3) >= 31 && c0 <= 3754 && s <= 104 &&
      (10 * e3 < t.m3.height || dl3 <= 2)) {
    return t.Accept();
  }
  if (s < 80 && r.cls[1] == 2813 && r.raw_score[1] - r.raw_score[0] < 20) {
    // The span's width becomes the last width before the merge, so later cells are measured
    // against it; the lower bound of 1 keeps it positive.
    ctx.state->last_width = std::max(w3, 1);
    return t.Accept();
  }
  if ((c0 == 2491 || c0 == 143) && s <= 79 && g(3) >= 7 && g(1) <= 2 && g(2) == 0) return t.Accept();
  // A listed class passes below 96, or below 150 if its second candidate is more than 70 behind.
  // The three refusals inside come before the acceptance, since a loose score needs a plausible
  // shape: at a height of 40 with a width far off the last one, 53 columns are too many.
  if (InClassList(kClassListL47, c0) && (s < 96 || (r.raw_score[1] - r.raw_score[0] > 70 && s < 150))) {
    if (k2.width <= 2 && k2.height <= 2 && g(2) > 7 && s > 110) return 0;
    if (dl3 > 8 && g(3) == 0 && s > 110) return 0;
    if (w3 > 13 * t.m3.height / 10 && dl3 > 8) return 0;
    if (dl3 < 11 || compact || (g(1) == 0 && g(2) <= 1 && g(3) > 7)) return t.Accept();
  }
  const FieldCell* last = LastOutput(ctx);
  if (dl3 <= 1 && s <= 125 && c0 == 1111 && last != nullptr && last->cls[0] == 540) return t.Accept();
  if (s <= 110 && dl3 <= 5) {
    if (InClassList(kClassListL11, c0)) return t.Accept();
    // These classes count even as the second or third candidate; the result is appended as it was
    // read.
    if ((c0 == 4078 && dl3 < 2) || AnyOf(772, {r.cls[0], r.cls[1], r.cls[2]}) ||
        AnyOf(3216, {r.cls[0], r.cls[1], r.cls[2]})) {
      return t.Accept();
    }
    if (g(1) <= 1 && k2.left < k1.right && g(0) > 25) return t.Accept();
  }
  if (dl3 <= 5 && AnyOf(c0, {977, 1191, 3043, 3619})) {
    if (!IsWideCap(ch(0)) && !IsWideCap(ch(1)) && !IsWideCap(ch(2))) return t.Accept();
    if (dl3 <= 3 && c0 == 3619 && AnyOf(ch(0), {'L', 'J'}) && AnyOf(ch(2), {'L', 'J'}) && g(3) >= 6) {
      return t.Accept();
    }
  }
  if (c0 == 3008) {
    if (s < 90 && dl3 <= 1 && g(1) > 4) return t.Accept();
    // Three thin strokes of which the middle one is more than twice as high as each outer one pass
    // whatever the score.
    if (IsThinStrokeChar(ch(0)) && IsThinStrokeChar(ch(1)) && IsThinStrokeChar(ch(2)) && dl3 <= 6 &&
        2 * k0.height < k1.height && 2 * k2.height < k1.height) {
      return t.Accept();
    }
  }
  if (s < 100 && (c0 == 75 || r.cls[1] == 75) && ch(3) == ')') return t.Accept();
  if (c0 == 1049 && last != nullptr && last->cls[0] == 540 && g(1) < 2 && g(2) == 0 && g(3) > 8) return t.Accept();
  return -1;
}

int CompactTests(Three& t) {
  FieldContext& ctx = t.ctx;
  // The span may not have been read yet, because a compact span gets here even when it was neither
  // plain nor fit.
  ReadSpan(ctx, 2);
  SpanResult& r = t.span.result;
  const int s = r.norm_score;
  const int c0 = r.cls[0];
  const auto g = [&](int k) { return t.g(k); };
  if (s < 55 && IsHanziClass(c0)) return t.Accept();
  if (c0 == 8908 && s < 40) {
    r.cls[0] = 1467;  // an "n" over a closed box is "口"
    return t.Accept();
  }
  // The round third cell must start below the top third of the strip and the first cell end above
  // the bottom third: at a height of 60, from row 20 on and before row 40.
  if (s < 50 && c0 == 8835 && AnyOf(t.ch(2), {'0', 'O', 'o'}) && t.c(2).top >= ctx.height / 3 &&
      t.c(0).bottom < 2 * ctx.height / 3) {
    return t.Accept();
  }
  if (InClassList(kClassListL47, c0) && s < 65) return t.Accept();
  if (s <= 69 && IsHanziClass(c0) && g(1) == 0 && g(2) == 0 && g(3) >= 2) return t.Accept();
  if (s <= 76 && AnyOf(c0, {1166, 2616, 3347, 5213})) return t.Accept();
  if (s < 85 && g(3) > 50 && g(1) <= 2 && t.c(1).left < t.c(0).right && c0 < 3755 && ctx.index == 0) {
    return t.Accept();
  }
  return -1;
}

// Steps 39 to 43.
int LastTests(Three& t) {
  // The first four tests check the shape before they read the span, so that spans of an unlikely
  // shape cost no reading. What passes none of the tests is not merged.
  FieldContext& ctx = t.ctx;
  const SpanResult& r = t.span.result;
  const int w3 = t.m3.width;
  const int h3 = t.m3.height;
  const int lw = ctx.state->last_width;
  const auto g = [&](int k) { return t.g(k); };
  const CharCell& k0 = t.c(0);
  const CharCell& k1 = t.c(1);
  const CharCell& k2 = t.c(2);
  // With a last width of 40 the span may be up to 60 wide; its own height and the largest width
  // set two further limits.
  if (w3 < 70 && k1.left < k0.right && k1.right >= k2.left && 10 * w3 < 18 * h3 && 10 * w3 <= 15 * lw &&
      w3 <= 7 * ctx.state->largest_width / 5) {
    ReadSpan(ctx, 2);
    if (IsHanziClass(r.cls[0]) && (r.norm_score < 55 || (r.norm_score < 80 && g(3) > 4))) return t.Accept();
  }
  const CharCell* p1 = FieldCellAt(ctx, ctx.index - 1);
  const CharCell* p2 = FieldCellAt(ctx, ctx.index - 2);
  const CharCell* p3 = FieldCellAt(ctx, ctx.index - 3);
  // Compares the span with three cells before it, all of which must exist. The width difference
  // has no absolute value, so a span narrower than the cell two places back passes too.
  if (ctx.index > 1 && p1 != nullptr && p2 != nullptr && p3 != nullptr && w3 - p2->width <= 4 &&
      t.m3.top - p3->top > 5 && p1->bottom - t.m3.bottom > 5 && k1.right - k2.left > 2 && g(1) < 4 && g(0) > 4 &&
      p1->gap > 5) {
    ReadSpan(ctx, 2);
    if (r.cls[0] == 3043 && r.norm_score <= 90) return t.Accept();
  }
  // The width must match one of the next two cells, or the span must be nearly square: at a height
  // of 60 that allows 6 and 4 columns.
  if ((h3 / 10 >= std::abs(w3 - t.c(3).width) || h3 / 15 >= std::abs(w3 - h3) ||
       h3 / 10 >= std::abs(w3 - t.c(4).width)) &&
      g(3) > 9) {
    ReadSpan(ctx, 2);
    if (r.cls[0] == 3008 && r.norm_score < 46) return t.Accept();
  }
  if (ctx.index == 0 && g(2) == 0 && g(1) <= 5 && 3 * h3 + 3 >= 2 * w3) {
    ReadSpan(ctx, 2);
    if (r.norm_score <= 50 && r.cls[0] < 3755) return t.Accept();
  }
  // This test reads nothing itself, so it checks that one of the steps before has left a valid
  // reading. The score plays no part.
  if (r.valid != 0 && r.cls[0] <= 3754 && t.m3.last_width_diff <= 2 && g(1) == 0 && g(2) == 0 && g(3) >= 5) {
    return t.Accept();
  }
  return 0;
}

}  // namespace

// Needs two more cells after the current one and prepared records for all three spans. The Latin
// and refusal tests come first, as they work without reading the span and must keep a chance
// reading from merging separate marks.
int MergeThreeFragments(FieldContext& ctx) {
  if (ctx.index + 2 >= ctx.count) return 0;
  SpanRecord* one = SpanAt(ctx, 0);
  SpanRecord* two = SpanAt(ctx, 1);
  SpanRecord* three = SpanAt(ctx, 2);
  if (one == nullptr || two == nullptr || three == nullptr) return 0;
  const SpanRecord* four = SpanAt(ctx, 3);
  Three t{ctx, one->measures, two->measures, three->measures, four != nullptr ? &four->measures : nullptr, *three};
  if (const int answer = LatinPassThrough(t); answer >= 0) return answer;
  if (const int answer = Refusals(t); answer >= 0) return answer;
  const int lw = ctx.state->last_width;
  const int w3 = t.m3.width;
  const int h3 = t.m3.height;
  // Three cells that form one flat line of about the last width are a character of their own when
  // the fourth cell is what makes the span tall and too wide. The index then stops on the third
  // cell.
  if (HasCellK(ctx, 3) && t.m4 != nullptr && w3 > 18 && h3 < 3 && t.m4->height > 10 && t.m3.last_width_diff < 3 &&
      t.m4->last_width_diff > 5) {
    StoreFixedClassCell(ctx, 3222, t.m3.left, t.m3.top, t.m3.right, t.m3.bottom, 0);
    ctx.index += 2;
    return 1;
  }
  // Plain limits the width to less than 1.8 times the height, 1.5 last widths and 1.4 largest
  // widths. Fit is the other way in: close to the last width with at least one small inner gap.
  const bool plain =
      !IsWideCap(t.ch(0)) && 10 * w3 < 18 * h3 && 10 * w3 <= 15 * lw && 5 * w3 <= 7 * ctx.state->largest_width;
  const bool fit = t.m3.last_width_diff <= 3 && (t.g(2) <= 3 || t.g(1) <= 3);
  const bool compact = IsCompact(t);
  if (plain || fit) {
    // The fresh reading has to come before AdjustScore, which overwrites scores in the same record
    // that the two acceptance steps then look at through t.
    ReadSpanAnew(ctx, 2);
    AdjustScore(t, three->result);
    if (const int answer = AcceptByScore(t); answer >= 0) return answer;
    if (const int answer = AcceptByClass(t, compact); answer >= 0) return answer;
  }
  if (compact) {
    if (const int answer = CompactTests(t); answer >= 0) return answer;
  }
  return LastTests(t);
}

}  // namespace mirrit::travel
