// The field rules of the Hong Kong/Macao permit (kind 3) and the Taiwan
// permit (kind 5): what each box's characters become in its slot.
#pragma once

#include <string>
#include <vector>

#include "recognition/travel/document/assembly/field_reading.h"

namespace mirrit::travel {

inline constexpr int kPermitFieldChars = 80;

// Kind 3: the text of box 0-7 from its characters.
std::string ComposeHkMacaoField(int box, const std::vector<FieldChar>& chars);

// Kind 5: the text of box 0-4 (fields) or 5-6 (code lines).
std::string ComposeTaiwanField(int box, const std::vector<FieldChar>& chars);

// Kind 5: the fields the two code lines of 44 give (names, sex, country,
// birth, expiry, number); nothing when either line is not 44 long.
void DeriveTaiwanCodeFields(TravelDocSlots* slots);

}  // namespace mirrit::travel
