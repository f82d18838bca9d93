// Date-time texts and arithmetic of the bridge.
//
// Every time the bridge handles is a naive local date-time with milliseconds
// (korvan::db::Timestamp): the hotel and police databases keep local times,
// and the log and the package names show them as they are. Arithmetic here
// is plain calendar arithmetic without a zone.
#pragma once

#include <string>
#include <string_view>

#include "common/db/value.h"

namespace tavik {

using korvan::db::Timestamp;

// The current local time of this machine, to the millisecond.
Timestamp LocalNow();

// "YYYY-MM-DD HH:NN:SS:ZZZ": the stamp at the start of a log line.
std::string FormatLogStamp(const Timestamp& t);
// "YYYYMMDDHHNNSS": check-in times as the hotel stores imported rows.
std::string FormatCompact(const Timestamp& t);
// "YYYYMMDDHHNNSSZZZ": the departure time in a package file name.
std::string FormatPackageStamp(const Timestamp& t);
// "YYYY-MM-DD HH:NN": the departure time inside a package.
std::string FormatMinutes(const Timestamp& t);

// `t` moved by a signed number of milliseconds (calendar arithmetic).
Timestamp AddMilliseconds(const Timestamp& t, long long milliseconds);
inline Timestamp AddHours(const Timestamp& t, long long hours) { return AddMilliseconds(t, hours * 3600 * 1000); }
inline Timestamp AddDays(const Timestamp& t, long long days) { return AddHours(t, days * 24); }

// The date-time of six decimal texts (year, month, day, hour, minute,
// second), or `fallback` when a text is not a plain decimal number or the
// values do not form a valid date and time.
Timestamp BuildDateTime(std::string_view year, std::string_view month, std::string_view day, std::string_view hour,
                        std::string_view minute, std::string_view second, const Timestamp& fallback);

// True when the fields form a real calendar date and a time of day.
bool IsValid(const Timestamp& t);

}  // namespace tavik
