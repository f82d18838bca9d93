// The issue date of a passport page as its expiry gives it, for a printed
// issue date that does not read as a date. A passport is valid five or ten
// years, and it expires on the day of issue or the day before, so the
// expiry leaves four issue dates (five when one is 29 February, whose
// anniversary in a common year is the 28th); the printed text, however poorly read,
// tells them apart when its day and year hold.
#pragma once

#include <optional>
#include <string>

namespace mirrit::travel {

// The one issue date ("DD/MM/YYYY") of those the expiry allows (`yymmdd`,
// code line 2's six digits; the century 20) that the read text ("16 MA
// 2014", GBK) fits: its day and year digits as printed or as letters
// that look like them, one of them at most lost or read as no digit or
// letter at all (a dot, a hanzi); the month's letters read anyhow.
// nullopt when none fits, or two do.
std::optional<std::string> IssueDateOfExpiry(const std::string& read, const char* yymmdd);

// Days in `month` (1-12) of `year` (Gregorian leap years).
int DaysInMonth(int year, int month);

}  // namespace mirrit::travel
