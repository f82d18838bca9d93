// The segmentation hub: walks the segments of a labelled text line once
// from the left and builds the character record list, deciding for each
// segment whether it is a character alone, merges with its neighbours, is
// split, is noise to skip or ends the line's text.
#pragma once

#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Fills ctx.line.records from segments 0..count-1 of ctx.segments, over the
// label image of ctx.line. Appends nothing for a line without segments.
void SegmentLine(SegmentationContext& ctx, int count);

// Sets the line's pitch estimate and the mark of every segment.
void EstimateCharPitch(SegmentationContext& ctx, int count);

// Span statistics of the segments from q, and clears the trials.
void ComputeSpans(SegmentationContext& ctx, int q, int count, int hanzi_width, int pitch);

// Offset from the window's top (bottom) of the first empty row that follows
// an inked row of segments first..last and is followed by ink again; 0 when
// none or the window is out of range.
int FindSplitRowFromTop(const SegmentationContext& ctx, int first, int last, SegmentBox window);
int FindSplitRowFromBottom(const SegmentationContext& ctx, int first, int last, SegmentBox window);

// Outcome of the guard and fallback rules for the current segment.
enum class HubStep { kGoOn, kSkip, kStop };
HubStep RunGuardRules(const Decision& d);
bool FallbackSkips(const Decision& d);

// The decision chains, in chain order.
int RunFirstChain(Decision& d);
int RunSecondChain(Decision& d);
// A marked segment and its wide neighbour read as 八 and a hanzi, cut at
// the line's pitch.
int SplitPairAtPitch(Decision& d);

}  // namespace mirrit::idcard
