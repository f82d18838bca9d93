// Field location on the newer card's front: the ID number from the number
// line, the name, sex and nation, birth and address lines found from the
// top, and the birth date from the number or from the birth line's cells.
#pragma once

#include <string>

#include "recognition/idcard/document/idcard_fields.h"
#include "recognition/idcard/document/newcard/new_line_reading.h"

namespace mirrit::idcard {

// Fills `fields` (zeroed first) from records 0 .. count - 1: record 0 the
// number line, the others the text lines from the top of the card.
void LocateNewFields(const NewLineRecords& records, int count, IdCardFields& fields);

// The birth date "YYYY/MM/DD" (a one-digit month or day with a "0" in
// front) read from the cells of a birth line: the year "19" or "20" and
// two digits at cell 0 or 1, the month and the day after their separators.
// Empty when the line does not read as a date.
std::string BirthDateFromCells(const IdLineRecord& line);

}  // namespace mirrit::idcard
