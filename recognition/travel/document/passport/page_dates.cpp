// The dates of a passport page: the printed "15 MAR 1985" read as a date,
// the birth and expiry that code line 2 vouches for taking the place of
// the page's print, and the issue date the validity allows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/dates/date_centuries.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/letter_edits.h"
#include "recognition/travel/document/passport/page_fields.h"

namespace mirrit::travel {
namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

bool IsShortDate(const char* text) {
  const std::size_t n = std::strlen(text);
  if (n != 8 && n != 10) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (i != 2 && i != 5 && !IsDigit(text[i])) return false;
  return text[2] == '/' && text[5] == '/';
}

namespace {

constexpr const char* kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// True when the text's first blank-separated group is one character and
// its second a month's name.
bool LostDayDigit(const char* text) {
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p == '\0' || p[1] != ' ') return false;
  p += 1;
  while (*p == ' ') ++p;
  for (const char* month : kMonthNames)
    if (std::strncmp(p, month, 3) == 0 && (p[3] == ' ' || p[3] == '\0')) return true;
  return false;
}

}  // namespace

void ParsePageDate(char* text) {
  if (text[0] == '\0' || IsShortDate(text)) return;
  auto fail = [&] { std::strcpy(text, "?"); };
  // A day printed with two digits read as one before a blank and a whole
  // month name ("3 OCT 2022" of 03 OCT 2022) lost a digit: with the blanks
  // dropped the month's O would be taken for the day's second digit (30).
  if (LostDayDigit(text)) return fail();
  // Blanks are dropped: heavy print splits a year ("201 5") as readily as
  // it joins the day and the month.
  std::string in;
  for (const char* p = text; *p != '\0'; ++p)
    if (*p != ' ') in += *p;
  // O and I in the digits' places are the round 0 and the serif-less 1.
  auto digit_or_o = [](char ch) { return IsDigit(ch) || ch == 'O' || ch == 'I'; };
  auto zero = [](char ch) { return ch == 'O' ? '0' : ch == 'I' ? '1' : ch; };
  if (in.size() < 2 || !digit_or_o(in[0]) || !digit_or_o(in[1])) return fail();
  const std::string day{zero(in[0]), zero(in[1])};
  std::size_t at = 2;
  if (at + 3 > in.size()) return fail();
  static constexpr std::pair<const char*, const char*> kMonths[] = {
      {"JAN", "01"}, {"FEB", "02"}, {"MAR", "03"}, {"APR", "04"}, {"MAY", "05"}, {"JUN", "06"}, {"JUL", "07"},
      {"AUG", "08"}, {"SEP", "09"}, {"OCT", "10"}, {"NOV", "11"}, {"DEC", "12"}};
  // The month: the letters between the day and the four-digit year, as
  // the one month name within one edit of them (a letter lost or a stray
  // mark read in: "N0", "1MAR").
  if (in.size() < at + 4 + 2) return fail();
  const std::size_t year_at = in.size() - 4;
  std::string name;
  for (std::size_t k = at; k < year_at; ++k) {
    const char ch = in[k];
    if (ch == ' ') continue;
    name += ch == '0' ? 'O' : ch == '1' ? 'I' : ch == '8' ? 'B' : ch == '5' ? 'S' : ch;
  }
  const char* month = nullptr;
  for (const auto& [read, number] : kMonths)
    if (name == read) month = number;
  if (month == nullptr) {
    int found = 0;
    for (const auto& [read, number] : kMonths)
      if (LetterEdits(name, read) <= 1) {
        month = number;
        ++found;
      }
    if (found != 1) return fail();
  }
  at = year_at;
  if (!(IsDigit(in[at]) || in[at] == 'Z')) return fail();
  for (int k = 1; k < 4; ++k)
    if (!digit_or_o(in[at + k])) return fail();
  // The printed century is kept where it reads as one; the century rule
  // is for two-digit years only.
  const std::string century{in[at] == 'Z' ? '2' : in[at], zero(in[at + 1])};
  const std::string year{zero(in[at + 2]), zero(in[at + 3])};
  const bool printed = century == "19" || century == "20";
  // A day its month does not have is no date ("41AY 2022" of 14 MAY 2022,
  // its heavy serif 1 lost and the M read as 1A, on one page of the
  // independently drawn 10001-11000): unread, the expiry and the birth come
  // from code line 2 and the issue from the expiry.
  // Without its century a year may be a leap year (2000 is one).
  const int day_number = (day[0] - '0') * 10 + (day[1] - '0'), month_number = std::atoi(month);
  const int full_year = printed ? std::atoi((century + year).c_str()) : 2000;
  if (day_number < 1 || day_number > DaysInMonth(full_year, month_number)) return fail();
  std::snprintf(text, kTravelDocSlotTextSize, "%s/%s/%s%s", day.c_str(), month, printed ? century.c_str() : "",
                year.c_str());
}


