// The cells of a validity line as the date parses read them: pieces of the
// label set apart before the year dropped, a serifed 1 read as a hanzi
// written "1", a date's dots read as cells of their own dropped, a month's
// or day's "11" read as one hanzi written as two 1s.
#pragma once

#include <string>

#include "recognition/idcard/document/kind1/card_lines.h"

namespace mirrit::idcard {

// The digit of cell k: its own byte, or "1" for the hanzi a serifed "1"
// is read as (ReadsAsSerifedOne), which a date or a span never holds; 0
// for any other cell.
char DigitOf(const CardLineRecord& l, int k);

// Whether cells first .. first + 2 are what is left of a year whose first
// digit ran into a piece of the pale label in front of it: three digits,
// the first a 9 or a 0, behind a cell read as a hanzi wider than a digit
// and a half reaching down to the digits' foot (口 63-73 px wide holding the
// 1 of 1998, 1990 and 1991 beside digits of 23-25, heavy serif print,
// documents 24001-25000 of the varied cards). Such a year keeps its three
// digits, whose century the assembly puts back.
bool YearRunIntoLabel(const CardLineRecord& l, int first);

// A date printed "2001.11.24": its dots are dropped by the line reader, so
// it is read as eight digits, the month's and the day's pair each set apart
// from what is before it by the room of a dot (or, after a year 19xx or
// 20xx, its first cell a quarter wider than the year's digits: the dot
// joined to it). The first such run of the line, wherever pieces of the
// label leave it, or of seven digits behind a year run into the label
// (YearRunIntoLabel, its year then of three digits); answers the cell
// after it, -1 when there is none.
int DottedDate(const CardLineRecord& l, std::string& date);

// The left column of the cell of `l` the date parses write as a month's or
// day's "11" read as one hanzi (MergedPairOfOnes in the cells the parses
// read), -1 when they write none: a guess made from the cell's width
// alone, which two other digits run together can fill as well.
int32_t MergedPairOfOnesLeft(const CardLineRecord& l);

// The line with cell k parted at column `cut` (L(k) <= cut < R(k)) into
// two cells, left..cut and cut + 1..right, both holding what cell k held
// until written (WriteCell) but for its glyph; the line as it is when
// there is no such cell, `cut` lies outside it or there is no room for one
// more.
CardLineRecord WithCellParted(const CardLineRecord& l, int k, int32_t cut);

// The line with cells k and k + 1 joined into one cell over both their
// boxes, holding what cell k held but for its glyph; the line as it is
// when there is no cell k + 1.
CardLineRecord WithCellsJoined(const CardLineRecord& l, int k);

// The line with its cells whose middle stands in columns left..right
// replaced by the cells of `again` (the line read once more) whose middle
// stands there, in the order of their columns; the line as it is when the
// cells would not fit.
CardLineRecord WithCellsFrom(const CardLineRecord& l, const CardLineRecord& again, int32_t left, int32_t right);

// Writes `gbk` (a Chinese character, or one byte written twice as the line
// reader writes a digit) into cell k, its next candidates cleared.
void WriteCell(CardLineRecord& l, int k, const char* gbk);

// The line as the date parses read it.
CardLineRecord DateCells(const CardLineRecord& l);

}  // namespace mirrit::idcard
