// A newer front's address line whose characters spread ink joins from end
// to end (print set close, tracking of -6 %) is one segment, which the
// line's segmentation gives up: a line of one segment is read only when it
// looks like a character, a name of touching hanzi or an address's wrapped
// end, and a segment over 400 columns clears the line. The line's middle
// line (玉泉区兴隆巷街道振兴路, 433 columns) or last (单元1524号) was lost
// whole.
//
// Such a segment, at least kLeastCellsInOneSegment times as wide as high
// and kOneSegmentGivenUpWidth columns wide (narrower, the hub reads it
// with its rules for a segment of two or three characters: 元821室), is
// cut into cells about as wide as it is high (hanzi are square), each
// cut at the column of least ink within a quarter of a height of where the
// cells' even pitch puts it. The hub then reads the cells as segments, and
// the mends of touching print regroup those that read poorly (a number's
// digits stand narrower than a hanzi).
#pragma once

#include <cstdint>

#include "recognition/idcard/segmentation/segment_table.h"

namespace mirrit::idcard {

inline constexpr int kLeastCellsInOneSegment = 3;
// The width from which the line's segmentation gives a line of one
// segment up.
inline constexpr int32_t kOneSegmentGivenUpWidth = 200;

// Cuts segment 0 of `segments`, the line's only segment, in the bordered
// label image (`width` x `height`, its ink labelled 1) into cells labelled
// 1.. n from the left; answers n, or 1 when the segment is left whole
// (narrower than kLeastCellsInOneSegment heights or than
// kOneSegmentGivenUpWidth columns).
int CutLineOfOneSegment(int16_t* labels, int32_t width, int32_t height, SegmentTable& segments);

}  // namespace mirrit::idcard
