// The hub's two decision chains in chain order.
#include "recognition/idcard/segmentation/merge_decisions.h"
#include "recognition/idcard/segmentation/second_chain_decisions.h"
#include "recognition/idcard/segmentation/segment_line.h"

namespace mirrit::idcard {

namespace {

constexpr DecisionMember kFirstChain[] = {
    DecideSingleInContext, DecideMergeFiveSix, DecideMergeFour, DecideMergeThree, DecideMergeTwo,
};

// DateLineSplitRules answers 1 as soon as one of its rules has split and 0 otherwise, so its place
// here ranks all the date rules together.
constexpr DecisionMember kSecondChain[] = {
    AcceptConfidentHanzi,  DecidePairMerge,    DecideTouchingSplit, SplitPairRules,
    SplitWideSegmentRules, DateLineSplitRules, DecideTrialMerge,    DecideRowSplit,
};

}  // namespace

// The length comes from the array itself, so adding a member needs no separate count.
int RunFirstChain(Decision& d) { return RunDecisionChain(kFirstChain, std::size(kFirstChain), d); }
int RunSecondChain(Decision& d) { return RunDecisionChain(kSecondChain, std::size(kSecondChain), d); }

}  // namespace mirrit::idcard
