// The check character of a resident ID number (ISO 7064 MOD 11-2), which
// the ID-card and travel engines both weigh their readings by.
#pragma once

#include <string_view>

namespace mirrit::shared {

// The check character ('0'-'9' or 'X') of a number's first 17 digits;
// '\0' when `number` is shorter than 17 or one of them is no digit.
char ResidentNumberCheck(std::string_view number);

}  // namespace mirrit::shared
