// A hanzi cut in two where its left part stands narrow against the rest
// (氵 of 江 touching 工, 古 of 胡 overlapping 月): the part alone reads as
// nothing well (氵 as a far-off 彳), the two together as one square hanzi
// far better. Earlier rules leave such a pair to the default, which would
// keep the part as a hanzi of its own.
#include <cstdlib>

#include "recognition/travel/decision/field_rules/field_rules.h"
#include "recognition/travel/decision/field_rules/rule_steps.h"
#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

// The part's own reading is no hanzi when scored this far off, and the pair
// must read at least this much nearer, and no farther than a hanzi of a
// print the classifier was not made on reads.
constexpr int kFarPartScore = 150;
constexpr int kPairGain = 60;
constexpr int kFarthestPairScore = 180;

}  // namespace

int JoinSplitHanziParts(FieldContext& ctx) {
  if (ctx.index + 1 >= ctx.count) return 0;
  if (CharK(ctx, 0) != 0 || CharK(ctx, 1) != 0 || GapK(ctx, 1) != 0) return 0;
  const SpanRecord* one = SpanAt(ctx, 0);
  if (one == nullptr || one->result.norm_score < kFarPartScore) return 0;
  SpanRecord* two = SpanAt(ctx, 1);
  if (two == nullptr) return 0;
  const SpanMeasures& m = two->measures;
  const CharCell& part = CellK(ctx, 0);
  // One hanzi's square, of which the part is at most two thirds.
  if (std::abs(m.width - m.height) > m.height / 8 || 3 * part.width > 2 * m.width) return 0;
  ReadSpan(ctx, 1);
  const SpanResult& r = two->result;
  if (!IsHanziClass(r.cls[0]) || r.norm_score > kFarthestPairScore ||
      r.norm_score + kPairGain > one->result.norm_score) {
    return 0;
  }
  return AppendSpan(ctx, 1, r);
}

}  // namespace mirrit::travel
