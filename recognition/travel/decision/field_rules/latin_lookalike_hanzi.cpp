// The fourth Latin-path rule: a cell the pre-pass read as a Latin mark that
// is really a stroke of a hanzi ("|", "/", "J", "(", "=" ...) is read with
// the next cell or two as that hanzi, or the hanzi is cut out of the next
// cells; digits that stand apart keep their mark.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

constexpr int16_t kIdeographicComma = GbkCharCode(0xA1, 0xA2);  // "、"

bool WideCap(int ch) { return IsWideCapChar(ch) != 0; }

// `two` is a reference, so the pair's record must be checked before this is built; `three` may be
// null and is tested where it is used.
struct Latin {
  FieldContext& ctx;
  SpanRecord& two;
  SpanRecord* three;
  int g(int k) const { return GapK(ctx, k); }
  int ch(int k) const { return CharK(ctx, k); }
  const CharCell& c(int k) const { return CellK(ctx, k); }
  const SpanMeasures& m2() const { return two.measures; }
  bool PairRead() const { return two.result.valid != 0; }
  SpanResult& ReadPair() {
    // Relies on ReadSpan filling the record that `two` refers to, so PairRead() is true for later
    // stages once a valid reading exists. Several shape tests demand that it be false and so skip
    // a pair that was judged before.
    ReadSpan(ctx, 1);
    return two.result;
  }
  int Pair() { return AppendSpan(ctx, 1, two.result); }
};

// Stage 2 on the pair's reading; 1 when done, 0 to pass, -1 to go on.
int PairReading(Latin& x) {
  FieldContext& ctx = x.ctx;
  SpanResult& p = x.ReadPair();
  const int dl = x.m2().last_width_diff;
  const int ch0 = x.ch(0);
  // 120 lies above every score limit in this and the later stages, so a pair of these two classes
  // can no longer be appended.
  if (ch0 == '/' && (p.cls[0] == 1822 || p.cls[0] == 1507) && (dl > 5 || p.norm_score > 70)) p.norm_score = 120;
  if (p.cls[0] == 3280 && dl <= 3 && p.norm_score <= 109) return x.Pair();
  if ((ch0 == '6' || ch0 == '7' || ch0 == '8') && p.norm_score > 75) return KeepPrePassMark(ctx);
  const CharCell& c0 = x.c(0);
  const CharCell& c1 = x.c(1);
  if (x.g(1) > 1 && c0.width < 4 && c0.height < 4) {
    // A tiny mark set apart may be dirt. If the next cell alone beats the pair by more than 10,
    // joining would only spoil it: 1 then ends the rule with nothing stored, and 0 leaves the mark
    // undecided.
    const SpanResult s = ReadCellAlone(ctx, 1);
    if (s.norm_score < p.norm_score - 10) {
      const FieldCell* last = LastOutput(ctx);
      if (s.cls[0] < 3755 && last != nullptr && last->cls[0] < 3755) return 1;  // a speck before a hanzi
      return 0;
    }
  }
  const int s = p.norm_score;
  const int k = p.cls[0];
  if (IsUnlistedClassB(k) != 0) {
    // Each score limit has its own demands: up to 55 the class alone decides, up to 79 the next
    // cell must be unmarked and close and the pair near the last width, up to 74 the next cell
    // must touch and be three times as wide.
    if ((s <= 55 && IsHanziClass(k)) || (x.g(1) <= 2 && x.ch(1) == 0 && dl <= 3 && s <= 79) ||
        (x.g(1) == 0 && s <= 74 && IsHanziClass(k) && c1.width >= 3 * c0.width)) {
      return x.Pair();
    }
  }
  // The middle test has no score limit: for these classes a width within 3 of the last one is
  // enough.
  if ((s <= 80 && AnyOf(k, {196, 386, 1049, 3716})) ||
      (dl <= 3 && AnyOf(k, {540, 718, 1049, 1285, 2590, 3055, 5733})) || (ch0 == '/' && k == 8845 && s < 35)) {
    return x.Pair();
  }
  return -1;
}

