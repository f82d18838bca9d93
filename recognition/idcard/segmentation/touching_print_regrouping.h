// Touching print (ink spread by a worn ribbon, soaking paper or a dark
// scan): neighbours joined into one record (1栋 read 琳, 12 read 复, 站前街
// read 蝣鞲), or a hanzi cut and its rest joined to the next (北湖 read
// 1蹦). Where a record is wider than the line's hanzi, or read poorly, or
// on an address line is a digit of a number that ends before what no
// number ends with (a hanzi's stem read as a 1: 解 read 1晖) or a hanzi
// read poorly beside a digit (1909 read 艚09), the
// span of it and its neighbour is cut again as one, two, three or four
// cells (a digit and a hanzi, two or three hanzi; where a record stands as
// a number does, also at a digit's pitch), and the cutting whose
// cells read best replaces the records when it reads clearly better than
// they do. The hypotheses are weighed by the classifier's distances, by
// the field's own forms (a digit stands beside a digit or before the
// characters a house or room number ends with: 号 栋 幢 单 室 组 楼) and by
// the words the engine knows whole (touching_print_words.h): near where
// the line's listed places, bureau or surname break off, the cutting that
// makes them reach half a hanzi further wins whatever its margin (吉林市
// read 静市, 秦淮区分局 read 秦濑玢局), and there also records read poorly
// or narrow (a hanzi cut in two) are cut again; elsewhere no cutting may
// shorten what the line spells of them.
#pragma once

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Works on ctx.line.records (label-image coordinates) over segments
// 0..segment_count-1 of ctx.segments and ctx.line.labels; answers the
// number of spans it cut again. A line without a record read as a whole
// hanzi is left alone (its hanzi width is unknown), but for an address
// line, whose height then stands for its hanzi width.
int RegroupTouchingPrint(SegmentationContext& ctx, int segment_count);

}  // namespace mirrit::idcard
