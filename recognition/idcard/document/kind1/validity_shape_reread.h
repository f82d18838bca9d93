// Reading the start of the kind-1 dotted validity line ("YYYY.MM.DD"
// before its span) by its shape: spread ink joins its digits and dots into
// runs read as hanzi (".18" read 篇), and the start read cell by cell from
// what is left of them is a guess.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// The first cell of the dotted start of line `l` whose span begins at
// column `span_left`: the line's first digit, or the first digit behind a
// gap a digit wide or wider (LineDigitWidth) left of the span. A date's
// own cells stand closer (a dot lost between two digits leaves half a
// digit); a pale label touching the start leaves pieces read as digits
// before such a gap (限 read as two 1s 36 columns before 1996.01.26, and
// the start's shape fitted from them read no date). Nor does it start
// before the first digit behind the label's last word read as itself (有
// 效 期 限): strokes of the label read as 1s in front of the word, and the
// start 18 columns behind it, a gap narrower than a digit, put the fitted
// shape on the label (1996.12.09, varied print, document 26144). A hanzi of
// bars (土, 工, ...) right in front of that digit, no wider than a digit
// and a quarter and closer than half a digit, is the year's serifed 1 and
// begins the start (1988.02.10 read 土988...: the start fitted from the 9
// lost its 1). -1 when the line has no digit.
int DottedStartCell(const CardLineRecord& l, int32_t span_left);

// Whether the dotted start of line `l`, read as `from`, ending before the
// span found at column `span_left`, rests on cells that stand for no digit:
// a start that names no day, a cell read as a hanzi between its first cell
// (DottedStartCell) and its span, a digit other than 1 under four fifths as
// wide as the start's others (a digit partly lost) or a month's or day's
// first digit over seventeen sixteenths as wide (a dot joined to it), or
// eight digit cells whose month or day is
// none (the start then taken from what is left of them) or that name
// another start than `from` (dots of narrow print leave too little room to
// be seen, and the field rules walked 1997.10.16 from its month's 1 into
// the span's 10: 1997/01/10). False for a line of the 年月日 form.
bool DottedStartInDoubt(const CardLineRecord& l, const char* from, int32_t span_left);

// The rows of the page a dotted start's ink is read from: the middle of
// the tops and of the bottoms of its digit cells (from cell `first` to the
// span at `span_left`), a twentieth of their height beyond, within `top`
// .. `bottom` (the line's rows on entry). Ink of the line above reaching
// into the line's box, over the tops of a dot and of the 8 before it
// (1988.02.10 under a heavy 元311室), left the dot no shape of a dot, and
// the start unread. Left as they are where fewer than four digits were
// read.
void DottedStartInkRows(const CardLineRecord& l, int first, int32_t span_left, int32_t* top, int32_t* bottom);

// When the dotted start of the line above the number (of `records`, n
// lines read from the straightened page W x H) is in doubt: its columns
// from its first digit to its span are fitted to the shape of a date
// (validity_shape_reading.h), the ink outside DottedStartInkRows left out,
// and the start taken where every digit reads well and the date is one of
// the calendar.
void RereadDottedStartByShape(const uint8_t* pixels, int32_t width, int32_t height, const CardLineRecord* records,
                              int n, IdCardFields& fields);

}  // namespace mirrit::idcard
