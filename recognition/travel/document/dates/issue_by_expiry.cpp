#include "recognition/travel/document/dates/issue_by_expiry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mirrit::travel {
namespace {

// Validity periods of a passport in years: a child's (under kAdultAge on
// the day of issue) and an adult's.
constexpr int kValidityYears[] = {5, 10};
constexpr int kChildValidityYears = 5;
constexpr int kAdultAge = 16;
// What a date the expiry allows may cost against what was read, digits
// counted kOffDigit each when read as another digit and one when lost:
// two digits off (2013 read 2018 and a day digit lost to a speck).
constexpr int kOffDigit = 2;
constexpr int kMostOff = 2 * kOffDigit;
// A cost no fitting reading reaches: a digit read as another digit.
constexpr int kMisread = 9;
// Digits lost or read as no character, at most.
constexpr int kMostUnread = 1;
// A character read as neither digit nor letter (a hanzi, a dot).
constexpr char kUnknown = '\x01';

struct Date {
  int year = 0, month = 0, day = 0;
};

bool Valid(const Date& d) {
  return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

Date NextDay(Date d) {
  if (++d.day > DaysInMonth(d.year, d.month)) {
    d.day = 1;
    if (++d.month > 12) {
      d.month = 1;
      ++d.year;
    }
  }
  return d;
}

// The read text without blanks, a multi-byte character as one unknown.
std::string Units(const std::string& read) {
  std::string units;
  for (std::size_t k = 0; k < read.size(); ++k) {
    const auto ch = static_cast<unsigned char>(read[k]);
    if (ch == ' ') continue;
    if (ch >= 0x80) {
      units += kUnknown;
      ++k;  // the trail byte
      continue;
    }
    const bool alnum = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    units += alnum ? static_cast<char>(ch) : kUnknown;
  }
  return units;
}

// A read date: its units, and whether its day was read as one character
// before a blank and the month's group as three.
struct ReadDate {
  std::string units;
  bool lone_day = false;
};

ReadDate ReadDateOf(const std::string& read) {
  ReadDate date{Units(read), false};
  std::vector<std::size_t> groups;  // units of each blank-separated group
  bool in_group = false;
  for (std::size_t k = 0; k < read.size(); ++k) {
    if (read[k] == ' ') {
      in_group = false;
      continue;
    }
    if (!in_group) groups.push_back(0);
    in_group = true;
    ++groups.back();
    if (static_cast<unsigned char>(read[k]) >= 0x80) ++k;  // the trail byte
  }
  date.lone_day = groups.size() >= 3 && groups[0] == 1 && groups[1] == 3;
  return date;
}

// The digit a read character stands for: itself, or the one a letter
// looks like; 0 when none.
char DigitOf(char ch) {
  static constexpr char kLetters[] = "ODQIlZSBG", kDigits[] = "000112586";
  if (ch >= '0' && ch <= '9') return ch;
  const char* at = ch != '\0' ? std::strchr(kLetters, ch) : nullptr;
  return at != nullptr ? kDigits[at - kLetters] : 0;
}

// What reading `units` as the candidate positions `want` costs: digits, and
// an M for the month, one place that takes any run of read characters. A
// digit read as it looks costs nothing, lost or read as no character one,
// read as another digit or letter kMisread; the month's letters are free,
// however many were read.
int AlignCost(const std::string& units, const std::string& want, int misread = kMisread) {
  const std::size_t n = units.size(), m = want.size();
  std::vector<int> row(m + 1), next(m + 1);
  const auto is_month = [&](std::size_t j) { return want[j] == 'M'; };
  // Read characters before any candidate position are extra.
  row[0] = 0;
  for (std::size_t j = 1; j <= m; ++j) row[j] = row[j - 1] + (is_month(j - 1) ? 0 : 1);
  for (std::size_t i = 1; i <= n; ++i) {
    const char ch = units[i - 1];
    const int extra = ch == kUnknown ? 1 : misread;
    next[0] = row[0] + extra;
    for (std::size_t j = 1; j <= m; ++j) {
      const bool month = is_month(j - 1);
      // This read character taken for position j-1, or, in the month, one
      // more of its characters.
      int take;
      if (month) {
        take = std::min(row[j - 1], row[j]);
      } else {
        take = row[j - 1] + (DigitOf(ch) == want[j - 1] ? 0 : ch == kUnknown ? 1 : misread);
        take = std::min(take, row[j] + extra);  // a stray mark
      }
      const int lost = next[j - 1] + (month ? 0 : 1);
      next[j] = std::min(take, lost);
    }
    std::swap(row, next);
  }
  return row[m];
}

// What reading the text as the date printed "DD MMM YYYY" costs. A day
// read as one character before a blank and a month of three (a whole
// month name, "2 08C 2025" of 21 DEC 2025 whose 1 was lost and whose D
// reads as a 0) lost a digit of its own: none of the month's characters
// is taken for it.
int FitCost(const ReadDate& read, const Date& d, int misread = kMisread) {
  char digits[32] = {};
  std::snprintf(digits, sizeof digits, "%02d%04d", d.day % 100, d.year % 10000);
  const std::string day(digits, 2), year(digits + 2, 4);
  if (read.lone_day)
    return AlignCost(read.units.substr(0, 1), day, misread) + AlignCost(read.units.substr(1), "M" + year, misread);
  return AlignCost(read.units, day + "M" + year, misread);
}

int Number(const Date& d) { return d.year * 10000 + d.month * 100 + d.day; }

Date ExpiryOfCode(const char* yymmdd) {
  if (yymmdd == nullptr || std::strlen(yymmdd) < 6) return {};
  for (int k = 0; k < 6; ++k)
    if (yymmdd[k] < '0' || yymmdd[k] > '9') return {};
  const auto two = [&](int at) { return (yymmdd[at] - '0') * 10 + (yymmdd[at + 1] - '0'); };
  return {2000 + two(0), two(2), two(4)};
}

std::string PageText(const Date& d) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year % 10000);
  return text;
}

