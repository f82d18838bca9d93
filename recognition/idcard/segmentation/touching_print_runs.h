// Long runs of touching print. Spread ink can throw a line's cutting out
// of step with its characters for several hanzi (渝北区南山街道文 read as six
// records, each holding parts of two), or leave joined characters no
// record holds at all (北关镇工业 left unread after 商丘市); no span of a few
// records then starts and ends between characters. A run of neighbouring
// records read poorly (or as neither hanzi nor digit), together with ink
// no record holds, is cut again as a whole: at its columns of least ink
// and at an even pitch (hanzi are set at one pitch, and where spread ink
// joins two the column between need hold no least ink), choosing for each
// number of cells the cutting of least total, and the best of those on
// average replaces the run when its cells read fairly each, well on the
// whole and clearly better than the run did.
#pragma once

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Works on ctx.line.records over segments 0..segment_count-1 of
// ctx.segments and ctx.line.labels; `hw` is the line's hanzi width.
// Answers the number of runs cut again.
int RecutPoorRuns(SegmentationContext& ctx, int segment_count, int hw);

}  // namespace mirrit::idcard
