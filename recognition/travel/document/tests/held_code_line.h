// A Chinese passport's code line 2 whose every check digit holds, for
// tests of the page fields that a verified code line vouches for.
#ifndef MIRRIT_TRAVEL_DOCUMENT_TESTS_HELD_CODE_LINE_H
#define MIRRIT_TRAVEL_DOCUMENT_TESTS_HELD_CODE_LINE_H

#include <string>

#include "recognition/travel/document/code_line_decoding.h"

namespace mirrit::travel::testing {

// The check digit of `field`, or '?' when none holds.
inline char CheckDigitOf(const std::string& field) {
  for (char digit = '0'; digit <= '9'; ++digit)
    if (CheckDigitMatches(field.c_str(), static_cast<int>(field.size()), digit)) return digit;
  return '?';
}

// Code line 2 with the birth and expiry given (YYMMDD) and every check holding.
inline std::string HeldLine2(const std::string& birth, const std::string& expiry, char sex = 'M') {
  const std::string number = "E12345678", personal = "NGKELNPMMAFOA<";
  std::string line = number + CheckDigitOf(number) + "CHN" + birth + CheckDigitOf(birth) + sex + expiry +
                     CheckDigitOf(expiry) + personal + CheckDigitOf(personal);
  const std::string composite = line.substr(0, 10) + line.substr(13, 7) + line.substr(21, 22);
  return line + CheckDigitOf(composite);
}

}  // namespace mirrit::travel::testing

#endif  // MIRRIT_TRAVEL_DOCUMENT_TESTS_HELD_CODE_LINE_H