// "DD/MM/YYYY" or "DD/MM/YY" with digits in their places.
bool IsPageDate(const std::string& text) {
  if ((text.size() != 10 && text.size() != 8) || text[2] != '/' || text[5] != '/') return false;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (k != 2 && k != 5 && (text[k] < '0' || text[k] > '9')) return false;
  return true;
}

// Digits a page date read (DD/MM/YYYY or DD/MM/YY) holds otherwise than
// the issue date (DD/MM/YYYY), the century of a short one left out.
int DigitsOff(const std::string& read, const std::string& issue) {
  const std::string want = read.size() == 8 ? issue.substr(0, 6) + issue.substr(8) : issue;
  int off = 0;
  for (std::size_t k = 0; k < read.size() && k < want.size(); ++k) off += read[k] != want[k];
  return off;
}

// True when the digits of the read text ("0G路": 0) stand in the order of
// the day's and the year's digits of `date` (DD/MM/YYYY), others lost
// between them: none of them was read as another.
bool DigitsReadInOrder(const std::string& read, const std::string& date) {
  const std::string want = date.substr(0, 2) + date.substr(6);
  std::size_t at = 0;
  for (std::size_t k = 0; k < read.size(); ++k) {
    const auto ch = static_cast<unsigned char>(read[k]);
    if (ch >= 0x80) {
      ++k;  // a multi-byte character's trail byte is no digit
      continue;
    }
    if (ch < '0' || ch > '9') continue;
    while (at < want.size() && want[at] != static_cast<char>(ch)) ++at;
    if (at == want.size()) return false;
    ++at;
  }
  return true;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<std::string> IssueDateOfExpiry(const std::string& read, const char* yymmdd) {
  const Date expiry = ExpiryOfCode(yymmdd);
  if (!Valid(expiry)) return std::nullopt;
  const ReadDate units = ReadDateOf(read);
  if (units.units.empty()) return std::nullopt;
  std::vector<Date> fitting;
  int best = kMostUnread + 1;
  for (int years : kValidityYears) {
    std::vector<Date> issues;
    for (const Date& anniversary : {expiry, NextDay(expiry)}) {
      Date issue = anniversary;
      issue.year -= years;
      if (Valid(issue)) issues.push_back(issue);
      // A passport issued on 29 February has its anniversary on the 28th
      // of a common year (one of the independently drawn pages 10001-11000,
      // issued 29 FEB 2024, expires 27 FEB 2034).
      const Date leap_day{issue.year, 2, 29};
      if (anniversary.month == 2 && anniversary.day == 28 && Valid(leap_day)) issues.push_back(leap_day);
    }
    for (const Date& issue : issues) {
      const int cost = FitCost(units, issue);
      if (cost < best) {
        best = cost;
        fitting.clear();
      }
      if (cost == best) fitting.push_back(issue);
    }
  }
  if (fitting.size() != 1) return std::nullopt;
  return PageText(fitting[0]);
}

std::vector<std::string> IssueDatesOfValidity(const char* yymmdd, int birth) {
  const Date expiry = ExpiryOfCode(yymmdd);
  std::vector<std::string> issues;
  if (!Valid(expiry)) return issues;
  // The expiry is the day before the anniversary; a passport issued on
  // 29 February has its anniversary on the 28th of a common year.
  const Date anniversary = NextDay(expiry);
  for (int years : kValidityYears) {
    Date issue = anniversary;
    issue.year -= years;
    std::vector<Date> dates;
    if (Valid(issue)) dates.push_back(issue);
    const Date leap_day{issue.year, 2, 29};
    if (anniversary.month == 2 && anniversary.day == 28 && Valid(leap_day)) dates.push_back(leap_day);
    for (const Date& d : dates) {
      // Nobody is issued a passport before being born.
      if (birth > 0 && birth >= Number(d)) continue;
      const bool child = Number(d) < birth + kAdultAge * 10000;
      if (birth > 0 && child != (years == kChildValidityYears)) continue;
      issues.push_back(PageText(d));
    }
  }
  return issues;
}

std::optional<std::string> IssueDateOfValidity(const std::string& read, const std::string& parsed, const char* yymmdd,
                                               int birth) {
  const std::vector<std::string> issues = IssueDatesOfValidity(yymmdd, birth);
  if (issues.empty()) return std::nullopt;
  // Read as one of them: it stands.
  if (std::find(issues.begin(), issues.end(), parsed) != issues.end()) return parsed;
  const ReadDate units = ReadDateOf(read);
  const bool no_digit = std::none_of(units.units.begin(), units.units.end(), [](char ch) { return DigitOf(ch) != 0; });
  std::vector<int> costs;
  for (const std::string& issue : issues) {
    const Date d{std::atoi(issue.c_str() + 6), std::atoi(issue.c_str() + 3), std::atoi(issue.c_str())};
    costs.push_back(IsPageDate(parsed) ? DigitsOff(parsed, issue) * kOffDigit
                    : no_digit         ? 0
                                       : FitCost(units, d, kOffDigit));
  }
  const int best = *std::min_element(costs.begin(), costs.end());
  // The one date allowed, read too poorly to fit within two digits but
  // with no digit against it (the day's 0 of "0G路" of 01 AUG 2023, the
  // rest lost): nothing read tells of another date.
  if (best > kMostOff && issues.size() == 1 && !IsPageDate(parsed) && DigitsReadInOrder(read, issues[0]))
    return issues[0];
  if (best > kMostOff || std::count(costs.begin(), costs.end(), best) != 1) return std::nullopt;
  return issues[static_cast<std::size_t>(std::min_element(costs.begin(), costs.end()) - costs.begin())];
}

}  // namespace mirrit::travel
