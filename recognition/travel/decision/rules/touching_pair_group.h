// The touching-pair split group: cells that hold two glyphs the
// segmentation left touching. Its three members run in the table's order
// before the group's own split at the middle.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

struct TouchingPairMember {
  const char* name;
  int (*run)(LineContext& ctx, int ch);
};

inline constexpr int kTouchingPairMemberCount = 3;
extern const TouchingPairMember kTouchingPairMembers[kTouchingPairMemberCount];

int SplitCellAtMiddle(LineContext& ctx, int ch);
int PeelLeadingGlyphByPieces(LineContext& ctx, int ch);
// Takes no character; the table hands it one it does not read.
int PeelLeadingGlyphAtValley(LineContext& ctx);

}  // namespace mirrit::travel
