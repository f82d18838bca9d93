// The second hanzi-path rule: the cell's single reading against the reading
// of the cell and the next one together: the cell alone, the two as one
// hanzi, or the two as separate characters.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

constexpr int16_t kInfinity = GbkCharCode(0xA1, 0xDE);  // "∞"

bool IsDigitTwoToNine(int ch) { return ch >= '2' && ch <= '9'; }

// The state shared by the steps. one and two refer to the span records themselves, so a score
// changed through r2() stays in the record. g, ch and c count from ctx.index, so they point at
// other cells as soon as the index moves.
struct Readings {
  FieldContext& ctx;
  SpanRecord& one;
  SpanRecord& two;
  const SpanMeasures* m3;  // null when span index..index+2 was not prepared
  const SpanMeasures& m1() const { return one.measures; }
  const SpanMeasures& m2() const { return two.measures; }
  const SpanResult& r1() const { return one.result; }
  SpanResult& r2() { return two.result; }
  int g(int k) const { return GapK(ctx, k); }
  int ch(int k) const { return CharK(ctx, k); }
  const CharCell& c(int k) const { return CellK(ctx, k); }
  // The index stays, so the next cell is not consumed and gets its own turn.
  int Single() {
    const CharCell& cell = c(0);
    StoreSpanCell(ctx, ctx.index, ctx.index, cell.left, cell.top, cell.right, cell.bottom, one.result);
    return 1;
  }
  int Pair() { return AppendSpan(ctx, 1, two.result); }
  // Appends cell i with R1 and cell i+1 with t; index + 1.
  int Both(const SpanResult& t) {
    Single();
    // The next cell is looked up before the index moves, as c(1) would name the cell after it from
    // then on.
    const CharCell& next = c(1);
    StoreSpanCell(ctx, ctx.index + 1, ctx.index + 1, next.left, next.top, next.right, next.bottom, t);
    ctx.index += 1;
    return 1;
  }
};

// Steps 1 to 4 for a bracket or slash beside a hanzi; -1 to go on.
int BracketBesideHanzi(Readings& x) {
  const int s1 = x.r1().norm_score;
  const int c1 = x.r1().cls[0];
  if (!(AnyOf(c1, {8838, 8839, 8845}) && x.g(1) >= 1)) return -1;
  const CharCell& next = x.c(1);
  const int lw = x.ctx.state->last_width;
  // The next cell must be within 1 of the last width or within 2 of being square. With a last
  // width of 30, a cell 24 wide and 25 high passes by its shape.
  if (s1 < 35 && x.ch(1) == 0 && x.m2().last_width_diff > 5 &&
      !(std::abs(next.width - lw) > 1 && std::abs(next.width - next.height) > 2)) {
    const SpanResult t = ReadCellAlone(x.ctx, 1);
    if (t.norm_score <= 50 && IsHanziClass(t.cls[0])) return x.Both(t);
  }
  // A gap above 15 is evidence enough to drop the demands on shape and on the bracket's score, and
  // to allow the hanzi a score up to 64 instead of 50.
  if (x.g(1) > 15) {
    const SpanResult t = ReadCellAlone(x.ctx, 1);
    if (t.norm_score < 65 && IsHanziClass(t.cls[0])) return x.Both(t);
  }
  if (s1 <= 49 && x.m2().last_width_diff >= 13 && x.m1().last_width_diff <= 8 && x.g(1) >= 3 &&
      std::abs(next.width - lw) <= 2) {
    return x.Single();
  }
  return -1;
}

