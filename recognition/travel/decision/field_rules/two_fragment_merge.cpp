// The two-fragment rule: digit runs pass one cell at a time; a pair of cells
// is one hanzi or one two-part symbol (":", "=", a double quote, "i") by its
// reading, its overlap and its shape.
#include <cstdlib>
#include <utility>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

// Compared with the pre-pass mark in step 11, where this comma is let through along with '.' and
// an unmarked cell.
constexpr int16_t kIdeographicComma = GbkCharCode(0xA1, 0xA2);  // "、"

// Both ends count. An unmarked cell has mark 0 and so falls outside the digit ranges used here.
bool InRange(int ch, char lo, char hi) { return ch >= lo && ch <= hi; }

// The members are references into the context's span records, so a new reading of the pair shows
// up in pair.result without being fetched again. m2 belongs to the same record as pair, m1 to the
// span of the first cell alone.
struct Two {
  FieldContext& ctx;
  const SpanMeasures& m1;
  const SpanMeasures& m2;
  SpanRecord& pair;
  int g(int k) const { return GapK(ctx, k); }
  int ch(int k) const { return CharK(ctx, k); }
  const CharCell& c(int k) const { return CellK(ctx, k); }
  // Appends the result as it stands at that moment, including scores or classes changed by the
  // steps before the call.
  int Accept() { return AppendSpan(ctx, 1, pair.result); }
};

// Steps 1 to 6: 1 after Latin-appending, 0 to refuse, -1 to go on.
int PassThrough(Two& t) {
  FieldContext& ctx = t.ctx;
  const auto ch = [&](int k) { return t.ch(k); };
  const auto g = [&](int k) { return t.g(k); };
  const int lw = ctx.state->last_width;
  if (AnyOf(ch(0), {'1', 'I', 'l'}) && ch(1) == '-' && g(1) > 4) return KeepPrePassMark(ctx);
  // The width test needs no mark on the second cell: with a last width of 30, a next cell 28 to 32
  // wide counts as a character of its own, so the digit before it is passed alone.
  if (InRange(ch(0), '3', '9') && ((AnyOf(ch(1), {'1', 'I', 'l'}) && g(1) > 3) ||
                                   (AnyOf(ch(1), {'.', '-'}) && g(1) > 4) || std::abs(t.c(1).width - lw) < 3)) {
    return KeepPrePassMark(ctx);
  }
  // A '1' on either side is left out because a plain upright stroke may just as well be part of a
  // hanzi; such pairs go on to the later steps.
  if (IsDigitChar(ch(0)) != 0 && IsDigitChar(ch(1)) != 0 && ch(0) != '1' && ch(1) != '1') return KeepPrePassMark(ctx);
  const CharCell* prev = FieldCellAt(ctx, ctx.index - 1);
  // At the first cell there is no previous one to compare with, hence the null test. With a
  // previous gap of 4, g(1) must be at least 8.
  if (prev != nullptr && ch(0) == '=' && g(1) > 5 && g(1) >= 2 * prev->gap) return KeepPrePassMark(ctx);
  if (InRange(ch(1), '4', '9') && g(1) > 1) {
    if (InRange(ch(0), '3', '9') || ch(0) == '.' || (ch(0) == '1' && g(1) > 6)) return KeepPrePassMark(ctx);
    // A tall thin stroke, say 5 wide and 21 high, refuses the merge without appending anything.
    if (t.c(0).height > 4 * t.c(0).width && t.c(0).width < 8) return 0;
  }
  // The gap inside the pair is too wide beside the one after it: 6 against 2 refuses. Without g(2)
  // > 0, a zero gap after the pair would refuse even touching cells.
  if (g(1) >= 3 * g(2) && g(2) > 0) return 0;
  // The third cell reaches more than 10 columns back into the second, so a merge of the first two
  // would cut through that overlap.
  if (t.c(2).left < t.c(1).right - 10 && ctx.index < ctx.count - 2) return 0;
  if (ch(1) == ':' && InRange(ch(2), '2', '9')) return 0;
  return -1;
}

