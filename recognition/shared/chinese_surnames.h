// Chinese surnames, for the readers of names: the common single-character
// surnames and the two-character ones, GBK, two bytes per character,
// zero-terminated.
#pragma once

#include <string_view>

namespace mirrit::shared {

std::string_view SurnameList();
// SurnameList and ten more common surnames, for the passport page's names.
std::string_view PageSurnameList();
std::string_view CompoundSurnameList();

}  // namespace mirrit::shared
