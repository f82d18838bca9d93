// A house, unit or room number's digits read as a hanzi where an address
// allows none: after 号, 栋, 幢, 楼 or the 元 of 单元 (the line before's last
// record for a line's first) and before a digit, what a number ends with,
// a record as narrow as a digit or the line's end. A face's 1 alone reads
// as a narrow hanzi of one stroke and bars (5单元1315室 read 5单元丑315室, 丑
// 21 columns beside hanzi 40 wide, read at 237, 1 nowhere among its first
// candidates; 5单元1774室 read 5单元儿774室), and digits run together read
// as one wide hanzi (4单元1547室 read 4单元斟7室, 斟 60 columns beside
// digits set 20 apart). The cutting of touching print cannot read such a
// record as digits: cut at its own columns it reads as the hanzi again.
#pragma once

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// A record there that is no whole hanzi of an address (narrower than
// touching::kNarrowTenths of the line's hanzi, wider than
// touching::kWideTenths, or as wide as a hanzi and read no better than
// touching::kPoorWholeScore; a word read well and as wide as a hanzi keeps)
// is cut into the digits its width holds at the line's digit pitch (the
// columns of least ink near each even cut) and each cell read by the digit
// classifier; it becomes those digits when every cell reads as one below
// kPlaceDigitScore, no wider than a digit and at least half a hanzi high.
// Works on ctx.line.records of an address line (ctx.line.address_line)
// over segments 0..segment_count-1 and ctx.line.labels; answers the
// records changed.
inline constexpr int kPlaceDigitScore = 300;
int ReadNumberPlaceAsDigits(SegmentationContext& ctx, int segment_count);

}  // namespace mirrit::idcard
