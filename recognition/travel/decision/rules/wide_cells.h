// The wide-cell group: cells that hold two or more touching characters,
// split by their gap profiles. Its thirteen members run in the order of the
// table.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

struct WideCellMember {
  const char* name;
  int (*run)(LineContext& ctx, int ch, int last_ch);
};

inline constexpr int kWideCellMemberCount = 13;
extern const WideCellMember kWideCellMembers[kWideCellMemberCount];

int DecideWideCellFromPieces(LineContext& ctx, int ch, int last_ch);
int SplitAtTopGapPieces(LineContext& ctx, int ch, int last_ch);
int SplitAtBottomGapPieces(LineContext& ctx, int ch, int last_ch);
int SplitWideCellAtInnerGapPeak(LineContext& ctx, int ch, int last_ch);
int SplitAtMiddleColumn(LineContext& ctx, int ch, int last_ch);
int SplitAtDeepestTopGap(LineContext& ctx, int ch, int last_ch);
int SplitAtDeepestBottomGap(LineContext& ctx, int ch, int last_ch);
int SplitAtVerticalGapPeak(LineContext& ctx, int ch, int last_ch);
int SplitAtTypicalWidth(LineContext& ctx, int ch, int last_ch);
int SplitAtTopGapJump(LineContext& ctx, int ch, int last_ch);
int SplitAtFirstTopGapPeak(LineContext& ctx, int ch, int last_ch);
int SplitAtTopEdgeRise(LineContext& ctx, int ch, int last_ch);
int SplitAtBottomGapJump(LineContext& ctx, int ch, int last_ch);

// Cuts the current cell at the peaks of its gap profile into the gap
// pieces, reads them and appends them when they read as a run of digits
// (or a sign and digits); 1 when it appended. The pieces stay filled.
int ReadPiecesAsDigits(LineContext& ctx);

// The readings of the gap pieces by their count.
int ReadTwoPieces(LineContext& ctx, int ch);
int ReadThreePieces(LineContext& ctx, int ch, int last_ch);
int ReadFourPieces(LineContext& ctx, int ch, int last_ch);

}  // namespace mirrit::travel
