// The leading hexadecimal number of a host text, as used for hotel codes,
// 24-bit codes and HexToDec.
#pragma once

#include <cstddef>
#include <cstdint>

namespace keslo {

// Longest text looked at; host code texts are far shorter.
inline constexpr std::size_t kMaxHexNumberText = 63;

// Hexadecimal digits from the start of `text` (leading spaces skipped) up to
// the first other character; 0 when there is none. Wider numbers keep their
// low 32 bits.
uint32_t HexTextToNumber(const char* text);

}  // namespace keslo
