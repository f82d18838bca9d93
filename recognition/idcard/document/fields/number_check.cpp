#include "recognition/idcard/document/fields/number_check.h"

namespace mirrit::idcard {

bool CalendarDate(const std::string& d) {
  if (d.size() != 8) return false;
  for (const char c : d)
    if (c < '0' || c > '9') return false;
  const int year = std::stoi(d.substr(0, 4)), month = std::stoi(d.substr(4, 2)), day = std::stoi(d.substr(6, 2));
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= kDays[month - 1];
}

bool NumberDateChecked(const std::string& n) {
  static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  if (n.size() != 18) return false;
  int sum = 0;
  for (std::size_t i = 0; i < 17; ++i) {
    if (n[i] < '0' || n[i] > '9') return false;
    sum += (n[i] - '0') * kWeights[i];
  }
  return n[17] == "10X98765432"[sum % 11] && CalendarDate(n.substr(6, 8));
}

}  // namespace mirrit::idcard
