// The issue date of a passport page as its expiry gives it, for a printed
// issue date that does not read as a date. A passport is valid five or ten
// years, and it expires on the day of issue or the day before, so the
// expiry leaves four issue dates (five when one is 29 February, whose
// anniversary in a common year is the 28th); the printed text, however poorly read,
// tells them apart when its day and year hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mirrit::travel {

// The one issue date ("DD/MM/YYYY") of those the expiry allows (`yymmdd`,
// code line 2's six digits; the century 20) that the read text ("16 MA
// 2014", GBK) fits: its day and year digits as printed or as letters
// that look like them, one of them at most lost or read as no digit or
// letter at all (a dot, a hanzi); the month's letters read anyhow.
// nullopt when none fits, or two do.
std::optional<std::string> IssueDateOfExpiry(const std::string& read, const char* yymmdd);

// The issue dates ("DD/MM/YYYY") an ordinary passport expiring on `yymmdd`
// (code line 2's six digits, the century 20) allows a holder born on
// `birth` (YYYYMMDD, 0 when not known): it runs ten years, five for a
// holder under 16 on the day of issue, and ends the day before the
// anniversary of its issue (one issued on 29 February ends the day before
// the 28th in a common year). Usually one date; two for a leap day, and
// a five- and a ten-year one when the birth is not known.
std::vector<std::string> IssueDatesOfValidity(const char* yymmdd, int birth);

// The issue date a page shows where what was read (`read` as printed,
// `parsed` as DD/MM/YYYY or DD/MM/YY when it read as a date, else empty)
// is not one of IssueDatesOfValidity: the one of those that fits the digits
// read best, when exactly one does and it is at most two digits off (a
// digit lost counts half of one read as another); an issue date read as
// nothing at all, or with no digit against it however few it shows, takes
// the only date allowed. `parsed` itself when it is
// allowed; nullopt when nothing fits or two fit alike.
std::optional<std::string> IssueDateOfValidity(const std::string& read, const std::string& parsed, const char* yymmdd,
                                               int birth);

// Days in `month` (1-12) of `year` (Gregorian leap years).
int DaysInMonth(int year, int month);

}  // namespace mirrit::travel
