// The four-fragment rule: a run of digits passes one cell at a time; four
// cells are one hanzi by their shape, width or position in the strip, or
// two hanzi cut at the middle of a span two hanzi wide.
#include <cstdlib>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/decision/field_class_lists.h"
#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

// Leaving out '1' means that a thin upright fragment read as 1 does not make a digit run, so the
// four cells still reach the hanzi tests.
bool IsDigitButOne(int ch) { return IsDigitChar(ch) != 0 && ch != '1'; }

// Step 9: the span is two hanzi of the last width side by side.
int CutTwoHanzi(FieldContext& ctx, const SpanMeasures& m4) {
  const int i = ctx.index;
  const int lw = ctx.state->last_width;
  const auto g = [&](int k) { return GapK(ctx, k); };
  // Half the span must be within 1 of the last width, so a last width of 30 admits spans of 58 to
  // 63. The cell after the span must confirm that size to within 2.
  if (!(std::abs(m4.width / 2 - lw) <= 1 && g(1) + g(2) + g(3) <= 1 && i + 4 < ctx.count &&
        std::abs(CellK(ctx, 4).width - lw) <= 2)) {
    return 0;
  }
  // The middle column belongs to the left half: a span from 10 to 69 is cut at 39 into 10 to 39
  // and 40 to 69, 30 columns each.
  const int x = (CellK(ctx, 0).left + CellK(ctx, 3).right) / 2;
  const SpanResult a = ReadBox(ctx, i, i + 3, CellK(ctx, 0).left, m4.top, x, m4.bottom);
  const SpanResult b = ReadBox(ctx, i, i + 3, x + 1, m4.top, CellK(ctx, 3).right, m4.bottom);
  // Both halves are judged before either is stored, so a failed cut leaves the output and the
  // index unchanged.
  if (a.norm_score > 50 || b.norm_score > 50 || a.cls[0] > 8831 || b.cls[0] > 8831) return 0;
  StoreSpanResult(ctx, CellK(ctx, 0).left, m4.top, x, m4.bottom, a);
  StoreSpanResult(ctx, x + 1, m4.top, CellK(ctx, 3).right, m4.bottom, b);
  ctx.index += 3;
  return 1;
}

}  // namespace