// Steps 7 to 10 on the pair's fresh reading.
int ReadAndAccept(Two& t) {
  FieldContext& ctx = t.ctx;
  const auto ch = [&](int k) { return t.ch(k); };
  const auto g = [&](int k) { return t.g(k); };
  // The reading must come before c0 is taken, since c0 is a copy while r goes on referring to the
  // record.
  ReadSpanAnew(ctx, 1);
  SpanResult& r = t.pair.result;
  const int c0 = r.cls[0];
  if (c0 > 3755 && ch(0) == '(') return KeepPrePassMark(ctx);
  if ((c0 == 383 || c0 == 1822) && (ch(0) == '=' || ch(0) == ':')) return KeepPrePassMark(ctx);
  const CharCell& k0 = t.c(0);
  const CharCell& k1 = t.c(1);
  if (ch(0) == ':' && k0.top - k1.top > 7 && std::abs(k0.bottom - k1.bottom) <= 1 && k1.left >= k0.right) {
    return KeepPrePassMark(ctx);
  }
  // Lower scores are better, so 100 puts class 210 past the bars of 64, 85 and 88 below. With a
  // pair 30 high, a gap of 14 is enough. The change is made in the shared record, not in a local
  // copy.
  if (c0 == 210 && g(1) >= t.m2.height / 2 - 1) r.norm_score = 100;
  if (r.norm_score > 55 && c0 == 1725 && IsDigitChar(ch(1)) != 0 && ch(1) != '1') {
    // The pair is refused and its score worsened as well, for example from 60 to 90, which stays
    // in the record for whoever looks at it next.
    r.norm_score = static_cast<int16_t>(r.norm_score + 30);
    return 0;
  }
  // Applies to a pair that starts below the top third of the field, such as row 20 or lower of 60,
  // with a reading of 50 or worse. If both cells have marks the merge is refused; an unmarked
  // second cell goes on.
  if (t.m2.top >= ctx.height / 3 && r.norm_score > 49 && ch(0) != 0) {
    if (ch(1) == ':' || ch(1) == '=') {
      if (k1.width > 2 * k1.height) r.norm_score = static_cast<int16_t>(r.norm_score + 50);
      return 0;
    }
    if (ch(1) != 0) return 0;
  }
  const int s = r.norm_score;
  if (s <= 64 && IsHanziClass(c0) && !(ch(0) == ')' && c0 == 210)) {
    // Scores 59 to 64 are doubtful: if the first cell alone already has the last width and the
    // second touches the third, the merge is refused.
    if (s > 58 && t.m1.last_width_diff <= 1 && k1.right >= t.c(2).left && g(1) > 0) return 0;
    return t.Accept();
  }
  if (s <= 50 && c0 == 8978) return t.Accept();
  if (c0 == 3117 && k0.width < 5 && k0.height < 4) return t.Accept();
  // For these classes the pair may be only the start of a wider character. Three cells are taken
  // instead if they read as the same class by more than 5 points, so 70 for the pair needs 64 or
  // less. Otherwise the pair is refused.
  if (AnyOf(c0, {579, 2491, 2906, 3336, 3345, 3347}) && s < 110) {
    const SpanRecord* three = SpanAt(ctx, 2);
    if (ctx.index + 2 < ctx.count && three != nullptr && three->result.valid != 0 && three->result.cls[0] == c0 &&
        three->result.norm_score < s - 5) {
      return AppendSpan(ctx, 2, three->result);
    }
    return 0;
  }
  if (s <= 88 && InClassList(kClassListL51, c0)) return t.Accept();
  if (s <= 85 && AnyOf(ch(1), {0, ',', '.'}) && (c0 == 218 || r.cls[1] == 218 || r.cls[1] == 772)) return t.Accept();
  if (c0 == 540 && s <= 109 && k0.width <= 5 && k0.height <= 5 && ch(1) == 0) return t.Accept();
  const FieldCell* last = LastOutput(ctx);
  // No score bar here: the class of the last output is evidence enough, even when 157 is only the
  // second candidate.
  if ((c0 == 157 || r.cls[1] == 157) && last != nullptr && last->cls[0] == 3331) return t.Accept();
  return -1;
}

