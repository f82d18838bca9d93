// Three dots (or three quotes) read one after another on the same rows are
// one ellipsis.
#include <algorithm>

#include "recognition/travel/ocr/region_line_units.h"
#include "recognition/travel/ocr/region_text_steps.h"

namespace mirrit::travel {
namespace {

constexpr uint16_t kEllipsis = Gbk(0xA1AD);
constexpr int kRowSlack = 3;

// Dots and quotes are tested as separate kinds, so a mix of the two is no run. The caller must
// keep k + 2 inside the line.
bool IsDotRun(const LineUnits& u, int k) {
  for (const int c : {'.', '\''}) {
    if (!(u.AsciiIs(k, c) && u.AsciiIs(k + 1, c) && u.AsciiIs(k + 2, c))) continue;
    const int top_low = std::min({u.T(k), u.T(k + 1), u.T(k + 2)});
    const int top_high = std::max({u.T(k), u.T(k + 1), u.T(k + 2)});
    const int bottom_low = std::min({u.B(k), u.B(k + 1), u.B(k + 2)});
    const int bottom_high = std::max({u.B(k), u.B(k + 1), u.B(k + 2)});
    // Tops and bottoms are held to the slack separately: tops 10, 12 and 13 pass, while 10, 12 and
    // 14 fail.
    return top_high - top_low <= kRowSlack && bottom_high - bottom_low <= kRowSlack;
  }
  return false;
}

// The bound is read afresh at each turn because a merge shortens the line by two. After a merge k
// moves past the new ellipsis, so six dots become two ellipses.
void MergeLineEllipsis(TextLineSlot& slot) {
  for (int k = 0; k + 2 < SlotCharCount(slot); ++k) {
    LineUnits u(slot);
    if (!IsDotRun(u, k)) continue;
    TextLineChar& c = slot.ch[k];
    c.right = slot.ch[k + 2].right;
    c.top = static_cast<int16_t>(std::min({u.T(k), u.T(k + 1), u.T(k + 2)}));
    c.bottom = static_cast<int16_t>(std::max({u.B(k), u.B(k + 1), u.B(k + 2)}));
    // Width and height follow from the joined box, so they come after its edges are set.
    c.width = static_cast<int16_t>(c.right - c.left + 1);
    c.height = static_cast<int16_t>(c.bottom - c.top + 1);
    c.code[0] = static_cast<int16_t>(kEllipsis);
    const int n = SlotCharCount(slot);
    // Closes the gap of two: with n = 5 and k = 1, character 4 moves to place 2 and three remain.
    std::copy(slot.ch + k + 3, slot.ch + n, slot.ch + k + 1);
    slot.char_count = static_cast<int16_t>(n - 2);
  }
}

}  // namespace

void MergeEllipsis(RegionTextLines* lines) {
  if (lines == nullptr) return;
  const int count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  for (int l = 0; l < count; ++l) MergeLineEllipsis(lines->slot[l]);
}

}  // namespace mirrit::travel