// Stage 3: the hanzi ends inside the next cell; 1 when cut, 0 to pass, -1 to go on.
int CutInsideNextCell(Latin& x) {
  FieldContext& ctx = x.ctx;
  const FieldState& st = *ctx.state;
  const CharCell& c0 = x.c(0);
  const CharCell& c1 = x.c(1);
  const int pair_w = x.m2().width;
  // The next cell is wider than a character is estimated to be, a hint that it holds the rest of
  // this hanzi and the start of another.
  if (!(st.narrow_flag != 0 && st.estimated_width < c1.width && x.ch(1) == 0 && x.g(1) <= 4 &&
        (pair_w > st.estimated_width + 5 || pair_w > 60))) {
    return -1;
  }
  const int lw = st.last_width;
  // Guesses at the right edge: one last width along, then as wide as the first cell is tall, both
  // passed through RefineFieldSplitColumn, then the plain last width. The first acceptable reading
  // wins, so their order matters.
  struct Try {
    int column;
    int limit;  // scores below it are accepted
  } tries[] = {
      {RefineFieldSplitColumn(ctx, c0.left, c1.right, c0.left + lw), 60},
      {RefineFieldSplitColumn(ctx, c0.left, c1.right, c0.left + c0.height), 61},
      {c0.left + lw, 60},
  };
  for (const Try& t : tries) {
    if (!(c1.left < t.column && t.column < c1.right)) continue;
    const SpanRecord* record = ReadUpToColumn(ctx, 1, t.column);
    if (record == nullptr) return 0;
    const SpanResult& q = record->result;
    if (IsHanziClass(q.cls[0]) && q.norm_score < t.limit) {
      // The hanzi takes the columns up to column - 1 and the trimmed next cell starts at column.
      // The index stays, as no whole cell was absorbed.
      StoreSpanResult(ctx, c0.left, x.m2().top, t.column - 1, x.m2().bottom, q);
      TrimCellK(ctx, 1, t.column);
      return 1;
    }
  }
  return -1;
}

// Stage 4: a hanzi over a small cell and the start of the third.
int ThreeCells(Latin& x) {
  FieldContext& ctx = x.ctx;
  const FieldState& st = *ctx.state;
  const CharCell& c0 = x.c(0);
  const CharCell& c2 = x.c(2);
  if (HasCellK(ctx, 2) && x.three != nullptr && c0.width < 10 && c2.width >= st.estimated_width && !WideCap(x.ch(1)) &&
      x.g(1) == 0 && x.g(2) == 0 && x.ch(2) == 0) {
    // With c0.left = 50 and a last width of 28 the cut is 78: a third cell from 60 to 90 gives its
    // columns up to 77 to the hanzi and keeps the rest.
    const int cut = c0.left + st.last_width;
    if (cut > c2.left && cut <= c2.right) {
      const SpanRecord* record = ReadUpToColumn(ctx, 2, cut);
      if (record == nullptr) return 0;
      const SpanResult& q = record->result;
      if (q.norm_score <= 45 && q.cls[0] < 3755) {
        StoreSpanResult(ctx, c0.left, x.three->measures.top, cut - 1, x.three->measures.bottom, q);
        TrimCellK(ctx, 2, cut);
        // Accounts for the small middle cell, which is now inside the stored hanzi.
        ctx.index += 1;
        return 1;
      }
    }
  }
  if (x.ch(0) == 't' && x.g(1) <= 1 && x.m2().last_width_diff <= 1 && !x.PairRead()) {
    const SpanResult& p = x.ReadPair();
    if (p.norm_score <= 55 && IsHanziClass(p.cls[0])) return x.Pair();
  }
  return -1;
}