// Steps 5 to 11, before the pair is read; 1 after appending, 0 to pass,
// -1 to go on.
int BeforeThePair(Readings& x) {
  FieldContext& ctx = x.ctx;
  const int i = ctx.index;
  const int s1 = x.r1().norm_score;
  const int c1 = x.r1().cls[0];
  const auto g = [&](int k) { return x.g(k); };
  const auto ch = [&](int k) { return x.ch(k); };
  const CharCell& k0 = x.c(0);
  const CharCell& k1 = x.c(1);
  const CharCell& k2 = x.c(2);
  const SpanMeasures& m2 = x.m2();
  const FieldState& st = *ctx.state;
  const int lw = st.last_width;
  if (g(1) >= 26 && g(2) == 0) return x.Single();
  if (IsDigitTwoToNine(ch(1))) {
    if (g(1) >= 2 && ch(0) == '.' && s1 <= 19) return x.Single();
    // The thin stroke classes are '1', 'I', 'l' and '|': before another digit and with a gap, such
    // a stroke is a character of its own.
    if (IsThinStrokeClass(c1) && g(1) > 3) return x.Single();
    if (ch(0) == kInfinity) return 0;
    if (g(1) >= 7 && ch(1) == '8' && c1 >= 8832) return x.Single();
  }
  // An opening bracket with ')' two cells on encloses one cell, so it must not be joined with it.
  if (c1 == 8838 && s1 <= 20 && ch(2) == ')') return x.Single();
  if (c1 == 8859 && m2.last_width_diff >= 9 && s1 <= 25) return x.Single();
  if (c1 == 8922 && s1 <= 30 && IsSmallWithDistinctCap(ch(1)) != 0 && k1.top - k0.top > 4) return x.Single();
  if (s1 <= 20 && g(1) > 5 && IsWideCapChar(ch(1)) != 0 && c1 != 8871) return x.Single();
  // The next cell has exactly the estimated width, so it is probably whole and joining would
  // overshoot by more than 18. Classes 224 and 858 need a score of 50 or less here, the other
  // classes below 3755 only 80.
  if (st.estimated_width == k1.width && st.estimated_width < 60 && m2.estimate_diff > 18 && c1 < 3755 && s1 <= 80 &&
      (s1 <= 50 || (c1 != 224 && c1 != 858))) {
    return x.Single();
  }
  // The next cell reaches into the third but not into the current one, so it belongs to the right.
  // The index test makes sure that the third is a real cell of the strip.
  if (s1 <= 70 && k1.right - k2.left > 1 && k1.left >= k0.right && i < ctx.count - 2) return 0;
  if (s1 == 0 && c1 == 8922 && g(1) > 2) return 0;
  // Skipped when the pair is about as wide as the third cell, which speaks for a whole character.
  // For a pair 30 wide, a difference of 2 skips the block (30 < 30 fails) and 3 enters it.
  if (lw > 20 && m2.width < 15 * std::abs(m2.width - k2.width) && g(2) < 40) {
    if (lw < m2.last_width_diff || (lw < m2.estimate_diff && lw / 3 < m2.last_width_diff)) return 0;
    // The next cell is a speck lying well above the current one.
    if (k0.top - k1.bottom > 2 * k0.height / 3 && k1.width < 3 && k1.height < 3) return 0;
  }
  if (m2.width > 159 || (k2.left < k1.right - 10 && i < ctx.count - 2)) return 0;
  // One of four grounds is enough to read the pair: ordinary spacing and shape (a), overlap or a
  // width like the third cell's (b), a ':' or '=' following (c), or a short strip (d). narrow_flag
  // must be set in any case.
  const bool a = !((ch(2) == '6' && g(1) > 3) || g(1) >= st.estimated_width / 2 ||
                   (m2.last_width_diff > 6 && m2.estimate_diff > 6 && m2.width > 18 * m2.height / 10));
  const bool b = (k1.left <= k0.right - 1 && m2.last_width_diff < 6) ||
                 (g(1) <= 4 && m2.width / 10 >= std::abs(m2.width - k2.width));
  const bool c = k1.left <= k0.right && m2.last_width_diff <= 8 && (ch(2) == ':' || ch(2) == '=');
  const bool d = ctx.count <= 7 && (std::abs(m2.height - m2.width) <= 4 || k1.left <= k0.right - 1);
  if (st.narrow_flag == 0 || !(a || b || c || d)) return 0;
  return -1;
}

