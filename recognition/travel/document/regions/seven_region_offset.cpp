/*
 * Holds one column offset shared by every caller, 180 at first; 300 is stored as 250.
 */
#include "recognition/travel/document/regions/seven_region_offset.h"

#include <algorithm>

namespace mirrit::travel {
namespace {

int offset = 180;

}  // namespace

int SevenRegionLeftOffset() { return offset; }
void SetSevenRegionLeftOffset(int value) { offset = std::clamp(value, 180, 250); }

}  // namespace mirrit::travel
