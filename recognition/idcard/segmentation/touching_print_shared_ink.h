// A hanzi whose ink its neighbour's segment partly holds: spread or heavy
// ink joins a character's left part to the character before it (草庄社区:
// the 礻 of 社 runs into the top stroke of 庄; 万达社区: into the last
// stroke of 达), and the line is cut between the two at the right column,
// yet the record reads only the labels of its own segments and so the lone
// 土. Such a record is read again with all the ink between its columns.
#pragma once

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Works on ctx.line.records (label-image coordinates) over segments
// 0..segment_count-1 and ctx.line.labels, on every line but a name, a
// nation or a bureau (weighed by their own lists). Answers the number of
// records read again and replaced.
int ReadSharedInkAgain(SegmentationContext& ctx, int segment_count);

}  // namespace mirrit::idcard
