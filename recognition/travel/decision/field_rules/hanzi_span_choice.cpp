// The last two hanzi-path rules: how many fragment cells make the current
// hanzi (one to five) when the span readings and widths agree, and the
// default that weighs the cell against its pair and triple, cuts a wide
// cell at a valley or keeps the cell's own reading.
#include <cstdlib>
#include <utility>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

// The spans of the current cell and the tests the two rules share. A span
// not read for the current cell has no reading: every test on its score or
// class fails.
struct Spans {
  // The record for k covers k + 1 cells, so `two` is the pair and `five` spans cells 0 to 4. Only
  // `one` is a reference and has to exist before the struct is built; the others may be null.
  FieldContext& ctx;
  SpanRecord& one;
  SpanRecord* two;
  SpanRecord* three;
  SpanRecord* four;
  SpanRecord* five;

  // Returned without a look at `valid`, unlike P() and T(), so the rules take the cell's own
  // reading as present. Scores work as distances: lower is better throughout.
  SpanResult& R() { return one.result; }
  // Not const, because steps of the default rule change the pair's class or score in the stored
  // record, and later calls of P() see that change.
  SpanResult* P() { return two != nullptr && two->result.valid != 0 ? &two->result : nullptr; }
  const SpanResult* T() const { return ReadingOf(three); }
  int g(int k) const { return GapK(ctx, k); }
  int ch(int k) const { return CharK(ctx, k); }
  const CharCell& c(int k) const { return CellK(ctx, k); }
  bool Has(int k) const { return HasCellK(ctx, k); }
  // Strict: cells that merely touch, with c1.left equal to c0.right, do not overlap. Some tests
  // below spell out the inclusive form instead.
  bool Overlap() const { return c(1).left < c(0).right; }
  int Single() {
    const CharCell& cell = c(0);
    StoreSpanCell(ctx, ctx.index, ctx.index, cell.left, cell.top, cell.right, cell.bottom, one.result);
    return 1;
  }
  // k counts the cells added to the current one: 1 appends the pair, 4 appends all five cells.
  int Span(int k, const SpanResult& r) { return AppendSpan(ctx, k, r); }
};

// Step 1 of ChooseHanziSpan: the end of a "圳" inside the third cell.
int CutZhenInsideThirdCell(Spans& s) {
  FieldContext& ctx = s.ctx;
  const SpanResult& r = s.R();
  const int lw = ctx.state->last_width;
  // The pair must come out too narrow and the triple too wide against the last width, which puts
  // the right edge somewhere inside the third cell. With lw = 24 that means a pair of at most 20
  // and a triple of at least 25.
  if (!(s.Has(2) && s.two != nullptr && s.three != nullptr && r.cls[0] == 4078 && r.norm_score > 60 &&
        s.two->measures.width < lw - 3 && s.three->measures.width > lw && s.g(2) < s.g(1) + 2 && s.g(1) < 5)) {
    return 0;
  }
  const CharCell& c0 = s.c(0);
  const CharCell& c2 = s.c(2);
  // Two guesses at the right edge are tried in turn: one last width from the left edge, then a
  // square as wide as the triple is tall. From left = 100, lw = 24 and height 27 the cuts are 123
  // and 126.
  for (const int cut : {c0.left + lw - 1, c0.left + s.three->measures.height - 1}) {
    if (!(c2.left < cut && cut < c2.right)) continue;
    const SpanRecord* record = ReadUpToColumn(ctx, 2, cut);
    if (record == nullptr) return 0;
    const SpanResult& q = record->result;
    // The cut reading has to beat the first cell's own by 8 or more: against 70 it needs 62 or
    // lower.
    if (q.norm_score <= r.norm_score - 8 && IsHanziClass(q.cls[0])) {
      StoreSpanResult(ctx, c0.left, s.three->measures.top, cut - 1, s.three->measures.bottom, q);
      // The output ends at cut - 1 and the third cell keeps what starts at cut, so no column is
      // used twice. The index moves by one on account of the second cell, which the output has
      // swallowed whole.
      MoveLeftEdgeK(ctx, 2, cut);
      ctx.index += 1;
      return 1;
    }
  }
  return 0;
}

