// Line-level steps of the line reader built with the number-line rules:
// the number-line test and reading, its trimming, the re-ranking and the
// correction of known confusions, and the junk-line test. Until they are
// built (line_checks_pending.cpp) they answer 0 and change nothing.
#pragma once

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// 1 when the records read like the ID-number line.
int IsNumberLine(const SegmentationContext& ctx);
// Re-reads segments 0..count-1 as the number line.
void SegmentNumberLine(SegmentationContext& ctx, int count);
void TrimNumberLine(SegmentationContext& ctx);
void RerankLineCandidates(SegmentationContext& ctx);
void CorrectLineConfusions(SegmentationContext& ctx);
// -1 when the records are not text (the sub-line is dropped).
int IsJunkLine(const SegmentationContext& ctx);

}  // namespace mirrit::idcard
