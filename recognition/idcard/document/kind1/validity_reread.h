// Reading the kind-1 validity line again with its digits joined side by
// side cut apart: print set close, or ink spread, joins a start date's
// digits into runs that read as hanzi (1995年2月23日 with 1995 as one
// cell), and the date is then no date.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// Whether a start date as the field rules store it ("YYYY/M/D", the year
// of three or four digits while read) names a day of the calendar.
bool ReadsAsCalendarDate(const char* date);

// Parses `line` as a validity line into `read`; true when its start names
// a day.
bool ParsesToDay(const CardLineRecord& line, IdCardFields& read);

// The first column of the span: after the start's 日 (or the 目 heavy
// print makes of it) on a line of the 年月日 form (a label read as digits
// puts the line's first digit before the label's gap, the widest), else
// right of the widest gap between two cells behind the line's first digit
// (the date ends there).
int32_t SpanStart(const CardLineRecord& l);

// Whether cell k, read as a word of the span (长 or 期), is digits run
// together in front of the span: touching a digit cell on its right (a
// gap of two columns at most) and standing on the digit's rows (top and
// bottom within two rows). The label's 期 stands apart from the date,
// the span's words behind it; the 199 of 1997 read 期, 71 columns wide
// beside digits of 23 and as high (varied print, document 26052).
bool DigitsReadAsSpanWord(const CardLineRecord& l, int k);

// The last cell of the run of cells read as hanzi from cell k of a dotted
// validity line, each touching the one before it (a gap of a column at
// most), none a word of the date, all ending left of column `limit`; k
// when the next cell is none such. Touching digits are boxed where the
// line reader could part them, not where they join: "1994." read as 磊
// and 斟 side by side, the first 9 split between them (varied print,
// documents 20001-21000 and 24001-25000); cut one by one, 磊 (the 1 and
// the left of the 9, 33-37 columns beside digits of 28) was too narrow to
// be cut and the 9 never came whole, where the run as one is cut at its
// digits' joints.
int TouchingRunEnd(const CardLineRecord& l, int k, int32_t limit);

// The width of a digit on a validity line: the measure of its digit cells
// other than 1s (DigitWidthOf), or, where touching print left fewer than
// three (1988.11.18 read 黼笪重, 1991年8月18日 read 鹏第月重日, documents
// 24001-25000 of the varied cards), two
// thirds of the height of its tallest cell read as a hanzi left of column
// `span_left`, no word of the date (the cards' digits stand 0.57-0.72 as
// wide as high). 0 when neither is there.
int32_t LineDigitWidth(const CardLineRecord& l, int32_t span_left);

// The record of the line right above the number line (the straightened
// page's rows count from its foot); -1 when there is none.
int LineAboveNumber(const CardLineRecord* records, int n, const FieldBox& number);

// When the validity start of `fields` names no day, or the line's "年" ran
// into the month's one digit (a cell behind four digits and before "月" 1.4
// times as wide as high or wider): the line above the number (of
// `records`, n lines read from the straightened page W x H) is read again
// from a copy of the page whose cells of that line read as a hanzi other
// than the date's and span's words, 1.4 digits wide or wider and left of
// the span, are cut into digits (on a dotted line each run of such cells
// touching one another as one, TouchingRunEnd), and such a "年" cut from
// its digit, and its start and span are taken when its start names a day
// (the first reading's cells kept outside the cells cut, else the line as
// read again).
// Before that, a "年" or "月" that ran into the digit in front of it (a
// cell half a digit wider than the line's words, where the date's digits
// and words place that word and digit) is parted where the digit ends and
// each piece read on its own; the line so parted is taken when it holds a
// whole date of words (1999年9月2日 read 1999年明2日, 1987年 read 198阵).
// A start the date parses took a month's or day's "11" in, read as one
// hanzi, is read with that cell parted at its middle where its halves read
// alone as two digits other than 1 and 1 (a month 12 read 丘 was taken for
// 11), and taken where it names a day.
// A start that names no day is first read with each cell beside a digit
// that reads as a hanzi two digits wide parted at its middle, where both
// halves read alone as digits (two serifed 1s of 2011 merged into 竹).
void RereadJoinedValidity(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                          const CardLineRecord* records, int n, IdCardFields& fields);

}  // namespace mirrit::idcard
