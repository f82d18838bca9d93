// Where an address's house, building, unit or room number may stand, as
// the touching-print regrouping asks it of a record: a hanzi where the
// address allows none, a record that may hold a number's digits joined to
// each other or to what follows them, a hanzi read poorly before what a
// number ends with or beside a digit.
#pragma once

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard::touching {

// A record at least this wide (tenths of the line's hanzi) is two hanzi
// or more run together.
inline constexpr int kTwoHanziTenths = 17;

// A unit's number joined to its 单: a record wider than a hanzi before 元
// (4单元 read 弹元, 63 columns beside hanzi 41 high, 弹 at 196), however
// well it reads; its digits stand first.
bool UnitNumberJoined(const CharRecordList& list, int i, int hw);

// A number wrapped onto the line's start joined to what follows it: a
// record wider than a hanzi first on a line whose line before ended with
// a digit, however well it reads (961室 wrapped as 96 and 1室, the 1 and
// 室 read 煊 at 206, 68 columns beside a height of 43); its digits stand
// first.
bool WrappedNumberJoined(const SegmentationContext& ctx, int i, int hw);

// Whether record i of an address line is a hanzi where an address allows
// none: no unit word, after what a building's, unit's or room's number
// follows (号 栋 幢 楼, the 元 of 单元) and before a digit, what a number
// ends with or the line's end. Two 1s run together read so (单元1199室
// read 单元竹99室, 竹 at 151 and no wider than a hanzi).
bool HanziOutOfPlace(const SegmentationContext& ctx, int i);

// Whether record i of an address line, read as no good hanzi or as wide as
// two hanzi (no one hanzi, however well it reads: 40号 read 疆 at 208, 91
// columns beside hanzi 41 high), stands where a number's digits stand:
// after a digit, before a digit or what a number ends with, or at the
// line's end (where a number may go on to the next line).
bool DigitsMayStandAt(const SegmentationContext& ctx, int i, int hw);

// A hanzi read poorly just before what a number ends with may be the
// number's digits joined (11号 read 竹号: a hanzi's width, read at 144).
bool PoorBeforeNumberForm(const CharRecordList& list, int i);

// On an address line a hanzi read poorly beside a digit may be the
// number's other digits joined (1909 read 艚09: no wider than a hanzi, so
// no wide record), or a place's hanzi whose pieces were read as the digits
// (自治州 read 自1舒8).
bool PoorBesideDigit(const SegmentationContext& ctx, int i);

}  // namespace mirrit::idcard::touching