// Step 3i: the pair test; 1 after appending, 0 to go on with step 4.
int PairTest(Spans& s) {
  FieldContext& ctx = s.ctx;
  SpanResult* p = s.P();
  if (!(s.Has(1) && p != nullptr && (s.ch(1) != '6' || s.g(1) <= 3) && p->cls[0] <= 8830)) return 0;
  const SpanResult& r = s.R();
  const SpanMeasures& m2 = s.two->measures;
  const int W = p->norm_score;
  const int dl = m2.last_width_diff;
  const int w = s.c(0).width;
  const int lw = ctx.state->last_width;
  // Three groups of doubts must all hold before the pair is questioned; if one fails, the pair is
  // appended at once. With W = 70 and dl = 1 the first group is already false. With W = 70, dl =
  // 3, w = 16 and lw = 30 all three hold, since w + 15 reaches lw and dl exceeds 1, and the pair
  // has to earn its place below.
  const bool doubtful = (W > 78 || (dl >= 2 && (dl >= 6 || w + 15 >= lw))) &&
                        ((W >= 86 && s.g(2) <= 6) || s.g(1) != 0 || dl >= 6 || w + 15 >= lw) &&
                        (W > 90 || s.g(1) > 1 || dl > 1 || s.g(2) < 3 || w + 8 >= lw);
  if (!doubtful) return s.Span(1, *p);
  if (ctx.count == ctx.index + 2 && ((W < 85 && s.Overlap() && s.ch(1) == '.') || (W < 110 && p->cls[0] == 254))) {
    return s.Span(1, *p);
  }
  if ((p->cls[0] == 1111 || p->cls[0] == 1049 || p->cls[0] == 718 || p->cls[1] == 718) && dl <= 3 && s.ch(0) == 0) {
    return s.Span(1, *p);
  }
  // x and y are two objections, and it takes both to hold the pair back here. x can fail only for
  // class 110. y fails, for example, with W = 85, a cell score of 90 and dl = 2, and the pair is
  // then appended.
  const bool x = p->cls[0] != 110 || s.c(0).top - s.c(1).top > 11 || s.ch(1) == '2' || s.ch(0) != 0 ||
                 (dl > 4 && (!s.Has(2) || std::abs(m2.width - s.c(2).width) > 1));
  const bool y = W > 89 || ((r.norm_score < 80 || dl > 2) && (!s.Overlap() || m2.estimate_diff > 1));
  if (!(x && y)) return s.Span(1, *p);
  const CharCell& c1 = s.c(1);
  if (W <= 80 && p->cls[0] == 210 && r.cls[0] == 210 && s.Overlap() && c1.width < 6 && c1.height < 5) {
    return s.Span(1, *p);
  }
  const SpanResult* t = s.T();
  // The cell alone is far from the last width and the next cell touches it. A triple that has been
  // read must score worse than the pair, or the pair would take cells that belong to the triple.
  if (s.Has(2) && s.g(1) == 0 && (dl < 3 || s.g(2) > 3) && s.one.measures.last_width_diff > 7 && r.norm_score > 84 &&
      W <= 120 && p->cls[0] >= 0 && (t == nullptr || W < t->norm_score)) {
    return s.Span(1, *p);
  }
  // Shape supports a middling score here: the pair has exactly the last width, is square to within
  // 3 and has a gap of at least 5 after it.
  if (s.ch(0) == 0 && dl == 0 && std::abs(m2.width - m2.height) <= 3 && W <= 82 && r.norm_score >= 61 && s.ch(1) == 0 &&
      s.g(2) >= 5) {
    return s.Span(1, *p);
  }
  return 0;
}

