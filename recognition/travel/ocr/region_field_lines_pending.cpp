// Stand-in until the field-strip reader is built: a field region yields no
// text lines.
#include "recognition/travel/ocr/region_field_lines.h"

namespace mirrit::travel {

void RecogRegionFieldLines(int16_t*, int, int, RegionTextLines* lines, int) { lines->slot[0].line_count = 0; }

}  // namespace mirrit::travel
