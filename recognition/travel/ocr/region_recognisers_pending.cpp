// Placeholder until the region recognisers are in place: no region can be
// read yet, so every call answers -1 and leaves the record empty.
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {

int RecogFieldRegion(const uint8_t*, int, const RegionBox&, RegionTextLines* lines, int, int) {
  if (lines != nullptr) lines->slot[0].line_count = 0;
  return -1;
}

}  // namespace mirrit::travel