// Steps 3a to 3i; 1 after appending, 0 to go on with step 4.
int FittingSpan(Spans& s) {
  FieldContext& ctx = s.ctx;
  const int i = ctx.index;
  const SpanResult& r = s.R();
  SpanResult* p = s.P();
  const SpanResult* t = s.T();
  const int w = s.c(0).width;
  const int h = s.c(0).height;
  const int lw = ctx.state->last_width;
  // Order matters in this function, as the first test that holds decides. Here the cell stays
  // alone because the pair has no reading, the boxes do not overlap and the cell is at most twice
  // as wide as tall.
  if (s.Has(1) && p == nullptr && r.cls[0] < 8831 && 2 * h >= w && s.c(1).left >= s.c(0).right && r.norm_score < 90 &&
      w < 2 * lw - 3) {
    return s.Single();
  }
  if (s.Has(2) && p == nullptr && t == nullptr && r.cls[0] >= 8831 && r.cls[0] < 9003 &&
      IsWideCapChar(MixedClassChar(r.cls[0])) != 0 && r.norm_score < 40) {
    return s.Single();
  }
  const SpanResult* q4 = ReadingOf(s.four);
  // The longer spans that close the field are asked before the pair, since appending the pair
  // would leave their last strokes behind as separate cells. Four cells must match the last width
  // exactly and have no gap inside.
  if (ctx.count == i + 4 && i > 0 && q4 != nullptr && s.four->measures.last_width_diff == 0 && r.norm_score > 75 &&
      s.g(1) == 0 && s.g(2) == 0 && s.g(3) == 0) {
    return s.Span(3, *q4);
  }
  if (ctx.count == i + 3 && i > 0 && t != nullptr && s.three->measures.last_width_diff == 0 && s.g(1) <= 1 &&
      s.g(2) == 0 && t->norm_score < 85) {
    return s.Span(2, *t);
  }
  if (s.Has(2) && t != nullptr && s.g(1) == 0 && s.c(2).left < s.c(1).right &&
      ((s.three->measures.last_width_diff <= 3 && s.g(3) >= 5) ||
       (s.g(3) >= 6 && p != nullptr && p->norm_score >= 71))) {
    return s.Span(2, *t);
  }
  if (t != nullptr && t->cls[0] == 3331 && t->norm_score < 85 && r.cls[0] == 3330) return s.Span(2, *t);
  // The 0 for a missing record cannot pass as a match: without the record p is null too, and each
  // test on pair_dl asks for p first.
  const int pair_dl = s.two != nullptr ? s.two->measures.last_width_diff : 0;
  if (p != nullptr && (p->cls[0] == 3331 || p->cls[1] == 3331) && (r.cls[0] == 3330 || r.norm_score > 120) &&
      pair_dl <= 3) {
    return s.Span(1, *p);
  }
  if (p != nullptr && AnyOf(p->cls[0], {1166, 2332, 2620, 2994}) && pair_dl <= 3 && s.g(1) <= 2) return s.Span(1, *p);
  const FieldCell* last = LastOutput(ctx);
  // This class is accepted only in context: the previous output must have class 75 or 505 as its
  // first choice.
  if (i > 0 && p != nullptr && (p->cls[0] == 2477 || p->cls[1] == 2477) && pair_dl <= 3 && last != nullptr &&
      (last->cls[0] == 75 || last->cls[0] == 505)) {
    return s.Span(1, *p);
  }
  return PairTest(s);
}

