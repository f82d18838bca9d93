/*
 * Measures the segments from the current one on as joined boxes, and looks for a blank row that
 * parts the ink of a run of segments. ComputeSpans writes its widths, heights and distances into
 * the line's hub state and must run again for each segment, since the figures hold for one q only.
 * The two split-row searches change nothing: each checks its window, then both share one
 * row-by-row walk over the label image, from opposite ends.
 */
#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/segment_line.h"

namespace mirrit::idcard {

void ComputeSpans(SegmentationContext& ctx, int q, int count, int hanzi_width, int pitch) {
  HubState& hub = ctx.line.hub;
  hub.spans = SpanStatistics{};
  for (SpanTrial& t : hub.trials) t.made = false;
  for (int k = 2; k <= kMaxSpan; ++k) {
    // Spans stay inside the line: with 5 segments and q at 3 only the span of two is filled, and
    // at q 4 none.
    if (q + k - 1 >= count) break;
    const SegmentBox b = UnionSegmentBox(ctx.segments, q, q + k - 1);
    const auto i = static_cast<std::size_t>(k);
    hub.spans.valid[i] = true;
    hub.spans.width[i] = b.right - b.left + 1;
    hub.spans.height[i] = b.bottom - b.top + 1;
    hub.spans.top[i] = b.top;
    hub.spans.bottom[i] = b.bottom;
    hub.spans.hanzi_diff[i] = std::abs(hub.spans.width[i] - hanzi_width);
  }
  // For the line's last segment no pair was measured, so this difference means something only
  // where valid[2] is set.
  hub.spans.pair_pitch_diff = std::abs(hub.spans.width[2] - pitch);
  const int w = ctx.segments.width[static_cast<std::size_t>(std::clamp(q, 0, kSegmentTableSize - 1))];
  hub.spans.single_hanzi_diff = std::abs(w - hanzi_width);
  hub.spans.single_pitch_diff = std::abs(w - pitch);
}

namespace {

// Label pixels of segments first..last in one row of the window.
int RowCount(const LineReadingState& line, int first, int last, const SegmentBox& b, int row) {
  int n = 0;
  for (int x = b.left; x <= b.right; ++x) {
    const int v = line.labels[static_cast<std::size_t>(row) * line.label_width + x];
    // Segment n is drawn with label n + 1, so 0 belongs to no segment; for first = last = 3 only
    // label 4 counts.
    if (v >= first + 1 && v <= last + 1) ++n;
  }
  return n;
}

bool InsideLabels(const LineReadingState& line, const SegmentBox& b) {
  return line.labels != nullptr && b.left >= 0 && b.top >= 0 && b.right < line.label_width &&
         b.bottom < line.label_height;
}

// The first empty row after ink, with ink again later, walking `step` from
// `start` over `rows` rows; answers its offset.
int SplitRow(const LineReadingState& line, int first, int last, const SegmentBox& b, int start, int step, int rows) {
  bool inked = false;
  for (int k = 0; k < rows; ++k) {
    const int n = RowCount(line, first, last, b, start + step * k);
    if (n > 0) {
      inked = true;
      continue;
    }
    if (!inked) continue;
    // Blank rows count only between ink: rows ink, ink, blank, ink answer 2. An answer is at least
    // 1, which leaves 0 free for "none".
    for (int j = k + 1; j < rows; ++j)
      if (RowCount(line, first, last, b, start + step * j) > 0) return k;
    return 0;
  }
  return 0;
}

}  // namespace

int FindSplitRowFromTop(const SegmentationContext& ctx, int first, int last, SegmentBox b) {
  const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
  if (w <= 2 || h < 8 || h > 240 || !InsideLabels(ctx.line, b)) return 0;
  return SplitRow(ctx.line, first, last, b, b.top, 1, h);
}

int FindSplitRowFromBottom(const SegmentationContext& ctx, int first, int last, SegmentBox b) {
  const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
  if (w <= 7 || h < 8 || h > 200 || !InsideLabels(ctx.line, b)) return 0;
  // The walk goes upwards, so the offset counts from the bottom row.
  return SplitRow(ctx.line, first, last, b, b.bottom, -1, h);
}

}  // namespace mirrit::idcard
