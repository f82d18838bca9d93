// The known words of text regions, as GBK line text (Latin letters
// doubled): place and business words (mark 8192), contact words (mark 2)
// and network words (mark 1024). Characters covered by one of them are not
// re-read as Latin text.
#pragma once

#include <span>

namespace mirrit::travel {

inline constexpr int kMarkKnownWord = 8192;
inline constexpr int kMarkContactWord = 2;
inline constexpr int kMarkNetworkWord = 1024;

std::span<const char* const> KnownWords8192();
std::span<const char* const> KnownWords2();
std::span<const char* const> KnownWords1024();

}  // namespace mirrit::travel