// Step 5 of DecideHanziCellDefault: a narrow cell with a hanzi-sized pair.
int NarrowCellPair(Spans& s) {
  FieldContext& ctx = s.ctx;
  SpanResult& r = s.R();
  SpanResult* p = s.P();
  const CharCell& c0 = s.c(0);
  const int lw = ctx.state->last_width;
  if (!(s.Has(1) && p != nullptr)) return -1;
  const SpanMeasures& m2 = s.two->measures;
  // Both sides are scaled by ten to keep the ratios in integers: with lw = 30 a pair of 41 passes
  // (410 < 420) and one of 42 does not. The cell itself may then be 24 wide at most.
  if (!(c0.width <= lw - 6 && m2.width * 10 < lw * 14 && m2.width * 10 < m2.height * 18 && m2.width > 8)) return -1;
  // The next cell is read by itself so that three scores can be compared: this cell, the next one
  // and the pair.
  const SpanResult s2 = ReadCellAlone(ctx, 1);
  const auto pair = [&]() { return s.Span(1, *p); };
  // A next cell that reads well alone speaks against joining, so this block can keep the cell
  // single. The pair still wins for one class combination, or when the cells overlap and the pair
  // scores no worse than the next cell.
  if (s2.norm_score <= 49) {
    if (s2.cls[0] == 4407 && p->cls[0] == 465) return pair();
    if ((s2.cls[0] == 4407 || (IsHanziClass(s2.cls[0]) && s2.cls[0] != 3183)) &&
        (ctx.state->wide_flag != 0 || p->cls[0] > 8953 || p->cls[0] == 3117)) {
      return s.Single();
    }
    if (p->cls[0] < 8831 && s2.norm_score >= p->norm_score && s.Overlap()) return pair();
    if ((p->norm_score >= r.norm_score - 1 && s2.norm_score <= 20 && p->cls[0] > 8953) ||
        (s2.cls[0] >= 8846 && s2.cls[0] <= 8855 && s2.norm_score < 45 && p->cls[0] == 8870)) {
      return s.Single();
    }
  }
  const int dl = m2.last_width_diff;
  // The pair must beat both parts by more than 15. With parts at 80 and 75, a pair of 59 passes
  // and one of 60 fails.
  if (dl <= 2 && p->cls[0] < 8831 && p->norm_score < s2.norm_score - 15 && p->norm_score < r.norm_score - 15) {
    return pair();
  }
  // Clear space on both sides and a gap of at most 1 inside replace the margin: any score lower
  // than both parts is enough.
  if (dl <= 2 && p->cls[0] < 8831 && p->norm_score < r.norm_score && p->norm_score < s2.norm_score && s.g(0) > 5 &&
      s.g(2) > 5 && s.g(1) <= 1) {
    return pair();
  }
  if (s.g(2) >= 6 && c0.right >= s.c(1).left && r.norm_score >= 101 && p->cls[0] <= 3754) return pair();
  if (dl <= 2) {
    if (s.g(2) > 3 && s.g(1) == 0 && p->cls[0] < 3755) return pair();
    // Two parts of like width that form a square: for a pair 26 wide, the part widths may differ
    // by (26 + 4) / 6 = 5.
    if (s.g(1) <= 1 && s.g(0) > 2 && s.g(2) > 2 && p->cls[0] < 8831 && s.ch(0) == 0 && s.ch(1) == 0 &&
        std::abs(c0.width - s.c(1).width) <= (m2.width + 4) / 6 && std::abs(m2.width - m2.height) <= 2) {
      return pair();
    }
  }
  if (dl <= 5 && s.one.measures.last_width_diff > 9 && std::abs(m2.width - m2.height) <= 1 && s.g(2) > 3 &&
      s.g(0) > 3 && s.g(1) < 3 && p->cls[0] < 3755 && p->norm_score < 85 && r.norm_score > 95 && s2.norm_score > 100) {
    return pair();
  }
  return -1;
}

// Step 6: a hanzi-sized pair; 1 after appending, 0 to drop, -1 to go on.
int HanziSizedPair(Spans& s) {
  FieldContext& ctx = s.ctx;
  if (!s.Has(1)) return -1;
  SpanResult& r = s.R();
  SpanResult* p = s.P();
  // Stands before the size test, so a rejected cell whose pair is also poor is dropped whatever
  // the pair's size.
  if (r.norm_score == kMixedRejectScore && p != nullptr && p->norm_score > 60) return 0;
  if (p == nullptr) return -1;
  const SpanMeasures& m2 = s.two->measures;
  const int lw = ctx.state->last_width;
  // The limit is truncated before the comparison, which makes it slightly tighter than the scaled
  // form in NarrowCellPair: lw = 24 gives 33, so a pair of 33 fails here but passes there (330 <
  // 336).
  if (!(m2.width < lw * 14 / 10 && m2.width < m2.height * 18 / 10 && m2.width > 8)) return -1;
  const int dl = m2.last_width_diff;
  const int dl1 = s.one.measures.last_width_diff;
  const CharCell& c1 = s.c(1);
  const auto pair = [&]() { return s.Span(1, *p); };
  const int i = ctx.index;
  if (s.ch(1) == 0) {
    const int dl3 = s.three != nullptr ? s.three->measures.last_width_diff : 0;
    // One alternative is enough. They weigh whether the pair is nearer to the last width than the
    // cell (dl against dl1), how small or close the next cell is, and how much the score improves;
    // a strong sign in one lets another be weaker.
    if ((s.Has(2) && s.g(1) < 3 && s.g(2) >= 5 && p->norm_score < r.norm_score && dl < dl1) ||
        (s.g(1) <= 1 && c1.width <= 3 && c1.height <= 3 && dl < dl1) ||
        (s.g(1) == 0 && c1.width <= 4 && c1.height <= 4 && dl <= 2 && p->norm_score < r.norm_score - 3) ||
        (ctx.count == i + 2 && (s.g(1) <= 2 || (p->cls[0] >= 8796 && p->norm_score <= 104 && s.g(1) <= 4))) ||
        (s.Overlap() && dl <= 2) || (dl <= 3 && dl1 > 30 && r.norm_score > 90) ||
        (dl <= 1 && dl1 > 20 && r.norm_score > 90) ||
        (s.Has(2) && s.three != nullptr && dl <= 6 && dl1 >= 26 && p->norm_score < r.norm_score - 20 && dl3 >= 26)) {
      return pair();
    }
  }
  if (IsDigitChar(s.ch(1)) == 0 && InClassList(kClassListL37, p->cls[0]) && p->norm_score < 130 && s.g(1) < 8) {
    return pair();
  }
  if (s.Overlap()) {
    if (dl < 5 && p->norm_score < r.norm_score - 15 && r.norm_score > 80) return pair();
    if (dl < 3 && p->norm_score < 125 && r.norm_score > 110 && c1.width <= 5 && c1.height <= 6) return pair();
  }
  return -1;
}

