// Field assembly: the rules that clean the raw texts the field locators
// leave in IdCardFields, in the order AssembleFields runs them. Each works
// in place; every text stays inside its field (longer texts are cut at a
// character boundary).
#pragma once

#include <string>

#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// Runs every step below in order.
void AssembleFields(IdCardFields& fields);

void CleanName(IdCardFields& fields);
void FixNation(IdCardFields& fields);
void FixSex(IdCardFields& fields);
void FixBirthDigits(IdCardFields& fields);
void FixValidityStart(IdCardFields& fields);
void FixValiditySpan(IdCardFields& fields);
void ReconcileBirthWithNumber(IdCardFields& fields);
void FixValidityStart2(IdCardFields& fields);
// Place names of the address (tables in field_tables.h). An address of
// 5 bytes or less is cleared.
void FixAddress(IdCardFields& fields);
void FixBirthFromNumber(IdCardFields& fields);
// Known misreadings of names; a name of at most 3 bytes is cleared.
void FixNameChars(IdCardFields& fields);

// A date read as "YYYY/M/D" .. "YYYY/MM/DD" written "YYYY-MM-DD"; an empty
// text stays empty, any other shape is cleared.
std::string FormatFieldDate(const std::string& date);

}  // namespace mirrit::idcard
