// 思 and 恩 differ only in what their upper enclosure holds: 田's stroke
// runs down its middle to the enclosure's floor, 因's 大 parts into two
// legs above it. On heavy or blurred print the classifier reads them
// within a point of each other (苏思欣 read 苏恩欣 at 21 beside 22, 汪娜浩思
// read 汪娜浩恩), so on the name line the enclosure's middle decides.
#pragma once

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// What the middle of a glyph's upper enclosure holds below its middle
// stroke, in the line's label image: a stroke down to the floor (田), two
// legs parted above it (因), or unknown (no enclosure of three strokes
// across it found, or a middle neither wholly inked nor mostly empty).
enum class EnclosureMiddle { kUnknown, kStrokeThrough, kLegsParted };
EnclosureMiddle EnclosureMiddleOf(const LineReadingState& line, const CharRecord& r);

// On the name line (ctx.line.name_line, the label image still attached),
// a record whose first two candidates are 思 and 恩 takes first the one its
// enclosure's middle shows; left as read when the middle is unknown.
void SettleSiAndEn(SegmentationContext& ctx);

}  // namespace mirrit::idcard