// Step 7e: a readable pair against the cell alone.
int ReadablePair(Spans& s) {
  FieldContext& ctx = s.ctx;
  const int i = ctx.index;
  SpanResult& r = s.R();
  SpanResult* p = s.P();
  if (!(s.Has(1) && p != nullptr)) return -1;
  const SpanMeasures& m2 = s.two->measures;
  // The width limit is one and a half times the height, truncated: a height of 21 allows a width
  // up to 30.
  if (!(p->norm_score <= 80 && s.g(1) <= 7 && r.cls[0] != 8838 &&
        !AnyOf(p->cls[0], {8914, 8915, 8925, 8940, 8963, 8964}) && IsUnlistedClassC(p->cls[0]) != 0 &&
        m2.width < m2.height * 3 / 2)) {
    return -1;
  }
  const CharCell& c0 = s.c(0);
  const CharCell& c1 = s.c(1);
  const CharCell& c2 = s.c(2);
  // Two marks level to within 1 and set high against the third cell. With c0 from 12 to 18 and c2
  // from 10 to 34 the last test is 4 < 16. The class changes in the shared record, so the append
  // at the end passes on the new one.
  if (p->cls[0] > 8831 && p->cls[1] == 8927 && r.cls[0] == 8974 && std::abs(c0.top - c1.top) <= 1 &&
      std::abs(c0.height - c1.height) <= 1 && 2 * (c0.top - c2.top) < c2.bottom - c0.bottom) {
    p->cls[0] = 8927;  // an opening double quote
  }
  const bool region = EngineFlags().FieldRegionFlag != 0;
  // Cases where the pair is readable but the cell is still kept alone: a next cell marked ':' or
  // '1', or, with the region flag set, certain pair classes within the last two or three cells of
  // the field.
  if ((s.ch(1) == ':' && m2.last_width_diff >= 7 && p->norm_score >= 76 && r.norm_score <= 84) ||
      (s.ch(1) == '1' && p->norm_score > 55 && c0.height <= 6 && p->cls[0] == 8850) ||
      (region &&
       ((p->cls[0] == 8870 && i >= ctx.count - 3) || (p->cls[0] == 8869 && i >= ctx.count - 3 && r.cls[0] >= 8832) ||
        (p->cls[0] == 8866 && i >= ctx.count - 2 && c1.bottom - c0.bottom > 2)))) {
    return s.Single();
  }
  return s.Span(1, *p);
}

