// The back's validity dates when some digits of the line were not read as
// digits: heavy or blurred print merges a dot of "YYYY.MM.DD" with the
// digit beside it (".0" read 出, "1." read 矗), two digits and their dots
// into one character (".11." read 重), and the first digits of the year
// with what is left of the pale label before them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace mirrit::idcard {

struct ValidityDates {
  std::string from;  // "YYYY-MM-DD"
  std::string to;    // "YYYY-MM-DD", or empty for a long-term card
};

// Every character of the validity line that is neither a digit, a dash
// ("-" or 一) nor 长 or 期 may stand for up to two digits. The dates are
// those every reading of such characters that makes dates agrees on: a
// start and an end of 5, 10 or 20 whole years (one date's digits then give
// the other's), or, on a long-term card, the start alone. A year's lost
// century is 20 before 0-2 and 19 before 9. Nothing when no reading, or
// readings that disagree, make dates. `cells` holds two bytes a character.
// Whether the two bytes at `cell` read a hanzi serifed 1s joined with
// their dots are read as (".11." read 重, "1." read 磊).
bool IsOnesLookAlike(const char* cell);

std::optional<ValidityDates> ValidityWithUnreadDigits(const char* cells, std::size_t length, bool long_term);

}  // namespace mirrit::idcard
