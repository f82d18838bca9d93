// Chinese surnames, for the readers of names: the common single-character
// surnames and the two-character ones, GBK, two bytes per character,
// zero-terminated.
#pragma once

#include <string_view>

namespace mirrit::shared {

std::string_view SurnameList();
std::string_view CompoundSurnameList();

}  // namespace mirrit::shared
