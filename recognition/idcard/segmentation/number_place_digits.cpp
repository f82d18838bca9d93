#include "recognition/idcard/segmentation/number_place_digits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/record_mend_helpers.h"
#include "recognition/idcard/segmentation/segment_decision.h"
#include "recognition/idcard/segmentation/touching_print_cells.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::IsHanziClass;

namespace {
using namespace mends;     // NOLINT(google-build-using-namespace): the mends' own helpers
using namespace touching;  // NOLINT(google-build-using-namespace): the number forms

// Without two digits read well side by side, digits are taken to stand
// this far apart and this wide (tenths of the line's hanzi width).
constexpr int kDefaultPitchTenths = 6, kDefaultDigitTenths = 5;

int ClassAt(const SegmentationContext& ctx, int i) {
  const CharRecordList& list = ctx.line.records;
  if (i >= 0 && i < list.count) return list.records[static_cast<std::size_t>(i)].classes[0];
  if (i == -1 && !ctx.line.previous_classes.empty()) return ctx.line.previous_classes.back();
  return -1;
}

bool Narrow(const CharRecord& r, int hw) { return 10 * r.width < kNarrowTenths * hw; }

// Whether record i stands where an address allows only a number's digits.
bool DigitsOnlyPlace(const SegmentationContext& ctx, int i, int hw) {
  const CharRecordList& list = ctx.line.records;
  const int c = ClassAt(ctx, i);
  if (!IsHanziClass(c) || IsNumberForm(c) || IsNumberLeader(c) || !IsNumberLeader(ClassAt(ctx, i - 1))) return false;
  return i + 1 == list.count || NumberEndsWell(ClassAt(ctx, i + 1)) ||
         Narrow(list.records[static_cast<std::size_t>(i + 1)], hw);
}

// Whether a record is no whole hanzi of an address: narrower than any,
// wider than one, or read poorly (a word after a unit's number, read well
// and as wide as a hanzi, keeps).
bool NoWholeHanzi(const CharRecord& r, int hw) {
  if (Narrow(r, hw) || 10 * r.width >= kWideTenths * hw) return true;
  return r.scores[0] >= kPoorWholeScore;
}

// The line's digits: the median distance between the left columns of two
// neighbouring digits read well, and the median width of a digit read
// well.
struct DigitSetting {
  int pitch = 0, width = 0;
};
DigitSetting DigitSettingOf(const CharRecordList& list, int hw) {
  std::vector<int> pitches, widths;
  const auto good = [&](int k) {
    const CharRecord& r = list.records[static_cast<std::size_t>(k)];
    return IsDigit(r.classes[0]) && r.scores[0] < kSuspectScore;
  };
  for (int k = 0; k < list.count; ++k) {
    if (!good(k)) continue;
    widths.push_back(list.records[static_cast<std::size_t>(k)].width);
    if (k + 1 < list.count && good(k + 1))
      pitches.push_back(list.records[static_cast<std::size_t>(k + 1)].left -
                        list.records[static_cast<std::size_t>(k)].left);
  }
  const auto median = [](std::vector<int>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  DigitSetting s{hw * kDefaultPitchTenths / 10, hw * kDefaultDigitTenths / 10};
  if (!pitches.empty()) s.pitch = median(pitches);
  if (!widths.empty()) s.width = std::min(median(widths), s.pitch);
  return s;
}

// The last of the records from i on that are pieces of the record's last
// digit: digits after it read poorly and narrower than half the digits'
// pitch (1229 at a line's start read 月 and 1, 月 the 1 with the 2's left
// part, the 1 a 9 columns wide rest of the 2 read at 238 beside digits set
// 25 apart).
int LastPiece(const CharRecordList& list, int i, const DigitSetting& d) {
  int last = i;
  while (last + 1 < list.count) {
    const CharRecord& next = list.records[static_cast<std::size_t>(last + 1)];
    if (!IsDigit(next.classes[0]) || next.scores[0] < kSuspectScore || 2 * next.width >= d.pitch) break;
    ++last;
  }
  return last;
}

// Records i..last_record cut into the digits its width holds and read by the digit
// classifier; false, the records left alone, unless every cell reads as
// a digit.
bool ReadAsDigits(SegmentationContext& ctx, int segment_count, int i, int last_record, const DigitSetting& d, int hw) {
  CharRecordList& list = ctx.line.records;
  CharRecord r = list.records[static_cast<std::size_t>(i)];
  r.width = static_cast<uint16_t>(Right(list.records[static_cast<std::size_t>(last_record)]) - r.left + 1);
  for (int k = i + 1; k <= last_record; ++k) {
    const CharRecord& piece = list.records[static_cast<std::size_t>(k)];
    const int top = std::min(r.top, piece.top), bottom = std::max(Bottom(r), Bottom(piece));
    r.top = static_cast<uint16_t>(top);
    r.height = static_cast<uint16_t>(bottom - top + 1);
  }
  if (d.pitch <= 0) return false;
  const int gap = d.pitch - d.width;
  const int n = std::max(1, (r.width + gap + d.pitch / 2) / d.pitch);
  const int records = last_record - i + 1;
  if (list.count - records + n > kMaxCharRecords) return false;
  int first = 0, last = 0;
  if (!SegmentsUnder(ctx, segment_count, r.left, Right(r), first, last)) return false;
  // The cells' first columns: the record's left, each even cut moved to the
  // column of least ink within a quarter of the pitch, the record's end.
  std::vector<int> starts{r.left};
  for (int k = 1; k < n; ++k) {
    const int even = r.left + (k * (r.width + gap)) / n - (gap + 1) / 2;
    const int x = LeastInkColumn(ctx, first, last, std::max(starts.back() + 1, even - d.pitch / 4),
                                 std::min(Right(r) - 1, even + d.pitch / 4), r.top, Bottom(r));
    if (x < 0) return false;
    starts.push_back(x + 1);
  }
  starts.push_back(Right(r) + 1);
  std::vector<CharRecord> digits;
  for (int k = 0; k < n; ++k) {
    const int left = starts[static_cast<std::size_t>(k)], right = starts[static_cast<std::size_t>(k) + 1] - 1;
    int f = 0, l = 0;
    if (right < left || !SegmentsUnder(ctx, segment_count, left, right, f, l)) return false;
    BoxResult result;
    if (ClassifyDigitRange(ctx, f, l, BoxOf(left, r.top, right, Bottom(r)), result, 0) != 1) return false;
    const SegmentBox t = ctx.tight_box;
    if (!IsDigit(result.classes[0]) || result.scores[0] >= kPlaceDigitScore || 10 * Width(t) > kDigitHighTenths * hw ||
        2 * (t.bottom - t.top + 1) < hw)
      return false;
    digits.push_back(RecordOf(t, result));
  }
  for (int k = 0; k < records; ++k) EraseRecord(list, i);
  for (int k = 0; k < n; ++k) InsertRecord(list, i + k, digits[static_cast<std::size_t>(k)]);
  return true;
}

}  // namespace

int ReadNumberPlaceAsDigits(SegmentationContext& ctx, int segment_count) {
  if (!ctx.line.address_line || ctx.line.labels == nullptr || segment_count <= 0) return 0;
  const LineHanzi line = LineHanziSize(ctx.line.records);
  const int hw = std::min(line.width, line.height);
  if (hw <= 0) return 0;
  const DigitSetting d = DigitSettingOf(ctx.line.records, hw);
  int changed = 0;
  for (int i = 0; i < ctx.line.records.count; ++i) {
    const CharRecord& r = ctx.line.records.records[static_cast<std::size_t>(i)];
    if (!DigitsOnlyPlace(ctx, i, hw) || !NoWholeHanzi(r, hw)) continue;
    const int before = ctx.line.records.count;
    if (ReadAsDigits(ctx, segment_count, i, LastPiece(ctx.line.records, i, d), d, hw)) {
      ++changed;
      i += ctx.line.records.count - before;
    }
  }
  return changed;
}

}  // namespace mirrit::idcard
