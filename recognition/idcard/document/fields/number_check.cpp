/*
 * Accepts an ID number only when its length, check character and embedded date all hold.
 */
#include "recognition/idcard/document/fields/number_check.h"

#include "recognition/shared/resident_number_check.h"

namespace mirrit::idcard {

bool CalendarDate(const std::string& d) {
  if (d.size() != 8) return false;
  for (const char c : d)
    if (c < '0' || c > '9') return false;
  // Length and digits are tested before this, so substr stays in range and std::stoi cannot throw.
  const int year = std::stoi(d.substr(0, 4)), month = std::stoi(d.substr(4, 2)), day = std::stoi(d.substr(6, 2));
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= kDays[month - 1];
}

bool NumberDateChecked(const std::string& n) {
  if (n.size() != 18) return false;
  const char check = shared::ResidentNumberCheck(n);
  // The date is characters 7 to 14 of the 18, counted from 1.
  return check != '\0' && n[17] == check && CalendarDate(n.substr(6, 8));
}

}  // namespace mirrit::idcard
