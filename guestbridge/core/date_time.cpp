/*
 * Formats, checks, shifts and builds naive local timestamps. The formatters share one printf
 * helper and differ only in their format string. Shifting goes through a single millisecond count
 * since 1970-01-01, and building from texts relies on the digit parser's -1 failing the later
 * range checks.
 */
#include "guestbridge/core/date_time.h"

#include <chrono>
#include <cstdio>

namespace tavik {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

std::string Printf(const char* format, const Timestamp& t) {
  char buffer[64];
  // All seven fields are passed in every case; snprintf ignores those the format does not use, so
  // shorter formats just drop the finer units.
  int n =
      std::snprintf(buffer, sizeof buffer, format, t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
  if (n < 0) return {};
  // snprintf returns the length it wanted, which can exceed the buffer, so the copy is capped at
  // what was written.
  return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

// Parses a plain run of ASCII digits (no sign, no blanks); -1 otherwise.
int ParseDecimal(std::string_view text) {
  // Nine digits at most keep the value within a 32-bit int: 999999999 still fits.
  if (text.empty() || text.size() > 9) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

Timestamp LocalNow() { return Timestamp::Now(); }

std::string FormatLogStamp(const Timestamp& t) { return Printf("%04d-%02d-%02d %02d:%02d:%02d:%03d", t); }

std::string FormatCompact(const Timestamp& t) { return Printf("%04d%02d%02d%02d%02d%02d", t); }

std::string FormatPackageStamp(const Timestamp& t) { return Printf("%04d%02d%02d%02d%02d%02d%03d", t); }

std::string FormatMinutes(const Timestamp& t) { return Printf("%04d-%02d-%02d %02d:%02d", t); }

bool IsValid(const Timestamp& t) {
  year_month_day date{std::chrono::year(t.year), std::chrono::month(static_cast<unsigned>(t.month)),
                      std::chrono::day(static_cast<unsigned>(t.day))};
  // The int fields are range-checked besides date.ok() because chrono's month and day need only
  // hold 0 to 255, so a larger number could turn into a valid one.
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && date.ok() && t.hour >= 0 && t.hour < 24 &&
         t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60 && t.millisecond >= 0 && t.millisecond < 1000;
}

Timestamp AddMilliseconds(const Timestamp& t, long long delta) {
  year_month_day date{std::chrono::year(t.year), std::chrono::month(static_cast<unsigned>(t.month)),
                      std::chrono::day(static_cast<unsigned>(t.day))};
  long long day_ms = ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
  long long total = sys_days(date).time_since_epoch().count() * 86400000LL + day_ms + delta;
  long long day_count = total / 86400000LL;
  long long rest = total % 86400000LL;
  // Division truncates toward zero, so times before 1970 need a borrow: 1970-01-01 00:00 minus 1
  // ms gives day 0, rest -1, which becomes day -1, rest 86399999, or 1969-12-31 23:59:59.999.
  if (rest < 0) {
    rest += 86400000LL;
    --day_count;
  }
  year_month_day result{sys_days(days(day_count))};
  Timestamp out;
  out.year = static_cast<int>(result.year());
  out.month = static_cast<int>(static_cast<unsigned>(result.month()));
  out.day = static_cast<int>(static_cast<unsigned>(result.day()));
  out.millisecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  out.second = static_cast<int>(rest % 60);
  rest /= 60;
  out.minute = static_cast<int>(rest % 60);
  out.hour = static_cast<int>(rest / 60);
  return out;
}

Timestamp BuildDateTime(std::string_view year, std::string_view month, std::string_view day, std::string_view hour,
                        std::string_view minute, std::string_view second, const Timestamp& fallback) {
  Timestamp t{ParseDecimal(year),
              ParseDecimal(month),
              ParseDecimal(day),
              ParseDecimal(hour),
              ParseDecimal(minute),
              ParseDecimal(second),
              0};
  // The year is tested here because IsValid sets no year range; an unparsable year is -1 and fails
  // too.
  if (t.year < 1 || t.year > 9999 || !IsValid(t)) return fallback;
  return t;
}

}  // namespace tavik