namespace {

constexpr int kCodeLineLength = 44;
constexpr int kBirthSlot = 5, kIssueSlot = 6, kPersonalSlot = 9, kExpirySlot = 12, kLine2Slot = 16;
// Digits of a personal number's birth (YYYYMMDD at 6) read off that the
// vouched birth puts right; more are no misreading of it.
constexpr int kMostBirthDigitsOff = 2;
// Code line 2's fields: number 0-8 (check 9), birth 13-18 (19), expiry
// 21-26 (27), personal number 28-41 (42), the composite check 43.
constexpr int kBirthAt = 13, kExpiryAt = 21;

bool Holds(const std::string& line, int at, int length, int check) {
  return CheckDigitMatches(line.c_str() + at, length, line[static_cast<std::size_t>(check)]);
}

// A code-line date (YYMMDD) that is a day of the calendar (the century
// left open: 00 may be a leap year).
bool IsCodeDate(const std::string& line, int at) {
  const ShortDate d = ShortDateOfCode(line.c_str() + at);
  return d.known && d.mm >= 1 && d.mm <= 12 && d.dd >= 1 && d.dd <= DaysInMonth(2000 + d.yy, d.mm);
}

std::string Two(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// A birth as YYYYMMDD from the page's DD/MM/YYYY or the code's
// YYYY-MM-DD, or from DD/MM/YY where only the 1900s leave it in the past
// (97); 0 for anything else: a holder born in 15 may be 11 or 111.
int BirthNumberOf(const std::string& text, int today) {
  if (IsShortDate(text.c_str())) {
    const int day = std::atoi(text.c_str()), month = std::atoi(text.c_str() + 3);
    const int year = std::atoi(text.c_str() + 6);
    if (text.size() == 10) return FullDateNumber(year, month, day);
    return FullDateNumber(2000 + year, month, day) > today ? FullDateNumber(1900 + year, month, day) : 0;
  }
  if (text.size() == 10 && text[4] == '-' && text[7] == '-')
    return FullDateNumber(std::atoi(text.c_str()), std::atoi(text.c_str() + 5), std::atoi(text.c_str() + 8));
  return 0;
}

}  // namespace

bool CodeLineTwoHolds(const std::string& line) {
  if (line.size() != kCodeLineLength) return false;
  const bool blank_personal = line.compare(28, 15, std::string(15, '<')) == 0;
  const bool personal = blank_personal || (line[42] == '0' && line.compare(28, 14, std::string(14, '<')) == 0) ||
                        Holds(line, 28, 14, 42);
  std::string composite = line.substr(0, 10) + line.substr(13, 7) + line.substr(21, 22);
  return Holds(line, 0, 9, 9) && Holds(line, kBirthAt, 6, 19) && Holds(line, kExpiryAt, 6, 27) && personal &&
         CheckDigitMatches(composite.c_str(), static_cast<int>(composite.size()), line[43]) &&
         IsCodeDate(line, kBirthAt) && IsCodeDate(line, kExpiryAt);
}

void TakeVouchedCodeDates(TravelDocSlots* slots) {
  const std::string line = slots->slot[kLine2Slot].text;
  if (!CodeLineTwoHolds(line)) return;
  const int today = TodayNumber();
  for (const auto& [slot, at] : {std::pair{kBirthSlot, kBirthAt}, std::pair{kExpirySlot, kExpiryAt}}) {
    char* text = slots->slot[slot].text;
    // An unread date took the code line's already (YYYY-MM-DD).
    if (!IsShortDate(text)) continue;
    const ShortDate code = ShortDateOfCode(line.c_str() + at);
    // The century as printed, where the page printed one that leaves a
    // birth in the past and a date of the calendar (a 29 February).
    std::string century = std::strlen(text) == 10 ? std::string(text + 6, 2) : "";
    if (!century.empty()) {
      const int year = std::atoi(century.c_str()) * 100 + code.yy;
      const bool future_birth = slot == kBirthSlot && FullDateNumber(year, code.mm, code.dd) > today;
      if (future_birth || code.dd > DaysInMonth(year, code.mm)) century.clear();
    }
    const std::string date = Two(code.dd) + "/" + Two(code.mm) + "/" + century + Two(code.yy);
    std::snprintf(text, kTravelDocSlotTextSize, "%s", date.c_str());
  }
}

std::string CenturyCertainCodeDate(const std::string& line2, bool birth, int today) {
  constexpr int kTenYears = 10 * 10000;  // in YYYYMMDD units
  if (!CodeLineTwoHolds(line2)) return {};
  const ShortDate code = ShortDateOfCode(line2.c_str() + (birth ? kBirthAt : kExpiryAt));
  const int in_2000s = FullDateNumber(2000 + code.yy, code.mm, code.dd);
  const bool certain = birth ? in_2000s > today : in_2000s <= today + kTenYears;
  if (!certain) return {};
  return Two(code.dd) + "/" + Two(code.mm) + "/" + (birth ? "19" : "20") + Two(code.yy);
}

std::vector<std::string> VouchedBirthsOfCodeLine(const std::string& line2, int today) {
  if (!CodeLineTwoHolds(line2)) return {};
  const std::string yymmdd = line2.substr(kBirthAt, 6);
  const ShortDate code = ShortDateOfCode(yymmdd.c_str());
  std::vector<std::string> births{"19" + yymmdd};
  if (FullDateNumber(2000 + code.yy, code.mm, code.dd) <= today) births.push_back("20" + yymmdd);
  return births;
}

void TakeIssueDateOfValidity(TravelDocSlots* slots, const std::string& issue_read) {
  const std::string line = slots->slot[kLine2Slot].text;
  if (!CodeLineTwoHolds(line)) return;
  char* issue = slots->slot[kIssueSlot].text;
  const std::string parsed = IsShortDate(issue) ? issue : "";
  const int birth = BirthNumberOf(slots->slot[kBirthSlot].text, TodayNumber());
  const auto allowed = IssueDateOfValidity(issue_read, parsed, line.c_str() + kExpiryAt, birth);
  if (allowed) std::snprintf(issue, kTravelDocSlotTextSize, "%s", allowed->c_str());
}

std::string NumberMendedByBirth(const std::string& number, const std::string& birth) {
  if (birth.size() != 8) return {};
  if (std::string mended = NumberWithOneDigitMended(number, birth); !mended.empty()) return mended;
  // A number read a digit short whose seventeen characters call for a
  // check X by chance (1 in 11): the cleaning put that X back as a check
  // character the reading lost, and the number holds with a birth other
  // than the vouched one. Its seventeen are mended as a number a digit
  // short.
  if (number.size() == 18 && number[17] == 'X' && HoldsResidentNumber(number) && number.compare(6, 8, birth) != 0)
    return NumberWithOneDigitMended(number.substr(0, 17), birth);
  if (number.size() != 18 || HoldsResidentNumber(number)) return {};
  std::string mended = number;
  int off = 0;
  for (int k = 0; k < 8; ++k) {
    off += mended[static_cast<std::size_t>(6 + k)] != birth[static_cast<std::size_t>(k)];
    mended[static_cast<std::size_t>(6 + k)] = birth[static_cast<std::size_t>(k)];
  }
  if (off == 0 || off > kMostBirthDigitsOff || !HoldsResidentNumber(mended)) return {};
  return mended;
}

void TakeVouchedBirthInPersonalNumber(TravelDocSlots* slots) {
  if (!CodeLineTwoHolds(slots->slot[kLine2Slot].text)) return;
  const int birth = BirthNumberOf(slots->slot[kBirthSlot].text, TodayNumber());
  if (birth <= 0) return;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", birth);
  const std::string mended = NumberMendedByBirth(slots->slot[kPersonalSlot].text, digits);
  if (!mended.empty()) std::snprintf(slots->slot[kPersonalSlot].text, kTravelDocSlotTextSize, "%s", mended.c_str());
}

}  // namespace mirrit::travel
