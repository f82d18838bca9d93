// A kind-1 address line read again as an address: the address's rules for
// house numbers (a number ends before 号, 栋, 单, 室 or the like) are known
// to the line reader only once the line is known to be an address, which on
// a kind-1 front is decided after all lines are read.
#pragma once

#include <cstddef>

#include "recognition/idcard/segmentation/char_records.h"

namespace mirrit::idcard {

// Whether a line read as text (not the first three, the name, sex and
// birth) looks like an address holding a number out of form: a digit whose
// number ends before a hanzi no number ends with (小区 read 21沤, 自治州
// read 自9舒11), in a line of fewer digits than a date that holds no 年, 月
// or 日 right after a digit (a place's name may hold one: 月湖区 read
// 月1胡区) and either more hanzi than digits or what a number ends with (号
// 室 单 ...: 胜利路231号 read 腾11路231号, five digits beside three hanzi).
bool AddressNumberOutOfForm(const CharRecordList& list, int accepted);

// Whether a line read as text after the first three, of fewer digits than
// a date and no 年, 月 or 日, holds a digit in doubt in a number ending
// before 号, 单, 室 or the like: an 8 read with a 3 as its next candidate
// (heavy print closes a 3's bays into an 8's loops) or a 0 with a 6 among
// its candidates (it narrows a 6's opening into a ring); only an address
// line tells them apart by their shape.
bool AddressDigitInDoubt(const CharRecordList& list, int accepted);

// Whether a line read as text after the first three, of fewer digits than
// a date, was found by the line reader (`in_doubt`, its
// number_cell_in_doubt) to hold a record where a house, unit or room
// number stands that reads as a hanzi poorly, or as a hanzi where the
// address allows none (单元螂室 for 186室): digits run together that only
// an address line cuts apart. The line must hold what a number ends with
// (号 室 单 ...), which no validity line does, and may then hold a 月 (17号
// read 月1号).
bool AddressNumberCellInDoubt(const CharRecordList& list, int accepted, bool in_doubt);

// Whether a line read as text after the first three, of more hanzi than
// digits and no 年, 月 or 日, ends with a hanzi at least kJoinedEndTenths
// tenths as wide as the middle width of the kLeastHanziBeforeJoinedEnd or
// more hanzi before it: the line's last hanzi and the first digits of a
// number wrapped after it, joined by heavy print into one record (小区6 |
// 号楼 read 小郾 | 号楼: 59 columns beside hanzi of 38-41; 中山路196号 read
// 中山路叠痨, 痨 72 wide; varied print, documents 26001-27000), which only
// an address line cuts apart; a hanzi stands about square. A validity
// line, its label's pieces narrow beside a 年 read 竿, holds more digits.
inline constexpr int kJoinedEndTenths = 14;
inline constexpr std::size_t kLeastHanziBeforeJoinedEnd = 3;
bool AddressEndJoined(const CharRecordList& list, int accepted);

// Whether a line read as text after the first three, of more hanzi than
// digits and no 年, 月 or 日, ends with a letter narrower than half the
// middle width of its hanzi right after a digit: the last digit of a
// number wrapped at the line's end cut in two, its piece read as a letter
// (17 read 月 and a C, the 7's foot; the 月 cut again as 1 1), which only
// an address line weighs together with the digits before it.
bool AddressEndsWithDigitPiece(const CharRecordList& list, int accepted);

}  // namespace mirrit::idcard