// Steps 11 to 13: 1 after accepting, -1 to go on to the symbol pairs (13 only
// reaches them when it does not apply or nothing holds).
int CompactAndOverlap(Two& t) {
  FieldContext& ctx = t.ctx;
  const auto ch = [&](int k) { return t.ch(k); };
  const auto g = [&](int k) { return t.g(k); };
  const SpanMeasures& m2 = t.m2;
  // Distance from a square shape; 0 means as wide as high.
  const int e2 = std::abs(m2.height - m2.width);
  const int i = ctx.index;
  const CharCell& k0 = t.c(0);
  const CharCell& k1 = t.c(1);
  const CharCell& k2 = t.c(2);
  const SpanResult& r = t.pair.result;
  const CharCell* prev = FieldCellAt(ctx, i - 1);
  // Gap patterns that show the pair standing together: touching or nearly so with room after it,
  // or enclosed by '(' and ')'. Gaps of 3 and 10 pass by the last case, while 2 and 6 fail them
  // all.
  bool q = (g(1) <= 1 && g(2) > 5) || (g(1) == 0 && g(2) > 0) ||
           (prev != nullptr && g(1) == 0 && ch(2) == ')' && prev->prepass_char == '(') || (g(1) <= 3 && g(2) >= 10);
  if (e2 <= 3 && q && ch(0) == 0 && AnyOf(ch(1), {0, '.', kIdeographicComma})) {
    ReadSpan(ctx, 1);
    const int s = r.norm_score;
    const int c0 = r.cls[0];
    if (s <= 55 && IsHanziClass(c0)) return t.Accept();
    if (s <= 76 && c0 <= 3754 && i == 0) return t.Accept();
    if (s <= 80 && c0 != 0 && g(1) == 0 && g(2) >= 4 && g(0) >= 6 && m2.last_width_diff <= 6) return t.Accept();
  }
  // One sign of a full character width is enough: the last width, the width of the next cell, or a
  // near-square shape with a clear gap before it.
  bool f = m2.last_width_diff < 4;
  if (!f) f = std::abs(m2.width - k2.width) <= 3 && i + 2 < ctx.count;
  if (!f) f = e2 <= 3 && g(0) > 8;
  if (k0.right >= k1.left && f && m2.last_width_diff < 25 && (k1.right - k2.left < 10 || i + 2 == ctx.count)) {
    ReadSpan(ctx, 1);
    const int s = r.norm_score;
    const int c0 = r.cls[0];
    const int dl = m2.last_width_diff;
    if (s <= 65 && IsHanziClass(c0) && !(ch(0) == ')' && c0 == 210)) return t.Accept();
    if (s < 75 && c0 == 3331) return t.Accept();
    if (s < 70 && c0 < 3755 && k1.left < k0.right && k1.width < 5) return t.Accept();
    if (dl <= 2 && AnyOf(c0, {386, 912, 1328, 1580, 1640, 4753})) return t.Accept();
    if (dl <= 2 && g(2) > 4 && g(1) == 0 && c0 < 3755 && s < 100) return t.Accept();
    // An overlap of 4 columns or more is strong evidence by itself, so even a poor reading up to
    // 139 is accepted.
    if (k0.right - k1.left > 3 && s < 140) return t.Accept();
  }
  if (k0.right - k1.left > 2 && (m2.width < 2 * m2.height || m2.width < 80)) {
    ReadSpan(ctx, 1);
    const int s = r.norm_score;
    const int c0 = r.cls[0];
    // This is the second cell of the whole field, not of the pair, so its mark stays the same
    // whatever the current index.
    const int ch_s1 = ctx.count > 1 ? ctx.cells[1].prepass_char : 0;
    if (s <= 59 && IsHanziClass(c0)) return t.Accept();
    if (s <= 75 && InClassList(kClassListL51, c0)) return t.Accept();
    if (s < 100 && AnyOf(c0, {196, 1804, 2733, 3028, 5310})) return t.Accept();
    if (m2.last_width_diff <= 4 && g(0) >= 10 && g(2) >= 10 && ch(1) == 0 && ch_s1 == 0) return t.Accept();
    if (e2 <= 2 && g(0) >= 6 && g(2) >= 6 && ch_s1 == 0 && ch(1) == 0) return t.Accept();
    // The difference is signed: at the end of the field a pair of any smaller width passes too,
    // and only one 15 or more wider than the last is held back.
    if (i + 2 == ctx.count && m2.width - ctx.state->last_width < 15) return t.Accept();
  }
  return -1;
}