// Step 20: class-specific adjustments of the pair's score; -1 to go on.
int AdjustPairScore(Readings& x) {
  FieldContext& ctx = x.ctx;
  SpanResult& r2 = x.r2();
  const int c1 = x.r1().cls[0];
  const auto g = [&](int k) { return x.g(k); };
  const auto ch = [&](int k) { return x.ch(k); };
  const CharCell& k0 = x.c(0);
  const CharCell& k1 = x.c(1);
  const SpanMeasures& m2 = x.m2();
  const auto raise = [&](int by) { r2.norm_score = static_cast<int16_t>(r2.norm_score + by); };
  switch (r2.cls[0]) {
    case 8832:  // a double quote
      if (r2.norm_score > 49) {
        if (m2.height > 15 && IsDigitTwoToNine(ch(1))) return x.Single();
        if (m2.height > 18) {
          // The cell is passed on, and the 200 stays in the pair's record.
          r2.norm_score = 200;
          return 0;
        }
      }
      break;
    case 383:  // "川"
      if (c1 == 8859 && g(1) > 7 && (ch(1) == '1' || ch(1) == 'I')) return x.Single();
      if (k0.width <= 4 && k0.height <= 4) {
        if (g(1) > 3 && ch(1) != 0) return x.Single();
        if (m2.last_width_diff > 5) raise(40);
      }
      break;
    case 1822:  // "门"
      if (g(1) > 6 && AnyOf(c1, {8856, 8859, 8976})) return x.Single();
      // A pair under two thirds of the last width, with '1' and then a digit after the current
      // cell, is more likely the start of a number: at a last width of 30 this means 19 or less.
      if (3 * m2.width < 2 * ctx.state->last_width && ch(1) == '1' && IsDigitChar(ch(2)) != 0) return x.Single();
      if (g(1) > 10) raise(40);
      break;
    case 3628:  // "仲"
      if ((g(1) > 4 && k0.top - k1.top > 3) || c1 == 8931) raise(40);
      break;
    case 110:  // "北", perhaps followed by "京"
      if (k0.top - k1.top > 10 && g(1) > 6) return 0;
      if (HasCellK(ctx, 2)) {
        // The third cell is read before Pair() runs, because Pair() moves the index and cell 2
        // would no longer be the third. When it reads as 1324, three cells are stored in one go.
        const SpanResult t = ReadCellAlone(ctx, 2);
        if (t.cls[0] == 1324) {
          x.Pair();
          const CharCell& third = CellK(ctx, 1);  // the index moved to the pair's last cell
          StoreSpanCell(ctx, ctx.index + 1, ctx.index + 1, third.left, third.top, third.right, third.bottom, t);
          ctx.index += 1;
          return 1;
        }
      }
      break;
    default: break;
  }
  return -1;
}

