// Reading again a digit of a kind-1 start of the 年月日 form that heavy
// print joined to the date's word beside it: the line reader parts the two
// short of the joint, the digit's cell keeps the word's first stroke (and
// the word's rows, the two being one blot of ink), and the digit read from
// it is another (the 6 of 1986 touching 年, its cell 43 rows high beside
// digits of 35, its top closed by 年's first stroke, read 0).
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// The line above the number (of `records`, n lines read from the
// straightened page W x H), when it holds a 年: each digit cell touching a
// 年, 月 or 日 on one side (a column apart at most) and more than a sixth
// taller than the line's digits (the median) is read again by the digit
// classifier from its own ink, its side toward the word ended at each
// column within a quarter of a digit's width of the cell's end, the
// cheapest reading taken. Where that is another digit, the line is parsed
// again with it and its start taken when it names a day of the calendar;
// the span stays as read.
void RereadTallDateDigits(const uint8_t* pixels, int32_t width, int32_t height, const CardLineRecord* records, int n,
                          IdCardFields& fields);

}  // namespace mirrit::idcard
