// Decisions of the hub's first chain: the segment read in its context, and
// the merges of six, five, four, three and two segments into one character.
#pragma once

#include "recognition/idcard/segmentation/segment_decision.h"

namespace mirrit::idcard {

int DecideSingleInContext(Decision& d);
int DecideMergeFiveSix(Decision& d);
int DecideMergeFour(Decision& d);
int DecideMergeThree(Decision& d);
int DecideMergeTwo(Decision& d);

// Two alnum characters stay apart: the pair of Q and Q+1 reads as an
// alphanumeric better than the larger span of k segments (or below 75).
bool CommonVeto(Decision& d, int k);

}  // namespace mirrit::idcard