// Steps 7i to 7k.
int LastChecks(Spans& s) {
  FieldContext& ctx = s.ctx;
  SpanResult& r = s.R();
  SpanResult* p = s.P();
  const CharCell& c0 = s.c(0);
  const CharCell& c1 = s.c(1);
  if (s.Has(1) && p != nullptr && s.g(1) <= 1) {
    const int dl = s.two->measures.last_width_diff;
    // A tiny next cell that touches counts as a stroke of this character, so the pair's score may
    // be weak, up to 119 when its width is within 2 of the last one.
    if ((c1.width <= 4 && c1.height <= 4 && s.g(1) == 0 &&
         ((dl <= 2 && p->norm_score < 120) || (p->cls[0] == 540 && r.norm_score > 90 && s.g(2) > 4))) ||
        (c1.width <= 5 && c1.height <= 8 && p->cls[0] == 3725 && r.norm_score > 100 && dl <= 1 && s.ch(1) == 0 &&
         s.g(2) > 2) ||
        (c0.width <= 3 && c0.height < 3 && c0.right >= c1.left && p->norm_score < 85 && IsHanziClass(p->cls[0]) &&
         !IsHanziClass(r.cls[0]))) {
      return s.Span(1, *p);
    }
  }
  const SpanResult* t = s.T();
  if (s.Has(2) && t != nullptr) {
    const SpanMeasures& m3 = s.three->measures;
    // The gap after the triple must be at least twice the one before its third cell. When g(2) is
    // 0 this ratio asks for nothing, and the poor single score, the width and the equal heights
    // carry the test.
    if ((m3.last_width_diff <= 3 && s.g(3) >= 2 * s.g(2) && r.norm_score >= 101 && s.g(2) <= 1 &&
         c0.height == m3.height) ||
        (t->norm_score <= 30 && t->cls[0] <= 3754 && s.g(3) >= 21 && s.g(4) <= 9)) {
      return s.Span(2, *t);
    }
  }
  // Tested only after the pair and the triple, so a cell that is unreadable alone can still become
  // part of a wider character.
  if (r.norm_score > 499) return 0;
  const FieldCell* last = LastOutput(ctx);
  // A small letter or digit is dropped if it ends above the bottom of a well-read hanzi by more
  // than its own height: at height 6 and a hanzi ending at 40, a bottom of 33 goes and one of 34
  // stays.
  if (IsAsciiMixedClass(r.cls[0]) && IsAlnumChar(MixedClassChar(r.cls[0])) != 0 && c0.height < 8 && last != nullptr &&
      last->score[0] < 300 && IsHanziClass(last->cls[0]) && last->bottom - c0.bottom > c0.height) {
    return 0;
  }
  if (last != nullptr && r.norm_score > 100 && EngineFlags().FieldRegionFlag != 0 && r.cls[0] == 8889 &&
      last->height / 2 + 1 >= c0.height) {
    return 0;
  }
  return s.Single();
}

Spans SpansOf(FieldContext& ctx, SpanRecord& one) {
  return Spans{ctx, one, SpanAt(ctx, 1), SpanAt(ctx, 2), SpanAt(ctx, 3), SpanAt(ctx, 4)};
}

}  // namespace

// Returns 1 once something is stored and 0 to pass the cell on. The cut inside the third cell and
// the five-cell span come first, because the tests after them could settle for fewer cells.
int ChooseHanziSpan(FieldContext& ctx) {
  SpanRecord* one = SpanAt(ctx, 0);
  if (one == nullptr) return 0;
  Spans s = SpansOf(ctx, *one);
  if (CutZhenInsideThirdCell(s) != 0) return 1;
  const SpanResult* f5 = ReadingOf(s.five);
  // At least two cells must follow the five: at index 0 the count has to be 7 or more, which
  // leaves cells 5 and 6.
  if (ctx.index + 6 < ctx.count && f5 != nullptr && s.five->measures.last_width_diff < 2 && s.g(5) > 9 &&
      s.five->measures.width > 20 && f5->norm_score < 110) {
    return s.Span(4, *f5);
  }
  const SpanResult& r = s.R();
  const int w = s.c(0).width;
  const int h = s.c(0).height;
  const int lw = ctx.state->last_width;
  // Bounds for a cell that could be one whole character. With lw = 24 and an estimated width of 30
  // it may be 5 to 35 wide; the last limit, 45 here, takes over when the estimate is larger.
  const bool fits = w <= ctx.state->estimated_width + 5 && w >= 5 && h >= 6 && w < 2 * lw - 2;
  if (fits) {
    if (FittingSpan(s) != 0) return 1;
    const SpanResult* p = s.P();
    // FittingSpan has passed on the pair, so the cell is kept if it beats the pair by more than 5:
    // 80 is enough against 86 but not against 85.
    if ((s.Has(1) && p != nullptr && r.norm_score < p->norm_score - 5 && w - lw <= 11 && r.norm_score <= 89) ||
        (r.cls[0] == 8839 && r.norm_score <= 84) || (r.cls[0] == 5798 && s.g(1) >= 1)) {
      return s.Single();
    }
  }
  if (ctx.index >= ctx.count - 1 && r.norm_score <= 64 && IsHanziClass(r.cls[0])) return s.Single();
  if (w >= 21 && AnyOf(r.cls[0], {8885, 8907, 8917}) && r.norm_score <= 29) return s.Single();
  return 0;
}

