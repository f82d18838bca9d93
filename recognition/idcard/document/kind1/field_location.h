// Field location on a kind-1 card: from the read lines (in order from the
// top of the card) to the raw field texts of IdCardFields. Dates are
// written "YYYY/M/D" here and normalised by the field assembly. Lines are
// cell text (two bytes a character); positions are pixels of the
// straightened image.
#pragma once

#include <string>
#include <vector>

#include "recognition/idcard/document/card_line_record.h"
#include "recognition/idcard/document/card_reading_state.h"
#include "recognition/idcard/document/idcard_fields.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard {

// What the locators share while one card's fields are found.
struct FieldLocator {
  CardLineRecord* lines;
  int n;  // lines read
  IdCardFields& fields;
  CardReadingState& state;
  // The cells of the address stored so far, with the candidates of those
  // read as one cell: a place running on into the next line is put right
  // in both.
  std::vector<PlaceCell> address_cells = {};

  bool Valid(int line) const { return line >= 0 && line < n; }
  CardLineRecord& Line(int line) const { return lines[line]; }
  void LowerFieldStart(int32_t left) {
    if (left < state.field_start_column) state.field_start_column = left;
  }
  // The column the values of the name, sex, birth and address lines start
  // at: the left of the sex read as 男 or 女 or of the birth's first digit,
  // the lower of the two; 0 while neither is known.
  int32_t ValueColumn() const;
};

// Whether cell k of the line ends left of the value column by more than a
// quarter of the line's height: what is left of the label in front of the
// value, which starts at the column.
bool LeftOfValueColumn(const FieldLocator& f, const CardLineRecord& line, int k);

void LocateFields(CardLineRecord* lines, int n, IdCardFields& fields, CardReadingState& state);

// Index of the first cell after the line's label, 0 when there is none.
// May write "黑" over a damaged first cell of "黑龙江省".
int LabelEnd(CardLineRecord& line);

int FindNumberLine(FieldLocator& f);
int ParseValidityLine(FieldLocator& f, int a);
// Whether the validity line reads as a date printed with dots
// ("2001.11.24", its dots dropped by the reader), and whether it shows a
// date's "年" (four narrow cells in front, one behind).
bool ReadsDottedDate(const CardLineRecord& l);
bool ReadsYearMark(const CardLineRecord& l);
int FindValidityLine(FieldLocator& f, int a);
// A span as the validity line reads it ("10", "6个月", "长期") as the card
// prints it: years with their 年.
std::string SpanAsPrinted(const std::string& span);
// Whether cell k reads as one of the hanzi a serifed "1" is read as (士,
// 土, 工, 卫, 上, seen on the independently drawn cards of documents
// 1-600), which no date holds.
bool ReadsAsSerifedOne(const CardLineRecord& l, int k);
int FindBirthLine(FieldLocator& f);
int FindSexLine(FieldLocator& f, int c);
int PickNameLine(FieldLocator& f, int d);
int FindNameLine(FieldLocator& f, int d);
int AddressStart(FieldLocator& f, const CardLineRecord& line, int a);
bool HasPlaceUnits(const std::string& text);
// The address from the lines after the birth line c up to the validity
// line b, or found by their words; a is the number line (-1 when none).
void AssembleAddress(FieldLocator& f, int c, int b, int a);

// Text of the cells first .. end - 1: a doubled one-byte character as one
// byte, a two-byte character as both.
std::string CellText(const CardLineRecord& line, int first, int end);

}  // namespace mirrit::idcard
