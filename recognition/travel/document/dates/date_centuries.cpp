#include "recognition/travel/document/dates/date_centuries.h"

#include <cstring>
#include <ctime>
#include <initializer_list>

namespace mirrit::travel {
namespace {

constexpr int kTenYears = 10 * 10000;  // in YYYYMMDD units
constexpr int kCenturies[] = {20, 19};  // latest first

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int Two(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// The centuries a date may take: its own, or the two of the rule.
int Choices(const ShortDate& date, int* out) {
  if (!date.known) {
    out[0] = 0;
    return 1;
  }
  if (date.century > 0) {
    out[0] = date.century;
    return 1;
  }
  out[0] = kCenturies[0];
  out[1] = kCenturies[1];
  return 2;
}

int Full(const ShortDate& date, int century) { return FullDateNumber(century * 100 + date.yy, date.mm, date.dd); }

// The century a date takes alone: the latest that does not lie after `limit`.
int AloneCentury(const ShortDate& date, int limit) {
  if (!date.known) return kCenturies[0];
  if (date.century > 0) return date.century;
  for (int century : kCenturies)
    if (Full(date, century) <= limit) return century;
  return kCenturies[1];
}

}  // namespace

int FullDateNumber(int year, int month, int day) { return year * 10000 + month * 100 + day; }

int TodayNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FullDateNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

DateCenturies ChooseCenturies(const ShortDate& birth, const ShortDate& issue, const ShortDate& expiry, int today) {
  int e_choices[2], i_choices[2], b_choices[2];
  const int ne = Choices(expiry, e_choices), ni = Choices(issue, i_choices), nb = Choices(birth, b_choices);
  // Choices run latest first, so the first combination that holds is the
  // one with the latest expiry, then issue, then birth.
  for (int a = 0; a < ne; ++a)
    for (int b = 0; b < ni; ++b)
      for (int c = 0; c < nb; ++c) {
        const int e = expiry.known ? Full(expiry, e_choices[a]) : 0;
        const int i = issue.known ? Full(issue, i_choices[b]) : 0;
        const int d = birth.known ? Full(birth, b_choices[c]) : 0;
        if (birth.known && d > today) continue;
        if (issue.known && i > today) continue;
        if (birth.known && issue.known && d > i) continue;
        if (birth.known && expiry.known && d >= e) continue;
        if (issue.known && expiry.known && (e <= i || e > i + kTenYears)) continue;
        if (!issue.known && expiry.known && e > today + kTenYears) continue;
        DateCenturies chosen;
        if (birth.known) chosen.birth = b_choices[c];
        if (issue.known) chosen.issue = i_choices[b];
        if (expiry.known) chosen.expiry = e_choices[a];
        return chosen;
      }
  // Dates that contradict each other (a misread digit): each on its own.
  DateCenturies alone;
  alone.birth = AloneCentury(birth, today);
  alone.issue = AloneCentury(issue, today);
  alone.expiry = AloneCentury(expiry, today + kTenYears);
  return alone;
}

ShortDate ShortDateOfCode(const char* six) {
  ShortDate date;
  for (int k = 0; k < 6; ++k)
    if (!IsDigit(six[k])) return date;
  date.known = true;
  date.yy = Two(six);
  date.mm = Two(six + 2);
  date.dd = Two(six + 4);
  return date;
}

ShortDate ShortDateOfPage(const char* text) {
  ShortDate date;
  if (std::strlen(text) < 8 || text[2] != '/' || text[5] != '/') return date;
  for (int k : {0, 1, 3, 4, 6, 7})
    if (!IsDigit(text[k])) return date;
  date.known = true;
  date.dd = Two(text);
  date.mm = Two(text + 3);
  date.yy = Two(text + 6);
  // DD/MM/YYYY: the century as printed.
  if (std::strlen(text) >= 10 && IsDigit(text[8]) && IsDigit(text[9])) {
    date.century = date.yy;
    date.yy = Two(text + 8);
  }
  return date;
}

}  // namespace mirrit::travel
