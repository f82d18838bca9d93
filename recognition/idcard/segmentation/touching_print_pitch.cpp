/*
 * Adds cut columns at even steps to a list the caller owns. Each cut is the last column of the
 * cell on its left, hence the -1 when counting from the left end. A column next to one already
 * listed is dropped, so what was added earlier wins. The list is sorted once the columns are in;
 * an early return leaves it as it was. LineHanziPitch supplies a step measured from the records,
 * and its 0 makes AddLinePitchColumns add nothing.
 */
#include "recognition/idcard/segmentation/touching_print_pitch.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::touching {
using shared::IsHanziClass;

namespace {

// A column not within a column of one already there.
void AddColumn(std::vector<int>& cuts, int x) {
  if (std::none_of(cuts.begin(), cuts.end(), [x](int c) { return std::abs(c - x) < 2; })) cuts.push_back(x);
}

// A digit of the cards' faces, with its gap, is half to two thirds of a
// hanzi wide (hundredths of the line's hanzi width).
constexpr int kDigitPitchHundredths[] = {50, 55, 60, 65};

// Hanzi whose steps give the line's pitch: 0.8-1.2 of a hanzi wide (tenths).
constexpr int kWholeLowTenths = 8, kWholeHighTenths = 12;
constexpr std::size_t kFewestSteps = 2;

}  // namespace

void AddPitchColumns(const Span& span, int hw, std::vector<int>& cuts) {
  const int width = span.right - span.left + 1;
  // Rounds to the nearest count: 100 columns at hw 40 give 3 hanzi, cut at left + 32 and left +
  // 66, so cells of 33, 34 and 33. Under one and a half widths the count is at most 1 and nothing
  // is cut.
  const int hanzi = hw > 0 ? (width + hw / 2) / hw : 0;
  for (int k = 1; k < hanzi; ++k) AddColumn(cuts, span.left + (k * width + hanzi / 2) / hanzi - 1);
  std::sort(cuts.begin(), cuts.end());
}

void AddDigitPitchColumns(const Span& span, int hw, std::vector<int>& cuts) {
  const int margin = hw / 8;
  for (const int hundredths : kDigitPitchHundredths) {
    const int pitch = (hundredths * hw + 50) / 100;
    // A step of 0 would keep the loops below from ever ending.
    if (pitch <= 0) continue;
    for (int x = span.left + pitch - 1; x < span.right - margin; x += pitch) AddColumn(cuts, x);
    for (int x = span.right - pitch; x > span.left + margin; x -= pitch) AddColumn(cuts, x);
  }
  std::sort(cuts.begin(), cuts.end());
}

int LineHanziPitch(const CharRecordList& list, int hw) {
  const auto whole = [hw](const CharRecord& r) {
    return IsHanziClass(r.classes[0]) && r.scores[0] < kSuspectScore && 10 * r.width >= kWholeLowTenths * hw &&
           10 * r.width <= kWholeHighTenths * hw;
  };
  std::vector<int> steps;
  for (int k = 0; k + 1 < list.count; ++k) {
    const CharRecord& a = list.records[static_cast<std::size_t>(k)];
    const CharRecord& b = list.records[static_cast<std::size_t>(k + 1)];
    // Only records next to each other in the list count, so a poor or joined one between two hanzi
    // breaks the chain instead of doubling a step.
    if (whole(a) && whole(b)) steps.push_back(b.left - a.left);
  }
  if (steps.size() < kFewestSteps) return 0;
  // With an even number of steps this takes the upper middle one: 40 and 44 give 44.
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
  return steps[steps.size() / 2];
}

void AddLinePitchColumns(const Span& span, int pitch, int hw, std::vector<int>& cuts) {
  // For a positive hw this also turns away a pitch of 0, on which the loops would not advance.
  if (2 * pitch < hw) return;
  const int margin = hw / 2;
  for (int x = span.left + pitch - 1; x < span.right - margin; x += pitch) AddColumn(cuts, x);
  for (int x = span.right - pitch; x > span.left + margin; x -= pitch) AddColumn(cuts, x);
  std::sort(cuts.begin(), cuts.end());
}

void AddHanziFromEachEnd(const Span& span, int hw, std::vector<int>& cuts) {
  // Something must remain between the two end hanzi: 100 columns at hw 40 leave 20. At 81 the two
  // cuts are neighbours and the second is dropped.
  if (hw <= 0 || span.right - span.left + 1 <= 2 * hw) return;
  AddColumn(cuts, span.left + hw - 1);
  AddColumn(cuts, span.right - hw);
  std::sort(cuts.begin(), cuts.end());
}

}  // namespace mirrit::idcard::touching
