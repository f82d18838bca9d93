// The name and the nation are hanzi only, set at one pitch. Heavy,
// condensed or tightly set print breaks their hanzi into pieces read as
// digits or narrow hanzi (陆桂 read 1111 and 融, 邹琳宁 read 刍随门产, 鄂温克
// read 鄂11甓克), joins two into one record (蒙古 read 黠) or one to a piece
// of the next, read poorly (怡波 read 崮皮); such a value is
// cut again as a whole into hanzi alone, at its columns of least ink and at
// its pitch, and the cutting whose cells all read fairly as hanzi of the
// value's width replaces its records.
#pragma once

#include <vector>

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// Works on ctx.line.records (label-image coordinates) of a name line over
// segments 0..segment_count-1 of ctx.segments and ctx.line.labels; answers
// whether the value was cut again. The value is the run of records from the
// first as tall as the tallest (a smaller label before it is left alone).
bool RecutNameValue(SegmentationContext& ctx, int segment_count);

// The same for a name printed behind its label (a kind-1 front): where
// the line's widest gap is one of a label (three quarters of the tallest
// record or more) the value is everything after it, whatever its height,
// so that a hanzi broken into a short piece and the rest (邓 read 买 and
// the 阝 of 隧, 闫 read 1 and 司) is cut with the rest of the name, and a
// label as high as the name (姓名 35 rows beside 42) stays out of it;
// else the value is taken as RecutNameValue takes it.
bool RecutNameAfterLabel(SegmentationContext& ctx, int segment_count);

// The same for the nation at the end of the sex line: the run of records
// at the line's end whose gaps are narrower than half a hanzi, back to a
// smaller hanzi read well (the label 民族 before it).
bool RecutNationValue(SegmentationContext& ctx, int segment_count);

// How well cells read as a listed value: given the readings of a cutting's
// cells, left to right, a cost (lower is better) of the listed value their
// candidates spell, its number put in `value`; -1 when they spell none or
// two equally well.
using ListedValueCost = int (*)(const std::vector<const BoxResult*>& cells, int& value);

// Where RecutNationValue finds no cutting whose cells all read fairly and
// the nation's records hold one as wide as 1.3 hanzi or wider (dense hanzi
// joined by close print: 蒙古 one record, the cutting's 蒙 read no better
// than 285 and only 蒙 as its second candidate), the value is cut into the
// cells of a hanzi's width whose candidates spell a listed nation at the
// least `listed` cost; none when two cuttings spell two values at the
// same cost.
// Answers whether the value was cut again.
bool RecutNationByList(SegmentationContext& ctx, int segment_count, ListedValueCost listed);

// The same for the place an issuing authority names before its 公安 (the
// city with its 市, the county with its 县): heavy print breaks its hanzi
// (普 read 119, 银川 read 铡11) or joins them (溧阳市 read 黼). The records
// before the first pair read 公安 are cut again into two to six hanzi.
bool RecutAuthorityPlace(SegmentationContext& ctx, int segment_count);

}  // namespace mirrit::idcard
