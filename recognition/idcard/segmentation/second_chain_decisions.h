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

// A segment and its neighbour holding two characters or one spread over
// both; one segment holding two or three side by side; digits fused with
// the date words and each other.
int SplitPairRules(Decision& d);
int SplitWideSegmentRules(Decision& d);
int DateLineSplitRules(Decision& d);

}  // namespace mirrit::idcard