// Steps 21 to 28.
int WeighTheReadings(Readings& x) {
  FieldContext& ctx = x.ctx;
  const int i = ctx.index;
  const SpanResult& r1 = x.r1();
  const SpanResult& r2 = x.r2();
  const int s1 = r1.norm_score;
  const int c1 = r1.cls[0];
  const int s2 = r2.norm_score;
  const int c2 = r2.cls[0];
  const auto g = [&](int k) { return x.g(k); };
  const auto ch = [&](int k) { return x.ch(k); };
  const CharCell& k0 = x.c(0);
  const CharCell& k1 = x.c(1);
  const SpanMeasures& m1 = x.m1();
  const SpanMeasures& m2 = x.m2();
  const int lw = ctx.state->last_width;
  if (s1 <= 20 && s2 > 60) {
    if (m2.last_width_diff > 12 && m2.estimate_diff > 12) return x.Single();
    if (g(1) > 5 && ch(0) != 0) {
      const SpanResult t = ReadCellAlone(ctx, 1);
      if (t.norm_score < 45 && IsHanziClass(t.cls[0])) {
        // A next cell that is narrow against the last width may be only part of a character, so it
        // is left for its own turn. With a last width of 30 the limit is 22: a cell 20 wide is
        // left, one 24 wide is stored along with the current one.
        if (2 * lw / 3 + 2 >= k1.width || k1.width < 12) return x.Single();
        return x.Both(t);
      }
    }
  }
  if (s2 > 100 && s1 <= 75 && c1 < 3755 && m1.last_width_diff <= 3 && k0.right - k1.left < 10) {
    // The first two candidates of the single reading are too close to choose between, so the cell
    // is passed on rather than stored.
    if (std::abs(r1.raw_score[1] - r1.raw_score[0]) < 11) return 0;
    return x.Single();
  }
  if (s2 <= 72 && IsHanziClass(c2) && IsUnlistedClassC(c2) != 0) return x.Pair();
  if (s2 > 84 && IsHanziClass(c1) && s1 < 75 && m1.estimate_diff <= 1 && m1.last_width_diff <= 1 &&
      k1.left >= k0.right) {
    return x.Single();
  }
  if (g(1) > 5 && m2.last_width_diff > 12 && std::abs(lw - k1.width) <= 2 && s1 < 71) return x.Single();
  // The worse the score, the more the layout must help. Up to 86 the pair is taken; 87 and 88 need
  // a width within 2 of the last one; 89 and 90 need one of the layouts below. A wide pair before
  // ':' is passed on from 76 up.
  if (InClassList(kClassListL51, c2) && s2 <= 90) {
    if (s2 > 75 && m2.last_width_diff > 8 && ch(1) == ':') return 0;
    if ((s2 <= 88 && m2.last_width_diff < 3) || s2 <= 86) return x.Pair();
    if (ctx.count == 3 && i == 0 && g(1) <= 1 && g(2) >= 3 && std::abs(m2.width - x.c(2).width) <= 2) return x.Pair();
    // A nearly square pair, close together and with clear space on both sides, that fits the last
    // width at least 3 better than the cell alone.
    if (std::abs(m2.width - m2.height) <= 2 && g(1) <= 3 && g(0) >= 6 && g(2) >= 4 &&
        m1.last_width_diff - m2.last_width_diff >= 3) {
      return x.Pair();
    }
  }
  if (InClassList(kClassListL40, c2) && s2 < 115) {
    // A flat pair whose inner gap is at least twice the gap after it is hardly one character. At a
    // height of 20 this starts at a width of 30 (60 >= 59).
    if (2 * m2.width >= 3 * m2.height - 1 && g(1) >= 2 * g(2) && g(1) > 2) return 0;
    return x.Pair();
  }
  if (s2 < 105 && AnyOf(c2, {218, 772, 1023, 2770}) && g(1) <= 2 && m2.last_width_diff <= 5) return x.Pair();
  const bool ends = i + 2 == ctx.count;
  const bool flat = m2.width >= 5 * m2.height / 2;
  if (ends && g(0) >= 11 && g(1) <= 2 && s2 <= 110 && m2.last_width_diff <= 2 && !flat) return x.Pair();
  // The last two cells touch and stand 41 or more columns from what comes before, so they are
  // joined whatever the pair's score.
  if (ends && g(0) >= 41 && g(1) == 0 && !flat) return x.Pair();
  if (i + 2 < ctx.count && x.m3 != nullptr) {
    // The pair wins when its width is closer to the last one than that of the three-cell span; the
    // first test also asks that it beat the cell alone. Without the measures of that span neither
    // test can run.
    const int dl3 = x.m3->last_width_diff;
    if (k0.right >= k1.left && s2 <= 90 && g(2) > 3 && m2.last_width_diff < m1.last_width_diff &&
        m2.last_width_diff < dl3) {
      return x.Pair();
    }
    if (k0.width <= 3 && g(1) == 0 && c2 <= 3754 && g(2) >= 3 && m2.last_width_diff <= 3 && m2.last_width_diff < dl3) {
      return x.Pair();
    }
  }
  return 0;
}

}  // namespace

