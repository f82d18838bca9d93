// A house, building, unit or room number's digits run together and read
// as hanzi (186室 read 螂室 after 单元, 17号 read 月1号: the 1 with most of
// the 7, the 7's stroke left over). On an address line the touching-print
// regrouping cuts such a record at a digit's pitch where digits may stand
// (touching_print_regrouping.h); a kind-1 line is read before it is known
// to be an address, and the address's rules run only on a line read again
// as one. The line reader notes here, before the line's candidates are
// reranked (which moves their scores), whether such a record stands on
// the line.
#pragma once

#include "recognition/idcard/segmentation/char_records.h"

namespace mirrit::idcard {

// Whether the line holds a record that is no number's unit word (号 单元
// 室 组 楼 ...), read as a hanzi poorly and no taller than the line's
// well-read digits, or as a hanzi where an address allows none (after 单元,
// 号, 楼, 栋 or 幢 and before a digit, what a number ends with or the
// line's end), or wider than a hanzi before 元 (a unit's number joined to
// its 单: 3单元 read 蝉元, 72 columns beside hanzi 45 high), in a number
// the line closes: after 单元, 号, 楼, 栋 or 幢, or before digits up to
// what a number ends with (号 室 单 ...).
bool HoldsNumberCellInDoubt(const CharRecordList& list);

}  // namespace mirrit::idcard
