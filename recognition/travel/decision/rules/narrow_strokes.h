// The narrow-stroke group: its four inner rules, as a table in the order
// DecideNarrowStrokeCell runs them.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

struct NarrowStrokeRule {
  const char* name;
  int (*run)(LineContext& ctx, int ch, int last_ch);
};

inline constexpr int kNarrowStrokeRuleCount = 4;
extern const NarrowStrokeRule kNarrowStrokeRules[kNarrowStrokeRuleCount];

int KeepStrokeByNextReading(LineContext& ctx, int ch, int last_ch);
int MergeStrokeIntoWideCapital(LineContext& ctx, int ch, int last_ch);
int ReadStrokeWithNextCell(LineContext& ctx, int ch, int last_ch);
int ReadStrokePairAsCapital(LineContext& ctx, int ch, int last_ch);

}  // namespace mirrit::travel