// Step 14: two cells that make one symbol.
int SymbolPairs(Two& t) {
  FieldContext& ctx = t.ctx;
  const auto ch = [&](int k) { return t.ch(k); };
  const auto g = [&](int k) { return t.g(k); };
  const SpanMeasures& m2 = t.m2;
  const int e2 = std::abs(m2.height - m2.width);
  const int i = ctx.index;
  const CharCell& k0 = t.c(0);
  const CharCell& k1 = t.c(1);
  SpanResult& r = t.pair.result;
  // Reads only once a shape test has passed. r is not const here because the last cases change its
  // classes before accepting.
  const auto read = [&]() -> const SpanResult& {
    ReadSpan(ctx, 1);
    return r;
  };
  const bool above = k1.bottom < k0.top;  // cell i+1 entirely above cell i
  if (k0.width < 5 && k1.width < 5 && m2.width < 8 && above && k1.left < k0.right) {
    read();
    // A tall narrow shape replaces the score bar: 15 high and 6 wide gives 30 >= 30 and passes
    // whatever the score.
    if ((r.cls[0] == 8856 || r.cls[0] == 8859) && (r.norm_score < 60 || 2 * m2.height >= 5 * m2.width)) {
      return t.Accept();
    }
  }
  if (ch(2) == '/' && g(1) < 4 && g(2) > 7 && i == 0 && m2.width <= 65) {
    read();
    if (r.norm_score < 50 && r.cls[0] < 3755) return t.Accept();
  }
  if (ch(0) == ',' && ch(1) == ',' && k0.bottom <= ctx.height / 2 && g(1) <= 2 && k0.width < 10 && k1.width < 10 &&
      std::abs(k0.top - k1.top) <= 1 && std::abs(k0.bottom - k1.bottom) <= 1 && !IsDotChar(ch(2))) {
    read();
    if ((r.cls[0] == 8832 || r.cls[0] == 8928) && r.norm_score < 60) return t.Accept();
  }
  const int lw = ctx.state->last_width;
  if (ch(0) == ':' && k1.left < k0.right && m2.width < lw - 10 && std::abs(m2.height - lw) <= 1) {
    read();
    if (r.norm_score < 40 && r.cls[0] < 3755) return t.Accept();
  }
  if (ch(0) == '/' && ch(1) == '\\' && m2.last_width_diff < 6) {
    read();
    if (r.norm_score < 40 && r.cls[0] < 3755) return t.Accept();
  }
  if (IsDotChar(ch(0)) && IsDotChar(ch(1)) && g(1) < 2 && (k0.bottom < k1.top || k1.bottom < k0.top) && g(2) > 5) {
    read();
    if (r.norm_score < 85 && r.cls[0] == 8859) return t.Accept();
  }
  if (e2 <= 3 && k0.right - k1.left > 1) {
    read();
    if (r.norm_score < 50 && IsHanziClass(r.cls[0])) return t.Accept();
  }
  // The allowed departure from a square grows with width: a pair 40 wide may be off by 4. Only the
  // first cell of the field qualifies.
  if ((m2.last_width_diff < 2 || m2.width / 10 >= e2) && g(1) <= 4 && i == 0) {
    read();
    if (r.norm_score < 50 && r.cls[0] < 3755) return t.Accept();
  }
  const FieldCell* last = LastOutput(ctx);
  // IsAsciiMixedClass has to be tested before MixedClassChar is relied on. The pair must start
  // well below the top of the last letter and be at most a third as wide, with the second cell
  // above the first, as a dot over its stem.
  if (last != nullptr && IsAsciiMixedClass(last->cls[0]) && m2.top - last->top >= ctx.height / 3 &&
      IsCapWithDistinctSmall(MixedClassChar(last->cls[0])) != 0 && above && last->width / 3 >= m2.width) {
    read();
    // The first of the three candidates that is 8903 or 8904 moves to the front. The pair is then
    // accepted whatever its score, because position has already decided.
    for (int k = 0; k < 3; ++k) {
      if (r.cls[k] == 8903 || r.cls[k] == 8904) {
        r.cls[0] = r.cls[k];
        break;
      }
    }
    if (r.cls[0] == 8845) r.cls[0] = 8903;
    return t.Accept();
  }
  if (AnyOf(ch(0), {'I', 'l', 's', 'z'}) && IsDotChar(ch(1)) && lw / 3 >= m2.width && m2.width <= 12 &&
      k0.top - k1.bottom > 2) {
    read();
    if (r.cls[0] == 8903) return t.Accept();
    if (r.cls[0] == 8900 && r.cls[1] == 8903) {
      // Class and raw score are swapped together so that they still belong to the same candidate.
      std::swap(r.cls[0], r.cls[1]);
      std::swap(r.raw_score[0], r.raw_score[1]);
      return t.Accept();
    }
  }
  return 0;
}

}  // namespace

// The stages run from cheap tests on marks and gaps to those that need a reading, and the first
// answer of 0 or 1 ends the rule; -1 hands the pair on. SymbolPairs comes last and has no -1, so
// its 0 means that nothing held.
int MergeTwoFragments(FieldContext& ctx) {
  if (ctx.index + 1 >= ctx.count) return 0;
  SpanRecord* one = SpanAt(ctx, 0);
  SpanRecord* two = SpanAt(ctx, 1);
  if (one == nullptr || two == nullptr) return 0;
  Two t{ctx, one->measures, two->measures, *two};
  if (const int answer = PassThrough(t); answer >= 0) return answer;
  // The fresh reading is kept for pairs close to the last width with a narrow cell and a modest
  // gap; others go straight to the overlap tests.
  if (t.m2.last_width_diff <= 4 && (t.c(1).width <= 7 || t.c(0).width <= 9) && t.g(1) <= 9) {
    if (const int answer = ReadAndAccept(t); answer >= 0) return answer;
  }
  if (const int answer = CompactAndOverlap(t); answer >= 0) return answer;
  return SymbolPairs(t);
}

}  // namespace mirrit::travel
