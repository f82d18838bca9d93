#include "recognition/idcard/segmentation/record_mend_helpers.h"

#include <algorithm>

#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::mends {
using shared::IsHanziClass;

// One cut between each two neighbouring segments of first..last.
std::vector<RecordCut> CutsBetweenSegments(const SegmentationContext& ctx, int first, int last) {
  std::vector<RecordCut> cuts;
  for (int cut = first; cut < last; ++cut)
    cuts.push_back({ctx.segments.right[static_cast<std::size_t>(cut)], cut,
                    ctx.segments.left[static_cast<std::size_t>(cut + 1)], cut + 1});
  return cuts;
}

namespace {

// A name of two hanzi whose first is broken keeps one whole: enough to
// measure the line by.
constexpr std::size_t kFewestHanzi = 1;

int Median(std::vector<int>& v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

LineHanzi LineHanziSize(const CharRecordList& list) {
  std::vector<int> widths, heights;
  for (int i = 0; i < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    if (!IsHanziClass(r.classes[0]) || 4 * r.width < 3 * r.height) continue;
    widths.push_back(r.width);
    heights.push_back(r.height);
  }
  if (widths.size() < kFewestHanzi) return {};
  return {Median(widths), Median(heights)};
}

// The first and last segment reaching into columns left..right; false when
// none does.
bool SegmentsUnder(const SegmentationContext& ctx, int segment_count, int left, int right, int& first, int& last) {
  first = last = -1;
  for (int s = 0; s < segment_count; ++s) {
    const auto i = static_cast<std::size_t>(s);
    if (ctx.segments.right[i] < left || ctx.segments.left[i] > right) continue;
    if (first < 0) first = s;
    last = s;
  }
  return first >= 0;
}

// The first and last segment whose left column lies in left..right; false
// when none does.
bool SegmentsStartingIn(const SegmentationContext& ctx, int segment_count, int left, int right, int& first, int& last) {
  first = last = -1;
  for (int s = 0; s < segment_count; ++s) {
    const int l = ctx.segments.left[static_cast<std::size_t>(s)];
    if (l < left || l > right) continue;
    if (first < 0) first = s;
    last = s;
  }
  return first >= 0;
}

SegmentBox BoxOf(int left, int top, int right, int bottom) {
  return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
          static_cast<int16_t>(bottom)};
}

CharRecord RecordOf(const SegmentBox& b, const BoxResult& result) {
  CharRecord r{};
  r.left = static_cast<uint16_t>(b.left);
  r.top = static_cast<uint16_t>(b.top);
  r.width = static_cast<uint16_t>(b.right - b.left + 1);
  r.height = static_cast<uint16_t>(b.bottom - b.top + 1);
  for (std::size_t k = 0; k < r.classes.size(); ++k) {
    r.classes[k] = static_cast<int16_t>(result.classes[k]);
    r.scores[k] = static_cast<int16_t>(std::clamp(result.scores[k], 0, 32767));
  }
  r.has_glyph = result.has_vector;
  if (r.has_glyph) r.glyph = result.vector;
  return r;
}

void EraseRecord(CharRecordList& list, int at) {
  for (int k = at; k + 1 < list.count; ++k)
    list.records[static_cast<std::size_t>(k)] = list.records[static_cast<std::size_t>(k + 1)];
  --list.count;
}

void InsertRecord(CharRecordList& list, int at, const CharRecord& r) {
  for (int k = list.count; k > at; --k)
    list.records[static_cast<std::size_t>(k)] = list.records[static_cast<std::size_t>(k - 1)];
  list.records[static_cast<std::size_t>(at)] = r;
  ++list.count;
}

// The ink of segment `segment` in column x, rows top..bottom.
int ColumnInk(const SegmentationContext& ctx, int segment, int x, int top, int bottom) {
  const LineReadingState& line = ctx.line;
  int ink = 0;
  for (int y = std::max(0, top); y <= std::min(bottom, line.label_height - 1); ++y)
    ink += line.labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(line.label_width) +
                       static_cast<std::size_t>(x)] == segment + 1;
  return ink;
}

// The column of least ink of segments first..last within columns
// from..to, rows top..bottom; -1 without labels.
int LeastInkColumn(const SegmentationContext& ctx, int first, int last, int from, int to, int top, int bottom) {
  if (ctx.line.labels == nullptr || to >= ctx.line.label_width || from < 0) return -1;
  int least = 1 << 20, at = -1;
  for (int x = from; x <= to; ++x) {
    int ink = 0;
    for (int s = first; s <= last; ++s) ink += ColumnInk(ctx, s, x, top, bottom);
    if (ink < least) {
      least = ink;
      at = x;
    }
  }
  return at;
}

}  // namespace mirrit::idcard::mends
