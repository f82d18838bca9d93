// Reading again a kind-1 start of the 年月日 form whose month's one digit
// heavy print joined to both words beside it: the line reader parts the
// three at the digit's even place, not where they meet, and reads two
// hanzi neither of which is a word of the date (1990年2月6日 read 1990笔嗣6日,
// 笔 holding 年 and the left of the 2, 嗣 the rest of the 2 and 月).
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// The line above the number (of `records`, n lines read from the
// straightened page W x H), when its start names no day and it shows
// neither 年 nor 月 but four digits, then two hanzi touching each other
// (none a word of the date), then the day's digits and 日: the columns
// of the two hanzi are cut in three, 年, the month's digit and 月, the
// first cut searched within half a digit of the 日's width from their
// left, the second a digit's width (within a third of it) beyond the
// first. Each piece is read by the classifier from its own ink; the cuts
// are kept only where the words read first as 年 and 月 and the digit
// piece first as a digit, the cheapest such together. The line so read
// gives the start when it names a day of the calendar; the span stays.
void RereadDigitBetweenWords(const uint8_t* pixels, int32_t width, int32_t height, const CardLineRecord* records, int n,
                             IdCardFields& fields);

}  // namespace mirrit::idcard
