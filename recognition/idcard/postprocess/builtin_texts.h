// Built-in GBK texts that the line post-processing tests classes against:
// surnames for the name line, address units, and the characters that stand
// for digits. Each text is two bytes per character, zero-terminated.
#pragma once

#include <string_view>

namespace mirrit::idcard {

std::string_view SurnameList();
std::string_view CompoundSurnameList();
std::string_view AddressUnitWords();
std::string_view UnitAfterDigitList();
std::string_view DigitLookAlikeList();

// Whether the GBK code of class c stands at an even offset of `text` (one of
// the texts above). Classes without a two-byte code (digits, letters, marks,
// empty entries) and classes out of range are in no text.
bool TextHoldsClass(std::string_view text, int c);

}  // namespace mirrit::idcard
