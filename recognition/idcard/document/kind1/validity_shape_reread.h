// Reading the start of the kind-1 dotted validity line ("YYYY.MM.DD"
// before its span) by its shape: spread ink joins its digits and dots into
// runs read as hanzi (".18" read 篇), and the start read cell by cell from
// what is left of them is a guess.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// Whether the dotted start of line `l`, read as `from`, ending before the
// span found at column `span_left`, rests on cells that stand for no digit:
// a start that names no day, a cell read as a hanzi between the line's
// first digit and its span, or eight digit cells whose month or day is
// none (the start then taken from what is left of them). False for a line
// of the 年月日 form.
bool DottedStartInDoubt(const CardLineRecord& l, const char* from, int32_t span_left);

// When the dotted start of the line above the number (of `records`, n
// lines read from the straightened page W x H) is in doubt: its columns
// from its first digit to its span are fitted to the shape of a date
// (validity_shape_reading.h) and the start taken where every digit reads
// well and the date is one of the calendar.
void RereadDottedStartByShape(const uint8_t* pixels, int32_t width, int32_t height, const CardLineRecord* records,
                              int n, IdCardFields& fields);

}  // namespace mirrit::idcard
