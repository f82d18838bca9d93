// The wide-cell split group: two glyphs left in one cell, or one glyph made
// doubtful by a neighbour's stroke fused to it. The first two members run
// after the group's own checks, the third after its "m" step.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

struct WideCellSplitMember {
  const char* name;
  int (*run)(LineContext& ctx, int ch);
};

inline constexpr int kWideCellSplitMemberCount = 3;
extern const WideCellSplitMember kWideCellSplitMembers[kWideCellSplitMemberCount];

int SplitAtRememberedCut(LineContext& ctx, int ch);
int SplitTouchingPairByProfile(LineContext& ctx, int ch);
int PeelLeadingYVOrCapital(LineContext& ctx, int ch);

}  // namespace mirrit::travel
