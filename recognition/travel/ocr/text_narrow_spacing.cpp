// Spaces between the words of Latin runs in narrow regions, where the line
// reader gives the characters without them: a gap well above the run's
// typical gap is a space.
#include <algorithm>
#include <vector>

#include "recognition/shared/numeric_helpers.h"
#include "recognition/travel/characters/char_predicates.h"
#include "recognition/travel/ocr/region_line_units.h"
#include "recognition/travel/ocr/region_text_steps.h"

namespace mirrit::travel {
using shared::RoundToInt;

namespace {

// Two units have a single gap, which would be its own average, so there is nothing to compare it
// with.
constexpr int kShortestRun = 3;

// Hanzi, punctuation and existing spaces end a run, so gaps beside them are not measured.
bool IsRunUnit(const LineUnits& u, int k) { return u.Ascii(k) && IsAlnumChar(u.First(k)); }

// A "1" beside a digit sits apart from it more than letters do.
bool IsOneBesideDigit(const LineUnits& u, int j) {
  const int c = u.First(j), p = u.First(j - 1);
  return (c == '1' && IsDigitChar(p)) || (p == '1' && IsDigitChar(c));
}

}  // namespace

// Averages twice so that word gaps do not raise the result. Gaps 2, 3, 2 and 13 have a mean of 5;
// 13 is not below 10 and drops out, and the rest give 2. Returns -1 when nothing is kept, as when
// every gap is 0.
int TypicalGap(const int* gaps, int count) {
  if (count <= 0) return -1;
  float sum = 0;
  for (int k = 0; k < count; ++k) sum += static_cast<float>(gaps[k]);
  const int mean = RoundToInt(sum / static_cast<float>(count));
  float kept = 0;
  int n = 0;
  for (int k = 0; k < count; ++k)
    if (gaps[k] < 2 * mean) {
      kept += static_cast<float>(gaps[k]);
      ++n;
    }
  return n == 0 ? -1 : RoundToInt(kept / static_cast<float>(n));
}

namespace {

bool SpaceBefore(const LineUnits& u, int start, int j, const int* gaps, int e) {
  const int gap = gaps[j - start - 1];
  // Without a usable typical gap, a fixed limit decides: 10 columns or more make a space.
  if (e <= 0) return gap > 9;
  // In effect a typical gap of 1 needs at least 5, 2 or 3 needs 6, and 4 needs 8. An excess of 30
  // is always enough.
  const bool wide = gap - e >= 30 || (gap >= 2 * e && gap >= 4 && !(e <= 1 && gap < 5) && !(gap <= 5 && e > 1));
  if (!wide) return false;
  if (!IsOneBesideDigit(u, j)) return true;
  // Around a 1 the limits are higher: with a typical gap of 3, a gap of 8 is still close, while 9
  // is a space unless the gap before it is at least 18. The second unit of a run is allowed a
  // little more.
  const int before = j - start >= 2 ? gaps[j - start - 2] : 0;
  const bool close = (gap < 3 * e && gap < 9) || (j - 1 == start && gap < 3 * e && gap < 11) ||
                     (u.First(j) == '1' && IsDigitChar(u.First(j - 1)) && 2 * gap < 5 * e && gap < 9) ||
                     before >= 2 * gap;
  return !close;
}

// Marks the places first and rebuilds the line afterwards, so all gaps are measured on the
// unchanged characters.
void SpaceLine(RegionTextLines* lines, int line) {
  TextLineSlot& slot = lines->slot[line];
  const LineUnits u(slot);
  const int n = u.Count();
  bool space[kTextLineCharRoom] = {};
  int longest = 0;
  for (int k = 0, run = 0; k < n; ++k) {
    run = IsRunUnit(u, k) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  if (longest <= 2) return;
  int spaces = 0;
  for (int start = 0; start < n;) {
    if (!IsRunUnit(u, start)) {
      ++start;
      continue;
    }
    int end = start;
    while (end + 1 < n && IsRunUnit(u, end + 1)) ++end;
    if (end - start + 1 >= kShortestRun) {
      int gaps[kTextLineCharRoom];
      // Entry j - start - 1 holds the gap before unit j; SpaceBefore relies on the same indexing.
      for (int j = start + 1; j <= end; ++j) gaps[j - start - 1] = u.L(j) - u.R(j - 1);
      const int e = TypicalGap(gaps, end - start);
      for (int j = start + 1; j <= end; ++j)
        if (SpaceBefore(u, start, j, gaps, e)) {
          space[j] = true;
          ++spaces;
        }
    }
    start = end + 1;
  }
  if (spaces == 0) return;
  // The work slot is scratch room: its characters are overwritten, then copied back.
  TextLineSlot& work = lines->slot[kRegionWorkSlot];
  int out = 0;
  for (int k = 0; k < n && out < kTextLineCharRoom; ++k) {
    // A space is added only if the character after it still fits. Characters beyond the room are
    // cut off at the end.
    if (space[k] && out + 1 < kTextLineCharRoom) {
      // k is at least 1 here, because the first unit of a run is never marked.
      const TextLineChar& prev = slot.ch[k - 1];
      TextLineChar s{};
      // The space fills the gap exactly: between a right edge of 40 and a left edge of 48 it
      // covers 41 to 47, 7 wide.
      s.left = static_cast<int16_t>(prev.right + 1);
      s.right = static_cast<int16_t>(slot.ch[k].left - 1);
      s.top = prev.top;
      s.bottom = prev.bottom;
      s.width = static_cast<int16_t>(s.right - s.left + 1);
      s.height = static_cast<int16_t>(s.bottom - s.top + 1);
      s.code[0] = static_cast<int16_t>(AsciiCode(' '));
      s.kind = 'A';
      work.ch[out++] = s;
    }
    work.ch[out++] = slot.ch[k];
  }
  std::copy(work.ch, work.ch + out, slot.ch);
  slot.char_count = static_cast<int16_t>(out);
}

}  // namespace

void FixNarrowRegionLines(RegionTextLines* lines) {
  if (lines == nullptr) return;
  const int count = std::clamp<int>(lines->slot[0].line_count, 0, kRegionMaxLines);
  for (int l = 0; l < count; ++l)
    if (SlotCharCount(lines->slot[l]) > 1) SpaceLine(lines, l);
}

}  // namespace mirrit::travel
