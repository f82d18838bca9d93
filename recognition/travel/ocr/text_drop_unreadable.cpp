// What the text of a printed region cannot hold is removed: lone marks,
// small letters and punctuation that the re-reading and the fixes left.
#include <algorithm>

#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/ocr/region_line_units.h"
#include "recognition/travel/ocr/region_text_steps.h"

namespace mirrit::travel {
namespace {

// A Latin character the text keeps: capitals, digits, "/" and "<".
bool IsKeptLatin(int c) { return IsUpperChar(c) || IsDigitChar(c) || c == '/' || c == '<'; }

// Units with a byte of 0x80 or more are Chinese and stay, whatever their
// second byte (GBK second bytes start at 0x40).
bool IsDroppedUnit(const LineUnits& u, int k) {
  if (u.First(k) == 0 || u.Chinese(k)) return false;
  return !IsKeptLatin(u.Second(k));
}

void DropLineChars(TextLineSlot& slot) {
  const LineUnits u(slot);
  const int n = u.Count();
  if (n <= 1 && (n == 0 || u.First(0) == 0xA1 || u.Ascii(0))) {
    slot.char_count = 0;
    return;
  }
  int out = 0;
  for (int k = 0; k < n; ++k)
    if (!IsDroppedUnit(u, k)) slot.ch[out++] = slot.ch[k];
  slot.char_count = static_cast<int16_t>(out);
}

}  // namespace

void DropUnreadableChars(RegionTextLines* lines) {
  if (lines == nullptr) return;
  const int count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  for (int l = 0; l < count; ++l) DropLineChars(lines->slot[l]);
}

}  // namespace mirrit::travel
