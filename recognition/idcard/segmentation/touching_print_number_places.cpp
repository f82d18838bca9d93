/*
 * Tests one record's class, width and score, with the classes beside it, for signs of a number's
 * joined digits. Nothing is changed; a lower score is a better reading, and widths are compared in
 * tenths of the hanzi width. DigitsMayStandAt checks the index, then accepts whatever the three
 * tests before it accept, and only then weighs score and neighbours. The two tests for poor
 * readings stand apart and leave the index to the caller.
 */
#include "recognition/idcard/segmentation/touching_print_number_places.h"

#include <vector>

#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::touching {
using shared::IsHanziClass;

bool UnitNumberJoined(const CharRecordList& list, int i, int hw) {
  static const int yuan = shared::ClassesOfText("元")->front();
  return i + 1 < list.count && list.records[static_cast<std::size_t>(i + 1)].classes[0] == yuan &&
         10 * list.records[static_cast<std::size_t>(i)].width >= kWideTenths * hw;
}

// The first record is read with no look at the count, so the list must hold one when i is 0.
bool WrappedNumberJoined(const SegmentationContext& ctx, int i, int hw) {
  const std::vector<int>& before = ctx.line.previous_classes;
  return i == 0 && !before.empty() && IsDigit(before.back()) &&
         10 * ctx.line.records.records[0].width >= kWideTenths * hw;
}

bool HanziOutOfPlace(const SegmentationContext& ctx, int i) {
  const CharRecordList& list = ctx.line.records;
  if (!ctx.line.address_line || i < 1 || i >= list.count) return false;
  const int c = list.records[static_cast<std::size_t>(i)].classes[0];
  const int before = list.records[static_cast<std::size_t>(i - 1)].classes[0];
  // The -1 stands for the line's end, so a last record needs no neighbour to be judged.
  const int after = i + 1 < list.count ? list.records[static_cast<std::size_t>(i + 1)].classes[0] : -1;
  return IsHanziClass(c) && !IsNumberForm(c) && !IsNumberLeader(c) && IsNumberLeader(before) && NumberEndsWell(after);
}

bool DigitsMayStandAt(const SegmentationContext& ctx, int i, int hw) {
  const CharRecordList& list = ctx.line.records;
  if (!ctx.line.address_line || i < 0 || i >= list.count) return false;
  const CharRecord& r = list.records[static_cast<std::size_t>(i)];
  if (UnitNumberJoined(list, i, hw) || WrappedNumberJoined(ctx, i, hw) || HanziOutOfPlace(ctx, i)) return true;
  // This follows the three tests above because they hold however well the record reads. With hw
  // 40, a well-read record 67 wide stops here (670 < 680), while one 68 wide goes on to its
  // neighbours.
  if (r.scores[0] < kGoodHanziScore && 10 * r.width < kTwoHanziTenths * hw) return false;
  if (i > 0 && IsDigit(list.records[static_cast<std::size_t>(i - 1)].classes[0])) return true;
  // The last record must return here, before the next one is read.
  if (i + 1 == list.count) return true;
  const int next = list.records[static_cast<std::size_t>(i + 1)].classes[0];
  return IsDigit(next) || IsNumberForm(next);
}

bool PoorBeforeNumberForm(const CharRecordList& list, int i) {
  if (i + 1 >= list.count) return false;
  const CharRecord& r = list.records[static_cast<std::size_t>(i)];
  // The limit is 140, not the 160 used beside a digit, so a 144 passes here but not there.
  return IsHanziClass(r.classes[0]) && r.scores[0] >= kSuspectScore &&
         IsNumberForm(list.records[static_cast<std::size_t>(i + 1)].classes[0]);
}

bool PoorBesideDigit(const SegmentationContext& ctx, int i) {
  const CharRecordList& list = ctx.line.records;
  const CharRecord& r = list.records[static_cast<std::size_t>(i)];
  if (!ctx.line.address_line || !IsHanziClass(r.classes[0]) || r.scores[0] < kPoorWholeScore) return false;
  return (i > 0 && IsDigit(list.records[static_cast<std::size_t>(i - 1)].classes[0])) ||
         (i + 1 < list.count && IsDigit(list.records[static_cast<std::size_t>(i + 1)].classes[0]));
}

}  // namespace mirrit::idcard::touching
