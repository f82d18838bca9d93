// Marks of the cells of a read field line that the field parsers look at:
// address units and numbers standing apart (4096), bracketed or numbered
// words (2), regular hanzi next to Latin text (16), digits lowered under a
// symbol (32). A later mark replaces an earlier one. Some rules also reject
// a cell (best score 120, runner-up 121) or change its class.
#pragma once

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

inline constexpr int kMarkApart = 4096;
inline constexpr int kMarkBracketed = 2;
inline constexpr int kMarkRegular = 16;
inline constexpr int kMarkLowered = 32;

// 1 for the Chinese numerals, "," and "0".
int IsChineseNumeralClass(int cls);

// `cells` has room for n + 2 entries: the two after the last get written as
// sentinels (class 0, scores 0, empty box).
void MarkFieldCells(FieldCell* cells, int n);
void MarkRegularHanzi(FieldCell* cells, int n, int strip_height);
void MarkLoweredDigits(FieldCell* cells, int n);

}  // namespace mirrit::travel
