// The check of an ID number read from a card.
#pragma once

#include <string>

namespace mirrit::idcard {

// An 18-character number whose last character is the ISO 7064 MOD 11-2
// check character of the first 17 and whose date is a calendar date of
// the 1900s or 2000s. One misread digit breaks the check (two leave it
// holding once in 11), so the date of such a number is taken as printed
// and no other reading is written into it.
bool NumberDateChecked(const std::string& number);

// Whether `yyyymmdd` is eight digits making a calendar date of the 1900s
// or 2000s.
bool CalendarDate(const std::string& yyyymmdd);

}  // namespace mirrit::idcard
