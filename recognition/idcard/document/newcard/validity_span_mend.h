// The back's validity dates mended by the span a card runs. A back carries
// no check digit, so a digit read wrong in a date that the calendar still
// allows goes unseen; but a card runs 5, 10 or 20 whole years, and its end
// keeps the start's month and day, so a digit of one date that leaves no
// date (a year 4033, a month 13) is given back by the other.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace mirrit::idcard {

// `start` and `end` as read, eight digits each ("YYYYMMDD", a year 10xx
// taken for 20xx). When one of them is no date a card carries (a year
// outside 1900-2099, a month or day outside the calendar), the pair of
// dates 5, 10 or 20 whole years apart with one month and day that differs
// from the two in the fewest digits, when that is one digit and no other
// pair does as well. Nothing otherwise.
std::optional<std::array<std::string, 2>> ValidityMendedBySpan(std::string start, std::string end);

// The end's month and day ("-MM-DD") of a card whose start's are `start`
// ("-MM-DD"), ending in `year`: the start's, but a start on 29 February
// ends on the 28th of a year that has no 29th.
std::string EndMonthDay(const std::string& start, int year);

}  // namespace mirrit::idcard
