// Stand-ins until the word marks, the Latin re-reading and the character
// fixes of text regions are built: the lines stay as the field-line reader
// left them.
#include "recognition/travel/ocr/region_text_steps.h"

namespace mirrit::travel {

void MarkKnownWords(RegionTextLines*) {}
int RereadLatinLines(int16_t*, int, int, RegionTextLines* lines, int, int, int) { return lines->slot[0].line_count; }
void DropUnreadableChars(RegionTextLines*) {}
void FixNarrowRegionLines(RegionTextLines*) {}
void FixLineQuotesAndSigns(RegionTextLines*) {}

}  // namespace mirrit::travel