int MergeFourFragments(FieldContext& ctx) {
  const int i = ctx.index;
  if (i + 3 >= ctx.count) return 0;
  const auto g = [&](int k) { return GapK(ctx, k); };
  const auto ch = [&](int k) { return CharK(ctx, k); };
  const CharCell& c0 = CellK(ctx, 0);
  const CharCell& c1 = CellK(ctx, 1);
  const CharCell& c2 = CellK(ctx, 2);
  const CharCell& c3 = CellK(ctx, 3);
  if (IsDigitButOne(ch(1)) && IsDigitButOne(ch(2)) && IsDigitButOne(ch(3)) && IsAlnumChar(ch(0)) != 0) {
    return KeepPrePassMark(ctx);
  }
  // Two narrow cells with a gap before them, where the fourth ends at least 8 rows above the top
  // of the third, are not treated as parts of one hanzi.
  if (c2.top - c3.bottom >= 8 && c2.width <= 4 && c3.width <= 4 && g(2) > 2) return 0;
  SpanRecord* four = SpanAt(ctx, 3);
  const SpanRecord* three = SpanAt(ctx, 2);
  if (four == nullptr || three == nullptr) return 0;
  const SpanMeasures& m3 = three->measures;
  // The first two cells overlap, the third touches them, the fourth stands apart and the first
  // three form a square: the cell is passed on so that those three can be judged by themselves.
  if (c1.left + 2 < c0.right && g(2) == 0 && g(3) > 3 && std::abs(m3.width - m3.height) < 3) return 0;
  const SpanMeasures& m4 = four->measures;
  const SpanResult& r = four->result;
  const int lw = ctx.state->last_width;
  const int dl = m4.last_width_diff;
  const int e4 = std::abs(m4.width - m4.height);
  const auto accept = [&]() { return AppendSpan(ctx, 3, four->result); };
  // r refers to the record's result, so this tests whichever reading was taken last; call it after
  // ReadSpan or ReadSpanAnew.
  const auto hanzi_under = [&](int limit) { return r.norm_score < limit && IsHanziClass(r.cls[0]); };

  // The shape must be under 1.8 heights wide and either near the last width or nearly square; at a
  // width of 30 the square tolerance is 30 / 10 + 1 = 4.
  if (10 * m4.width < 18 * m4.height && (dl <= 5 || m4.width / 10 + 1 >= e4)) {
    ReadSpanAnew(ctx, 3);
    const int s = r.norm_score;
    const int k0 = r.cls[0];
    const int k1 = r.cls[1];
    // This refusal has to come before the accepting tests, since a low score with a matching width
    // would otherwise merge a tall '=' or ':' into the span.
    if ((ch(0) == '=' || ch(0) == ':') && c0.height >= 4 * c0.width && k0 == 383 && g(1) > 5) return 0;
    if (hanzi_under(78) || k0 == 3547 || k0 == 1022) return accept();
    if (s <= 110 && (InClassList(kClassListL19, k0) || AnyOf(386, {k0, k1}) || AnyOf(2813, {k0, k1}))) return accept();
    if (s <= 80) {
      if (dl <= 2 && k0 != 8907) return accept();
      if (k0 < 3755 && c1.left < c0.right && g(2) + g(3) <= 2 && g(4) > 5) return accept();
    }
    if (s <= 54 && dl <= 5 && k0 >= 8832 && k1 == 2378) return accept();
    if (k0 == 8859 && dl <= 2 && s < 70) return accept();
    if (dl <= 1 && (AnyOf(218, {k0, k1}) || AnyOf(3044, {k0, k1}) || k0 == 3675 || k0 == 1111)) return accept();
    // The span stands apart with closed joints near its end. The three tests trade evidence: the
    // wider gap 1 is, the more the width, the score or the gap after the span must make up for it.
    if (g(2) + g(3) == 0 && g(4) >= 5 && g(0) >= 5) {
      if (g(1) == 0 && k0 <= 8830 && dl <= 3) return accept();
      if (g(1) <= 1 && ((s <= 70 && dl <= 5) || (s < 100 && dl <= 3))) return accept();
      if (g(1) <= 3 && dl <= 3 && g(4) > 40) return accept();
    }
  }
  const SpanRecord* five = SpanAt(ctx, 4);
  // Four cells fit and five are too many: with a last width of 30, the four must exceed 20 and the
  // five must exceed 45.
  if (five != nullptr && lw - 10 < m4.width && lw + 15 < five->measures.width &&
      (dl < 6 || (m4.width < m4.height * 18 / 10 && g(1) < 12))) {
    ReadSpan(ctx, 3);
    const int s = r.norm_score;
    const int k0 = r.cls[0];
    if ((s <= 60 && IsHanziClass(k0)) || (k0 == 1714 && s < 80) || (k0 == 2348 && s < 120) ||
        (k0 == 2906 && s <= 134) || (k0 == 657 && s <= 124)) {
      return accept();
    }
  }
  if (i == 0 && m4.width > 20 && e4 <= 4) {
    ReadSpan(ctx, 3);
    if (hanzi_under(55)) return accept();
    // If the reading is not good enough, the width of the cell after the span can vouch for it,
    // provided the joints are tight and the class is below 3755.
    if (c0.right >= c1.left && g(2) == 0 && g(3) <= 2 && g(4) > 2 && std::abs(m4.width - CellK(ctx, 4).width) <= 2 &&
        r.cls[0] < 3755 && dl < 3) {
      return accept();
    }
  }
  // The four cells end the strip, so no following gap or cell can be consulted; the width
  // tolerance and the reading decide.
  if (i + 4 == ctx.count && dl <= 7) {
    ReadSpan(ctx, 3);
    if (hanzi_under(60) || (r.norm_score < 110 && r.cls[0] == 976)) return accept();
  }
  if (g(1) + g(2) + g(3) <= 1 && m4.width >= 20 && m4.width <= 45) {
    // A larger gap after the span buys a looser square test: over 3 allows a difference of 5, over
    // 10 allows 8.
    const bool tight = (g(4) > 3 && e4 < 6) || (g(4) > 10 && e4 < 9);
    if (tight) {
      ReadSpan(ctx, 3);
      if (hanzi_under(60) || (InClassList(kClassListL19, r.cls[0]) && r.norm_score < 96)) return accept();
    }
  }
  // Cutting comes last, once every test for a single hanzi has failed.
  return CutTwoHanzi(ctx, m4);
}

}  // namespace mirrit::travel
