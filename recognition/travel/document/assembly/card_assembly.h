// The field rules of the four card kinds without an export (kinds 6 to 9).
#pragma once

#include <string>
#include <vector>

#include "recognition/travel/document/assembly/field_reading.h"

namespace mirrit::travel {

// The text box `box` of the card kind (6-9) adds to `text` (which holds
// the slot's text so far when the box is appended to it).
void ComposeCardField(int kind, int box, const std::vector<FieldChar>& chars, SlotText& text);

}  // namespace mirrit::travel
