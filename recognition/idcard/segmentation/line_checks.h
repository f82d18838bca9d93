// Line-level steps of the line reader over the records of the current
// sub-line: the number-line test, its trimming, the re-ranking and the
// correction of known confusions, and the junk-line test. They hand the
// line post-processing the line state it compares with.
#pragma once

#include "recognition/idcard/postprocess/line_characters.h"
#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// The line state the post-processing reads: line globals, the hub's pitch
// estimate as the line's reference size, and the line statistics.
LinePostState PostStateOf(const SegmentationContext& ctx);

// 1 when the records read like the ID-number line.
int IsNumberLine(const SegmentationContext& ctx);
// Cuts the number line's records to 15 or 18.
void TrimNumberLine(SegmentationContext& ctx);
void RerankLineCandidates(SegmentationContext& ctx);
void CorrectLineConfusions(SegmentationContext& ctx);
// -1 when the records are not text (the sub-line is dropped).
int IsJunkLine(const SegmentationContext& ctx);

}  // namespace mirrit::idcard
