// Decisions of the hub's second chain, for segments without a confident
// mark: a confident hanzi alone, merges of Q with Q+1 when the pair reads
// better, splits of touching characters, and a stray band cut off the top
// or bottom of a poorly read segment.
#pragma once

#include "recognition/idcard/segmentation/segment_decision.h"

namespace mirrit::idcard {

int AcceptConfidentHanzi(Decision& d);
int DecidePairMerge(Decision& d);
int DecideTouchingSplit(Decision& d);
int DecideTrialMerge(Decision& d);
// Uses the split rows the hub found for Q.
int DecideRowSplit(Decision& d);

// Decisions of wide segments and date lines, built with the number-line
// rules; they answer 0 until those rules exist.
int SplitPairRules(Decision& d);
int SplitWideSegmentRules(Decision& d);
int DateLineSplitRules(Decision& d);

}  // namespace mirrit::idcard