// Stage 5.
int StrokeShapes(Latin& x) {
  FieldContext& ctx = x.ctx;
  const int ch0 = x.ch(0);
  const int ch1 = x.ch(1);
  const CharCell& c0 = x.c(0);
  const CharCell& c1 = x.c(1);
  const CharCell& c2 = x.c(2);
  const SpanMeasures& m2 = x.m2();
  const int dl = m2.last_width_diff;
  const int squareness = std::abs(m2.width - m2.height);
  if (ch0 == '=') {
    if (dl <= 4 && x.g(1) == 0 && ch1 == 0 && !x.PairRead()) {
      const SpanResult& p = x.ReadPair();
      if (p.cls[0] == 657 && p.norm_score <= 60) return x.Pair();
    }
    // The pair must be about as wide as the cell after it, off by less than 4 for a width of 40,
    // and the gap behind it more than four times the one inside.
    if (c0.height > 30 && c0.width > 10 && std::abs(m2.width - c2.width) < m2.width / 10 && 4 * x.g(1) < x.g(2) &&
        x.g(2) > 12 && !x.PairRead()) {
      const SpanResult& p = x.ReadPair();
      if (p.norm_score <= 40 && p.cls[0] < 3755) return x.Pair();
    }
  }
  if (c0.width <= 4 && c0.height <= 2 && x.g(1) <= 2 && squareness < 3 && !x.PairRead()) {
    const SpanResult& p = x.ReadPair();
    if (p.cls[0] == 657 && p.norm_score <= 60) return x.Pair();
  }
  if ((ch0 == '(' || ch0 == 'C') && x.g(1) <= 1) {
    const SpanResult& p = x.ReadPair();
    // The last alternative looks for a low next cell, whose top lies further below the bracket's
    // top than the cell itself is tall.
    if ((ch1 == ':' && m2.width < 10 && p.cls[0] == 8838 && p.norm_score <= 40) ||
        ((ch1 == ')' || ch1 == 'l') && m2.width < 15 && p.norm_score < 41) ||
        (c1.height < 10 && c1.height < c1.top - c0.top && !WideCap(ch1) && dl < 5 && p.norm_score <= 40 &&
         p.cls[0] < 3755)) {
      return x.Pair();
    }
  }
  if (ch0 == '(' && x.g(1) <= 3 && !x.PairRead() && dl <= 5 && m2.width >= 46 && ctx.index + 1 == ctx.count - 1) {
    const SpanResult& p = x.ReadPair();
    if (p.cls[0] == 3043 && p.norm_score <= 75) return x.Pair();
  }
  if (ch0 == '<') {
    // The triple goes first, because appending the pair would already use up two of its three
    // cells.
    if (HasCellK(ctx, 2) && x.three != nullptr && x.g(1) <= 2 && x.three->result.valid == 0 && x.g(2) <= 2 &&
        x.g(3) > 9 && x.three->measures.last_width_diff <= 5) {
      ReadSpan(ctx, 2);
      const SpanResult& t = x.three->result;
      if (t.norm_score <= 50 && IsHanziClass(t.cls[0])) return AppendSpan(ctx, 2, t);
    }
    if (x.g(1) <= 3 && !x.PairRead() && x.g(2) > 10) {
      const SpanResult& p = x.ReadPair();
      if (p.norm_score <= 50 && IsHanziClass(p.cls[0])) return x.Pair();
    }
  }
  if (ch0 == 'J' && (ch1 == 0 || ch1 == 'L') && std::abs(c0.top - c1.top) <= 2 &&
      std::abs(c0.bottom - c1.bottom) <= 2 && squareness <= m2.width / 6) {
    const SpanResult& p = x.ReadPair();
    if (p.cls[0] == 652 && p.norm_score <= 65) return x.Pair();
  }
  if (ch0 == '/' && dl <= 3 && !x.PairRead() && x.g(1) == 0 && ch1 == '\\') {
    const SpanResult& p = x.ReadPair();
    if (p.norm_score <= 35 && p.cls[0] <= 3754) return x.Pair();
  }
  if ((ch0 == '/' || ch0 == '7') && (std::abs(m2.width - ctx.height) < 4 || dl <= 3) &&
      AnyOf(ch1, {0, ',', '\\', kIdeographicComma})) {
    const SpanResult& p = x.ReadPair();
    if (p.cls[0] == 42 && p.norm_score <= 70) return x.Pair();
  }
  // Last resort for an unread pair with a touching, unmarked next cell. Since any class up to 3754
  // will do, the score limit is a strict 35.
  if (!(!x.PairRead() && ch1 == 0 && x.g(1) == 0)) return 0;
  if (dl > 3) return 0;
  const SpanResult& p = x.ReadPair();
  if (p.norm_score <= 35 && p.cls[0] <= 3754) return x.Pair();
  return 0;
}

}  // namespace

int ReadLatinLookalikeAsHanzi(FieldContext& ctx) {
  SpanRecord* two = SpanAt(ctx, 1);
  if (two == nullptr) return 0;
  Latin x{ctx, *two, SpanAt(ctx, 2)};
  const int ch0 = x.ch(0);
  const SpanMeasures& m2 = x.m2();
  // The second condition covers a pair too flat for one character: 44 by 26 differs by 18, which
  // reaches 16, so the digit keeps its mark whatever the gaps.
  if (ch0 >= '4' && ch0 <= '8' && ((x.g(1) >= 11 && x.g(0) > 8) || m2.width - m2.height >= 16)) {
    return KeepPrePassMark(ctx);
  }
  if (InLatinList(kLatinListL21, ch0)) {
    const CharCell& c1 = x.c(1);
    const int lw = ctx.state->last_width;
    // This skips only the pair reading. The two stages after it still run, since a pair that is
    // too wide may contain a hanzi to cut out.
    const bool skip_pair = m2.width >= lw * 14 / 10 || x.ch(1) != 0 || c1.width * c1.height < 4;
    if (!skip_pair) {
      if (const int answer = PairReading(x); answer >= 0) return answer;
    }
    if (const int answer = CutInsideNextCell(x); answer >= 0) return answer;
    if (const int answer = ThreeCells(x); answer >= 0) return answer;
  }
  // Reached by marks outside the list too, and by listed ones when the stages above all answer -1.
  return StrokeShapes(x);
}

}  // namespace mirrit::travel
