/*
 * Converts between the typed alternatives of a Value and the form a caller asks for, and does the
 * date work behind them. The As methods test or visit the alternatives and give an empty, zero or
 * false result rather than report an error. Text holding a date goes through Timestamp::Parse,
 * which insists on fixed positions; ToString writes a form that Parse reads back for four-digit
 * years. Day arithmetic turns a date into a day count and back, so month ends and leap years need
 * no special cases.
 */
#include "common/db/value.h"

#include <sys/time.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace korvan::db {
namespace {

// Succeeds only when the whole text is consumed, so "1a" and an empty string fail.
bool ParseInt(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // falls in era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 and February month 11; 153 is the length of each five-month run such as March
  // to July. For 1970-01-01 this gives 306, doe becomes 135080, and the result is 4 * 146097 +
  // 135080 - 719468 = 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369 and doy 306, hence mp 10, which
// maps back to January 1, and the year steps from 1969 to 1970.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days passed so far, so that dividing by 365 does not run
  // into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

std::string Timestamp::ToString() const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute, second,
                millisecond);
  return buffer;
}

std::optional<Timestamp> Timestamp::Parse(std::string_view text) {
  Timestamp t;
  t.hour = t.minute = t.second = t.millisecond = 0;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!ParseInt(text.substr(0, 4), t.year) || !ParseInt(text.substr(5, 2), t.month) ||
      !ParseInt(text.substr(8, 2), t.day))
    return std::nullopt;
  text.remove_prefix(10);
  if (!text.empty()) {
    // A time must be complete to the second: the separator and "HH:MM:SS" fill exactly nine
    // characters.
    if (text.size() < 9 || (text[0] != ' ' && text[0] != 'T') || text[3] != ':' || text[6] != ':') return std::nullopt;
    if (!ParseInt(text.substr(1, 2), t.hour) || !ParseInt(text.substr(4, 2), t.minute) ||
        !ParseInt(text.substr(7, 2), t.second))
      return std::nullopt;
    text.remove_prefix(9);
    if (!text.empty() && text[0] == '.') {
      text.remove_prefix(1);
      std::size_t digits = 0;
      int ms = 0;
      while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        // Digits after the third are consumed but dropped, so ".1239" truncates to 123 ms; shorter
        // fractions are padded below, so ".5" becomes 500 ms.
        if (digits < 3) ms = ms * 10 + (text[digits] - '0');
        ++digits;
      }
      if (digits == 0) return std::nullopt;
      for (std::size_t k = digits; k < 3; ++k) ms *= 10;
      t.millisecond = ms;
      text.remove_prefix(digits);
    }
    if (!text.empty()) return std::nullopt;
  }
  // Second 60 is let through for leap seconds.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
    return std::nullopt;
  return t;
}

Timestamp Timestamp::Now() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  Timestamp t;
  // std::tm counts years from 1900 and months from 0.
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = static_cast<int>(tv.tv_usec / 1000);
  return t;
}

Timestamp Timestamp::AddDays(int days) const {
  Timestamp t = *this;
  CivilFromDays(DaysFromCivil(year, month, day) + days, t.year, t.month, t.day);
  return t;
}

std::string Value::AsText() const {
  struct Visitor {
    std::string operator()(const Null&) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(double d) const {
      char buffer[64];
      // Fifteen significant digits hide binary rounding noise: 0.1 prints as "0.1".
      std::snprintf(buffer, sizeof buffer, "%.15g", d);
      return buffer;
    }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const Timestamp& t) const { return t.ToString(); }
    std::string operator()(const Bytes& b) const { return b.data; }
  };
  return std::visit(Visitor{}, v_);
}

std::int64_t Value::AsInt() const {
  if (auto* n = std::get_if<std::int64_t>(&v_)) return *n;
  if (auto* d = std::get_if<double>(&v_)) return static_cast<std::int64_t>(*d);
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&v_)) {
    std::int64_t n = 0;
    // Whole integers are read exactly first, since a double cannot hold every value above 2^53.
    // Other text goes through strtod and loses its fraction: "12.7" gives 12.
    auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), n);
    if (ec == std::errc() && p == s->data() + s->size()) return n;
    return static_cast<std::int64_t>(std::strtod(s->c_str(), nullptr));
  }
  return 0;
}

double Value::AsDouble() const {
  if (auto* n = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*n);
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
  if (auto* s = std::get_if<std::string>(&v_)) {
    double d = 0;
    auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), d);
    return ec == std::errc() ? d : 0.0;
  }
  return 0.0;
}

bool Value::AsBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  if (auto* s = std::get_if<std::string>(&v_)) {
    // Text counts as true only in these spellings, so "2" is false although the integer 2 is true.
    if (*s == "1" || *s == "t" || *s == "true" || *s == "True" || *s == "TRUE") return true;
    return false;
  }
  return AsInt() != 0;
}

std::optional<Timestamp> Value::AsTimestamp() const {
  if (auto* t = std::get_if<Timestamp>(&v_)) return *t;
  if (auto* s = std::get_if<std::string>(&v_)) return Timestamp::Parse(*s);
  return std::nullopt;
}

}  // namespace korvan::db
