#include "recognition/idcard/segmentation/number_cells_in_doubt.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/idcard/segmentation/touching_print_number_places.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {

// A record more than this taller than the line's well-read digits (rows)
// is no digits run together; without such digits, a record at most nine
// tenths of the line's hanzi high may be.
constexpr int kDigitHeightSlack = 2;
constexpr int kNoDigitHeightTenths = 9;

std::vector<int> ClassesOf(std::initializer_list<const char*> texts) {
  std::vector<int> c;
  for (const char* t : texts)
    if (const auto k = shared::ClassesOfText(t); k && k->size() == 1) c.push_back((*k)[0]);
  return c;
}

bool In(const std::vector<int>& classes, int c) {
  return std::find(classes.begin(), classes.end(), c) != classes.end();
}

// A number's unit words: never digits run together.
const std::vector<int>& UnitWords() {
  static const std::vector<int> c = ClassesOf({"号", "栋", "幢", "单", "元", "室", "组", "楼", "层", "户"});
  return c;
}

int ClassAt(const CharRecordList& list, int i) {
  return i >= 0 && i < list.count ? list.records[static_cast<std::size_t>(i)].classes[0] : -1;
}

// The median height of the line's digits read well (at least half a
// hanzi high); 0 when there is none.
int DigitHeight(const CharRecordList& list, int hw) {
  std::vector<int> heights;
  for (int k = 0; k < list.count; ++k) {
    const CharRecord& r = list.records[static_cast<std::size_t>(k)];
    if (IsDigit(r.classes[0]) && r.scores[0] < touching::kSuspectScore && 2 * r.height >= hw)
      heights.push_back(r.height);
  }
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
  return heights[heights.size() / 2];
}

// Whether record i stands where a number's digits stand: after a digit or
// after what a number follows, or before a digit, what a number ends with
// or the line's end.
bool NumberPlace(const CharRecordList& list, int i) {
  const int before = ClassAt(list, i - 1);
  return IsDigit(before) || touching::IsNumberLeader(before) || touching::NumberEndsWell(ClassAt(list, i + 1));
}

// Whether an address allows no hanzi at record i: after what a
// building's, unit's or room's number follows and before a digit, what a
// number ends with or the line's end (单元螂室).
bool NoHanziAllowed(const CharRecordList& list, int i) {
  return touching::IsNumberLeader(ClassAt(list, i - 1)) && touching::NumberEndsWell(ClassAt(list, i + 1));
}

bool InDoubt(const CharRecordList& list, int i, int digit_height, int hanzi_height, int hw) {
  const CharRecord& r = list.records[static_cast<std::size_t>(i)];
  if (!IsHanziClass(r.classes[0]) || In(UnitWords(), r.classes[0]) || !NumberPlace(list, i)) return false;
  const bool digit_high = digit_height > 0 ? r.height <= digit_height + kDigitHeightSlack
                                           : 10 * r.height <= kNoDigitHeightTenths * hanzi_height;
  return (r.scores[0] >= touching::kPoorWholeScore && digit_high) || NoHanziAllowed(list, i) ||
         touching::UnitNumberJoined(list, i, hw);
}

// Whether record i stands in a number its own line closes: after what a
// number follows (单元螂室), or before digits up to what a number ends
// with (月1号 for 17号). A kind-1 line not yet known as an address may
// hold pieces of labels and dates read as hanzi beside digits too.
bool NumberClosed(const CharRecordList& list, int i) {
  if (touching::IsNumberLeader(ClassAt(list, i - 1))) return true;
  int j = i + 1;
  while (IsDigit(ClassAt(list, j))) ++j;
  return touching::IsNumberForm(ClassAt(list, j));
}

}  // namespace

bool HoldsNumberCellInDoubt(const CharRecordList& list) {
  const mends::LineHanzi line = mends::LineHanziSize(list);
  const int hw = std::min(line.width, line.height);
  if (hw <= 0) return false;
  const int digit_height = DigitHeight(list, hw);
  for (int i = 0; i < list.count; ++i)
    if (InDoubt(list, i, digit_height, line.height, hw) && NumberClosed(list, i)) return true;
  return false;
}

}  // namespace mirrit::idcard
