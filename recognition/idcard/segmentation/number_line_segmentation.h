// Reading the ID-number line: the segments are walked with the
// alphanumeric classifier, broken digits merged and touching ones split by
// the number rules, and one record appended per digit.
#pragma once

#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// The older card: segments 0..count-1 of ctx.segments over the label image
// of ctx.line. The end of the number and its start past the printed label
// are found first; appends to ctx.line.records.
void SegmentNumberLine(SegmentationContext& ctx, int count);

// The newer card: the walk starts at the first of the first 10 segments
// with a gap of at least 40 before it (else the first) and reads to the
// last segment. Answers 0.
int SegmentNumberLineNew(SegmentationContext& ctx, int count);

// The width of the line's digits: the median width of the segments marked
// as a digit other than "1" among the first `count`, else the last
// alphanumeric width.
int LineDigitWidth(const SegmentationContext& ctx, int count);

// The number rules, in the order the walk tries them. Each works on segment
// d.q with its own classification in ctx.line.hub.single and the pair and
// triple boxes in ctx.line.hub.spans, and answers 1 when it appended (d.q
// then names the last segment used, or one before a segment whose left
// part was taken), else 0.
int SplitFusedDigitsAtPitch(Decision& d);
int MergeThreeIntoDigit(Decision& d);
int MergeTwoIntoDigit(Decision& d);
int SplitDigitsAtGapProfile(Decision& d);
int SplitPairAtGapProfile(Decision& d);
int SplitWideDigit(Decision& d);

}  // namespace mirrit::idcard
