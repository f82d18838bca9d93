// The validity line of the newer card's back: its two dates (or the start
// and 长期) read from the line's cells, and the line read again with its
// dots cut off the digits, or its digits joined side by side cut apart,
// where the first reading leaves dates open.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/idcard_slots.h"
#include "recognition/idcard/document/newcard/new_line_reading.h"

namespace mirrit::idcard {

// The validity line's cells read as a hanzi of one vertical and bars (王
// 工 上 土 士 卫 玉 二 丑, or 儿 with its dot) and as narrow as a digit: a "1".
void ValidityNarrowOnes(NewLineRecord& record);

// The validity line's cells read as a hanzi whose next candidate, scored
// alike, is a look-alike of 1s joined with their dots (IsOnesLookAlike):
// read as that look-alike.
void ValidityOnesCandidates(NewLineRecord& record);

// The validity line's cells before 长期 read as a hanzi but as narrow as a
// digit, a digit among their next two candidates, read as that digit.
void ValidityDigitCandidates(NewLineRecord& record);

// On a validity line of one date (at most nine digit cells), its cells
// read as a digit other than 1 but at most seven tenths as wide as its
// other digits (DigitWidthOf), a 1 among their next two candidates, read
// as a 1.
void ValidityNarrowDigitOnes(NewLineRecord& record);

// A reading of the validity line: both dates given, their span one a card
// runs (5, 10 or 20 whole years, the month and day kept, or 长期), the
// line's cells that stand for no digit (CellsOfNoDigit), and whether the
// end's month and day were taken from the start where the line read them
// otherwise (FillValiditySlots).
struct ValidityReading {
  bool whole = false;
  bool card_span = false;
  int unread_cells = 0;
  bool span_mended = false;
};

// The reading of the validity slots of `slots`.
ValidityReading ValidityReadingOf(const IdCardSlots& slots, int unread_cells, bool span_mended = false);

// Whether the second reading of the validity line, its dots and dash cut
// off the digits, replaces the first: when it gives both dates, unless it
// breaks the span the first keeps, and when the first left a date open or
// the second reads fewer cells as no digit (none, or fewer than the
// first). A cell that stands for no digit is a guess of the dates: on the
// renderer's backs of seeds 1-1000 a first reading of four such cells
// ("2021.07." read 202丘0孔) paired a month 10 in both dates that the
// second, with one, read 07; the second reading's one misread digit (a
// start 2013 beside an end 2021) was kept out by the span. A first reading
// that runs a span as read stays where it read every cell as a digit, or
// where the second's span was mended: cutting the dash off a 4 that
// touches it took the 4's bar too (2016.04.04 read 2016.04.01 beside a
// first reading of every digit right).
bool RereadTaken(const ValidityReading& first, const ValidityReading& again);

// Slots 5 and 6 from the validity line's cell text. True when the dates
// run 5, 10 or 20 years but the end's month and day, read otherwise, were
// taken from the start's.
bool FillValiditySlots(const char* cells, IdCardSlots* slots);

// Slots 5 and 6 of `slots`, both dates read but apart by no span a card
// runs (5, 10 or 20 years, or 长期), put right where replacing one digit
// cell of `record` (the reading they were filled from) by a digit among
// its next two candidates gives the dates a card's span, every such
// replacement the same dates. False, the slots as they were, otherwise.
bool SpanByDigitCandidates(const NewLineRecord& record, IdCardSlots* slots);

// Slots 5 and 6 of `slots`, dates of a card's span into which
// FillValiditySlots took the start's month and day where the end's digits
// of `record` (the reading they were filled from, 16 or 17 digits) read
// otherwise: the two dates print the same month and day, so where the
// end's differing digits read clearly better than the start's (their
// scores in sum, or each digit's scores in both its cells), the end's month and
// day stand for both (a start's 3 read 6 at 55 beside the end's 3 read at
// 23). False, the slots as they were, otherwise.
bool MonthDayFromTheEnd(const NewLineRecord& record, IdCardSlots* slots);

// Whether the start of a long-term card as read into `record` is in
// doubt: a cell of it stands for no digit (CellsOfNoDigit), or, with no
// dash read, its eighth digit stands a twentieth wider than its other digits
// but 1s (the dash joined to it).
bool StartInDoubt(const NewLineRecord& record);

// Slots 5 and 6 from the validity line read into `record` from `box` of
// the upright back (W x H): its cells as FillValiditySlots reads them, the
// line read again with its dots cut off (taken as RereadTaken tells), and,
// while the dates do not run a card's span, read again with its digits
// joined side by side cut apart (taken only when that reading runs one),
// then read by the line's shape (ReadValidityByShape), which also gives a
// long-term card's start where StartInDoubt, the dates where the
// reading with the digits cut apart gave them, and two dates that cells
// standing for no digit were filled into (ValidityWithUnreadDigits).
void ReadBackValidity(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& box,
                      NewLineRecord& record, IdCardSlots* slots);

}  // namespace mirrit::idcard