int ReadMergedOrSplitHanzi(FieldContext& ctx) {
  if (ctx.index + 1 >= ctx.count) return 0;
  SpanRecord* one = SpanAt(ctx, 0);
  SpanRecord* two = SpanAt(ctx, 1);
  if (one == nullptr || two == nullptr) return 0;
  const SpanRecord* three = SpanAt(ctx, 2);
  Readings x{ctx, *one, *two, three != nullptr ? &three->measures : nullptr};
  // Any answer of 0 or more is final, including 0, which passes the cell on. Only -1 leads to the
  // next step.
  if (const int answer = BracketBesideHanzi(x); answer >= 0) return answer;
  if (const int answer = BeforeThePair(x); answer >= 0) return answer;

  // From here on r2 holds the pair's reading; the two steps above must not use it. The single
  // reading in span 0 is expected to be there already.
  ReadSpan(ctx, 1);
  const SpanResult& r1 = x.r1();
  SpanResult& r2 = x.r2();
  const int s1 = r1.norm_score;
  const int c1 = r1.cls[0];
  const auto g = [&](int k) { return x.g(k); };
  const auto ch = [&](int k) { return x.ch(k); };
  const CharCell& k0 = x.c(0);
  const CharCell& k1 = x.c(1);
  const SpanMeasures& m1 = x.m1();
  const SpanMeasures& m2 = x.m2();
  // The answer is 1 with nothing stored and the index unmoved, so the current speck is dropped and
  // the next cell gets its own turn.
  if (r2.cls[0] == 3222 && k0.width <= 3 && k0.height <= 3 && k1.width <= 3 && k1.height <= 3 &&
      k0.width + k1.width < g(1) && r2.norm_score < 73) {
    return 1;  // two specks read as a flat stroke
  }
  if (EngineFlags().FieldRegionFlag == 1) {
    const int c2 = r2.cls[0];
    const int s2 = r2.norm_score;
    if (c2 < 6721) {
      // In this region mode a low pair class does not lead to joining. A cell that is tall enough,
      // or has a high class itself, is stored alone unless it is a speck of at most 3 by 3; a
      // smaller one is dropped. Only a poor pair score with a low single class passes the cell on.
      if (k0.height > 10 || k0.height > ctx.height / 2 || c1 > 6720) {
        if (s2 > 99 && c1 < 6721) return 0;
        if (!(k0.width <= 3 && k0.height <= 3)) x.Single();
      }
      return 1;
    }
    // Two upright strokes can read together as 'H' (8870), and the tests below do the same for '0'
    // (8846) and 'D' (8866). The tall, narrow shapes show that they are separate strokes.
    if (c2 == 8870 && k0.height >= 2 * k0.width && k1.height > k0.height + 3 && k1.height + 3 >= 3 * k1.width) {
      return x.Single();
    }
    if (c2 == 8846 && s2 > 45 && c1 > 8831 && k1.height + 3 >= 3 * k1.width && g(1) > 2) return x.Single();
    if (k0.height + 2 >= 3 * k0.width && g(1) > 2 && c2 == 8866 && s2 > 45 && ctx.index >= ctx.count - 2) {
      return x.Single();
    }
  }
  {
    const int c2 = r2.cls[0];
    const int s2 = r2.norm_score;
    if (s2 > 79 && s1 <= 50 && c1 < 3755 && g(1) > 3) return x.Single();
    // A digit from '2' to '9' followed by a thin stroke stays apart when the pair reads badly.
    if (s2 > 84 && IsThinStrokeChar(ch(1)) && c1 >= 8848 && c1 <= 8855) return x.Single();
    if (c1 == 8838 && s1 <= 30 && s2 > 69) return x.Single();
    if (s2 >= 66 && g(1) >= 11 && s1 <= 30 && m2.last_width_diff >= 20 && m2.estimate_diff >= 20) return x.Single();
    if (c2 == 8925 && g(1) > 6) return x.Single();
    if (c2 == 210 && ch(1) == ':' && g(1) > 8) return x.Single();
    if (c2 == 2759 && g(1) > 6 && m2.last_width_diff > 14 && m2.estimate_diff > 14 && s1 < 40) return x.Single();
    if (s2 > 64) {
      if (s1 <= 30 && c1 < 3755 && g(1) > 2 && m1.estimate_diff >= m1.last_width_diff && m2.height < m2.width) {
        return x.Single();
      }
      if (s2 > 65 && (AnyOf(540, {r1.cls[0], r1.cls[1], r1.cls[2]}) || c1 == 1049) && s1 <= 90 && c2 != c1 &&
          m1.last_width_diff < 3) {
        return x.Single();
      }
    }
    if (s2 > 65 && s1 < 15 && c1 == 8838 && m2.last_width_diff > 6) return x.Single();
    // The pair reads no better than the cell alone, and the next cell is about as wide as the last
    // character, so it is probably a whole one.
    if (s2 >= s1 && m2.last_width_diff >= 13 && std::abs(k1.width - ctx.state->last_width) <= 4 && c1 >= 8832 &&
        s1 <= 69 && g(1) >= 5) {
      return x.Single();
    }
  }
  // The adjustment must come first, because the weighing compares the raised score with its
  // limits.
  if (const int answer = AdjustPairScore(x); answer >= 0) return answer;
  return WeighTheReadings(x);
}

}  // namespace mirrit::travel
