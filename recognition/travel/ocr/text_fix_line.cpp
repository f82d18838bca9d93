// The character fixes by context of a text region's lines, pass after pass.
#include <algorithm>

#include "recognition/travel/ocr/latin_reread.h"
#include "recognition/travel/ocr/region_text_steps.h"
#include "recognition/travel/ocr/text_fix_rules.h"

namespace mirrit::travel {
namespace {

using Pass = void (*)(LineUnits&);

constexpr Pass kLinePasses[] = {FixAsciiChars, FixMixedChars, FixDigitLetterChars, FixBracketsAndColons};

}  // namespace

void FixLineChars(RegionTextLines* lines) {
  if (lines == nullptr) return;
  const int count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  for (int l = 0; l < count; ++l) {
    TextLineSlot& slot = lines->slot[l];
    if (SlotCharCount(slot) <= 1 || slot.line_width >= kWideTextWidth) continue;
    LineUnits units(slot);
    for (const Pass pass : kLinePasses) pass(units);
  }
}

}  // namespace mirrit::travel