// The helper steps answer -1 to pass the cell on; 0 and 1 are both final, so a drop ends the rule
// just as a stored span does.
int DecideHanziCellDefault(FieldContext& ctx) {
  SpanRecord* one = SpanAt(ctx, 0);
  if (one == nullptr) return 0;
  Spans s = SpansOf(ctx, *one);
  SpanResult& r = s.R();
  const CharCell& c0 = s.c(0);
  const int w = c0.width;
  const int h = c0.height;
  if (w > 400) return 0;
  const CharCell* prev = FieldCellAt(ctx, ctx.index - 1);
  if (prev != nullptr && w < 4 && h < 6 && s.g(1) > 40 && s.g(0) > 10 && ctx.state->mean_height > 25 &&
      prev->bottom - c0.bottom > 15 && s.c(1).bottom - c0.bottom > 15) {
    return 0;  // a speck floating above the line
  }
  if ((r.cls[0] == 8844 || r.cls[0] == 8986) && r.norm_score <= 50 && s.g(1) >= 4) return s.Single();
  const SpanResult* p = s.P();
  if (s.Has(1) && ((r.cls[0] >= 8863 && r.cls[0] <= 8870) || (r.cls[0] >= 8873 && r.cls[0] <= 8888)) && s.ch(1) != 0 &&
      ((p != nullptr && r.norm_score < p->norm_score) ||
       (s.Has(2) && p == nullptr && s.T() == nullptr && EngineFlags().FieldRegionFlag == 0))) {
    return s.Single();
  }
  if (const int answer = NarrowCellPair(s); answer >= 0) return answer;
  if (const int answer = HanziSizedPair(s); answer >= 0) return answer;
  // Has to stand before the speck test below, which would drop it: a cell 10 wide and 2 high with
  // g(1) = 3 is kept here as a flat stroke.
  if (w >= 6 && h <= 2) return s.Single();
  SpanResult* pm = s.P();
  if (s.Has(1) && pm != nullptr && pm->cls[0] >= 8864 && r.cls[0] <= 3754 && r.norm_score <= pm->norm_score + 1 &&
      s.ch(1) != 0 && s.g(1) >= 5) {
    return s.Single();
  }
  if ((w <= 2 || h <= 2) && s.g(1) >= 1 && h <= 14 && w <= 14) return 0;
  if (s.ch(1) != 0 && pm != nullptr) {
    if ((pm->norm_score > 75 && s.g(1) > 5 && pm->cls[0] > 8831) ||
        (pm->cls[0] == 383 && w < 5 && h < 5 && s.g(1) > 5)) {
      // Raising the score in the stored record puts the pair beyond ReadablePair, which takes 80
      // at most, and tilts the comparison just below towards the cell.
      pm->norm_score = 100;
    }
    if (r.norm_score < pm->norm_score && s.one.measures.last_width_diff <= 2 && s.two->measures.last_width_diff > 11 &&
        r.cls[0] < 3755 && pm->cls[0] < 6721) {
      return s.Single();
    }
  }
  if (const int answer = ReadablePair(s); answer >= 0) return answer;
  if (h > 20 && h < 40 && w > 180) return 0;
  if (SplitWideCellAtValley(ctx) != 0) return 1;
  if (r.norm_score > 100 && r.cls[1] == 8833 && r.cls[0] != 1329) {
    // r refers to the record, so LastChecks and the stored result both see the swapped order.
    // norm_score is not touched and still holds the figure from before the swap.
    std::swap(r.cls[0], r.cls[1]);
    std::swap(r.raw_score[0], r.raw_score[1]);
  }
  return LastChecks(s);
}

}  // namespace mirrit::travel
