// ClassCodeTable: the GBK code of every class, and the way back from a code
// to its class.
//
// The hanzi classes follow GB2312 (level 1 from B0A1, level 2 from D8A1, 94
// codes a row). Level 2 leaves out the 42 radical forms (丨 丿 亻 氵 ...),
// which never stand alone in text, and a few positions repeat a character
// that looks like the one there: those characters have two or three classes,
// and converting any of them to text gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/shared/class_numbers.h"

namespace mirrit::shared {

// Entry c: the GBK bytes of class c, first byte in the low byte; digits,
// letters and punctuation hold the ASCII byte and a zero byte; 6755 and 6756
// are 0.
extern const std::array<std::uint16_t, kClassCount> ClassCodeTable;

// The GBK text of class c: two bytes for a hanzi, one for a digit, letter or
// punctuation mark, empty for an empty entry or a class out of range.
std::string ClassText(int c);

// The class of a GBK code (as stored in ClassCodeTable): for a repeated
// character the class at its own GB2312 position, not a repeat; -1 when no
// class holds the code.
int ClassOfCode(std::uint16_t code);

// The classes of the characters of a UTF-8 text, in text order. nullopt when
// the text does not convert to GBK or a character has no class.
std::optional<std::vector<int>> ClassesOfText(std::string_view utf8);

}  // namespace mirrit::shared
