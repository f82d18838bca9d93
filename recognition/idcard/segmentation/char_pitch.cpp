#include <algorithm>
#include <array>
#include <cstdlib>

#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/segment_line.h"

namespace mirrit::idcard {
namespace {

constexpr int kPitchBins = 320;

SegmentBox BoxOf(const SegmentTable& t, int i) { return {t.left[i], t.top[i], t.right[i], t.bottom[i]}; }

// The height of the line's characters: the median height of the segments
// at least half the label height (0 when fewer than three are).
int CharacterHeight(const SegmentTable& t, int count, int label_height) {
  std::array<int, kMaxLineSegments> heights{};
  int n = 0;
  for (int i = 0; i < count && i < kMaxLineSegments; ++i)
    if (2 * t.height[i] >= label_height - 2) heights[static_cast<std::size_t>(n++)] = t.height[i];
  if (n < 3) return 0;
  std::nth_element(heights.begin(), heights.begin() + n / 2, heights.begin() + n);
  return heights[static_cast<std::size_t>(n / 2)];
}

}  // namespace

// SegmentLine copies the last segment's geometry into this many entries
// after it.
constexpr int kSentinelSegments = 10;

void EstimateCharPitch(SegmentationContext& ctx, int count) {
  SegmentTable& t = ctx.segments;
  std::array<int, kPitchBins> bins{};
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    const int w = t.width[i], h = t.height[i];
    const bool measured = !(w >= 30 && h >= 30) && h > 8;
    t.code[i] = static_cast<int16_t>(measured ? ClassifySegmentCode(ctx, i, i, BoxOf(t, i), 0) : 0);
    if (10 * w < 12 * h && w > widest) widest = w;
    if ((2 * w > h || w >= 24) && w < 300 && w >= 0 && t.code[i] == 0) ++bins[static_cast<std::size_t>(w)];
  }
  // The entries after the last segment copy its geometry; they hold no
  // mark, not the marks a longer line read before left there.
  for (int i = count; i < count + kSentinelSegments && i < kSegmentTableSize; ++i) t.code[static_cast<std::size_t>(i)] = 0;
  std::array<int, kPitchBins> smooth{};
  for (int b = 10; b < 290; ++b) {
    if (bins[static_cast<std::size_t>(b)] == 0) continue;
    for (int x = b - b / 10; x <= b + b / 10; ++x)
      smooth[static_cast<std::size_t>(b)] += bins[static_cast<std::size_t>(x)];
  }
  // The last of equal peaks; an empty histogram peaks at 0 on width 16.
  int f = 16;
  for (int b = 16; b < 300; ++b)
    if (smooth[static_cast<std::size_t>(b)] > 0 && smooth[static_cast<std::size_t>(b)] >= smooth[static_cast<std::size_t>(f)])
      f = b;
  int l = f + 5 < 300 ? f + 5 : 299;
  for (int b = f + 5; b < 300; ++b)
    if (smooth[static_cast<std::size_t>(b)] >= smooth[static_cast<std::size_t>(l)]) l = b;
  const int first_peak = smooth[static_cast<std::size_t>(f)];
  const int second_peak = smooth[static_cast<std::size_t>(l)];
  if (10 * l >= 13 * f && 2 * second_peak > first_peak && second_peak > 3) f = l;
  const int peak = smooth[static_cast<std::size_t>(f)];
  const int label_height = ctx.line.label_height;
  // Hanzi are about square, so the pitch falls back to the height of the
  // line's characters. The label is taller than they are (the line box
  // carries a margin), so its height stands in only when too few tall
  // segments give a measured one.
  const int char_height = CharacterHeight(t, count, label_height);
  int pitch = f;
  if (peak <= 2 && std::abs(label_height - f - 2) > 5 && count > 5)
    pitch = char_height > 0 ? char_height : label_height - 2;
  if (pitch <= 5) pitch = label_height - 2;
  if (widest < kPitchBins && pitch < widest && smooth[static_cast<std::size_t>(widest)] >= peak - 3 &&
      smooth[static_cast<std::size_t>(widest)] > 7)
    pitch = widest;
  // A peak below 17/20 of the character height counts pieces or smaller
  // print, not the line's characters. Measured on rendered card lines (the
  // peak over the character height): whole print of one size 0.89-1.1; a
  // print whose hanzi break into halves 0.5-0.57, short lines of left and
  // right parts up to 0.72; lines whose peak falls on a smaller label 0.75-0.82.
  if (20 * pitch < 17 * char_height) pitch = char_height;
  ctx.line.hub.pitch = pitch;
}

}  // namespace mirrit::idcard
