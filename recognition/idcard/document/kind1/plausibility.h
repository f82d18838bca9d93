// Whether assembled fields look like a card front read the right way up,
// and where the portrait lies judging by the fields.
#pragma once

#include <cstdint>

#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard {

// Points for the fields that have the shape of their kind (name 3,
// ID number 4, the others 1 each); fewer than 3 means the reading failed.
int PlausibilityScore(const IdCardFields& fields);
inline constexpr int kPlausibleScore = 3;

// The portrait's box (left, right, top, bottom) estimated from the name,
// sex, birth-date and validity lines, in straightened-image pixels of a
// page `straight_height` rows high; nullopt-like: false when no line has a
// position.
bool PortraitFromFields(const IdCardFields& fields, int32_t straight_height, FieldBox* box);

}  // namespace mirrit::idcard
