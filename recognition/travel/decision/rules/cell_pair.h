// The cell-pair group: the current cell i read with the next cell j = i + 1
// as one character cut in two, two characters whose boxes overlap, or a
// wide cell holding two. Its members run in the order of the table; the
// helpers below are the reading and appending vocabulary they share.
#pragma once

#include "recognition/travel/decision/line_context.h"

namespace mirrit::travel {

struct CellPairMember {
  const char* name;
  int (*run)(LineContext& ctx, int ch);
};

inline constexpr int kCellPairMemberCount = 6;
extern const CellPairMember kCellPairMembers[kCellPairMemberCount];

int ResolveRPair(LineContext& ctx, int ch);
int ResolveCharWidthPair(LineContext& ctx, int ch);
int MergeTouchingPair(LineContext& ctx, int ch);
int MergeLowScorePair(LineContext& ctx, int ch);
int SplitOverlapPair(LineContext& ctx, int ch);
int SplitTouchingPair(LineContext& ctx, int ch);

// Cells i..i+1 over (left i, pair top, right j, pair bottom) into the pair
// candidates; answers the pair character.
int ClassifyPair(LineContext& ctx);
// Appends ch over the pair box with the score, covering i..j, and moves the
// index to j; answers 1.
int MergePairAs(LineContext& ctx, int ch, int score);
// MergePairAs with the pair reading's own character and score.
int MergePair(LineContext& ctx);

}  // namespace mirrit::travel
