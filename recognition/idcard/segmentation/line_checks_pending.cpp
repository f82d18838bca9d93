/*
 * Line steps that change nothing and answer 0 to both tests; linked together with line_checks.cpp
 * they would define the same functions twice.
 */
#include "recognition/idcard/segmentation/line_checks.h"

namespace mirrit::idcard {

int IsNumberLine(const SegmentationContext&) { return 0; }
void SegmentNumberLine(SegmentationContext&, int) {}
void TrimNumberLine(SegmentationContext&) {}
void RerankLineCandidates(SegmentationContext&) {}
void CorrectLineConfusions(SegmentationContext&) {}
int IsJunkLine(const SegmentationContext&) { return 0; }

}  // namespace mirrit::idcard
