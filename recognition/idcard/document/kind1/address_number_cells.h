// The cells of a kind-1 address line that stand for a house, unit, room
// or group number or for the words around it, read otherwise: digits read
// as hanzi, two 1s read as one hanzi, specks and slivers read as digits,
// and the number's and unit's words read as look-alikes or cut in pieces.
// Each rule looks at one read line (and, where a number wraps, at what the
// next line starts with or the address so far ends with).
#pragma once

#include <cstdint>
#include <string>

#include "recognition/idcard/document/card_line_record.h"

namespace mirrit::idcard::address_cells {

// Median width of the hanzi cells before cell `end`, 0 when there is none.
int32_t HanziWidth(const CardLineRecord& l, int end);

// The digit cell k stands for when it is a digit read as a hanzi (in a
// digit's box, beside a digit or before a number's unit), else '\0'.
char DigitReadAsHanzi(const CardLineRecord& l, int k);

// Whether cell k is a house number's two 1s read as one hanzi;
// `next_starts_digit`: the next line starts with a digit;
// `first_after_digit`: cell k is the line's first appended and the address
// so far ends with a digit.
bool PairOfOnes(const CardLineRecord& l, int k, bool next_starts_digit, bool first_after_digit);

// The first cell to be read "1组" of a village's group ending the line, -1
// when the line ends otherwise.
int VillageGroupOne(const CardLineRecord& l);

// Whether cell k is a speck read as a digit between two characters.
bool SpeckDigit(const CardLineRecord& l, int k);
// Whether cell k is a sliver cut from the digit before it and read "1".
bool DigitSliver(const CardLineRecord& l, int k);
// Whether cell k is a sliver cut from the hanzi before a number and read "1".
bool HanziSliver(const CardLineRecord& l, int k);

// The cells a 号 behind a number's digits is read as from cell k, 0 when
// cell k is no such.
int NumberMarkCells(const CardLineRecord& l, int k);

// What a unit's 单 before 元 read as another hanzi at cell k stands for
// ("单" or "1单"), "" when cell k is no such; `next_starts_yuan`: the next
// line starts with 元.
const char* UnitWordCells(const CardLineRecord& l, int k, bool next_starts_yuan);
// Whether cell k is the left stroke of a unit's 单 cut off and read "1".
bool UnitWordPiece(const CardLineRecord& l, int k, bool next_starts_yuan);
// Whether cell k and the "1" after it are a unit's 元 cut from its hooked
// stroke; `last` is the address so far.
bool YuanCutFromItsStroke(const std::string& last, const CardLineRecord& l, int k);

}  // namespace mirrit::idcard::address_cells
