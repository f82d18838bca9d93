// A kind-1 address line read again as an address: the address's rules for
// house numbers (a number ends before 号, 栋, 单, 室 or the like) are known
// to the line reader only once the line is known to be an address, which on
// a kind-1 front is decided after all lines are read.
#pragma once

#include "recognition/idcard/segmentation/char_records.h"

namespace mirrit::idcard {

// Whether a line read as text (not the first three, the name, sex and
// birth) looks like an address holding a number out of form: a digit whose
// number ends before a hanzi no number ends with (小区 read 21沤, 自治州
// read 自9舒11), in a line of more hanzi than digits that holds no date's
// 年, 月 or 日.
bool AddressNumberOutOfForm(const CharRecordList& list, int accepted);

}  // namespace mirrit::idcard
