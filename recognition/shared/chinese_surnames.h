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
// The single-character surnames most people bear, some hundred of them,
// most first, GBK, two bytes per character: most people bear one of them.
std::string_view CoreSurnameList();

}  // namespace mirrit::shared
