#include <cstddef>
#include <cstdint>

#include "recognition/image/image_buffer.h"
#include "recognition/travel/document/dark_pixels.h"
#include "recognition/travel/document/deskew/page_deskew.h"

namespace mirrit::travel {
namespace {

// Print covers far less of a page than this share: a threshold darker than
// more of the pixels split paper from the glass around a document smaller
// than it, not print from paper.
inline constexpr int64_t kMostInkPercent = 15;

// The level with the best between-class score among the darkest 40 % of
// the pixels of levels 0..last; 1 when no level scores.
int ChooseInkThreshold(const int64_t* histogram, int last, int64_t* below_threshold) {
  int64_t total = 0, total_sum = 0;
  for (int level = 0; level <= last; ++level) {
    total += histogram[level];
    total_sum += histogram[level] * level;
  }
  int threshold = 1;
  double best = 0;
  int64_t n = 0, s = 0;
  for (int level = 0; level <= last; ++level) {
    n += histogram[level];
    s += histogram[level] * level;
    if (n > total * 4 / 10) break;
    if (n == 0 || n == total) continue;
    const double difference =
        static_cast<double>(s) / n - static_cast<double>(total_sum - s) / static_cast<double>(total - n);
    const double score = difference * difference * static_cast<double>(n) * static_cast<double>(total - n);
    if (score > best) {
      best = score;
      threshold = level;
    }
  }
  int64_t at_threshold = 0;
  for (int level = 0; level <= threshold; ++level) at_threshold += histogram[level];
  *below_threshold = at_threshold;
  return threshold;
}

}  // namespace

int InkThresholdOrInvert(uint8_t* grey, int width, int height) {
  const std::size_t stride = ImageStride(width, 8);
  GreyCounts counts;
  for (int y = 0; y < height; ++y) counts.AddRow(grey + stride * static_cast<std::size_t>(y), width);
  int greys[256];
  counts.Into(greys);
  int64_t histogram[256];
  for (int v = 0; v < 256; ++v) histogram[v] = greys[v];
  const int64_t total = static_cast<int64_t>(width) * height;
  int64_t dark = 0;
  int threshold = ChooseInkThreshold(histogram, 255, &dark);
  // Paper darker than the glass around it: print is split from the paper
  // among the levels taken for the paper.
  if (dark * 100 > total * kMostInkPercent && threshold > 1) threshold = ChooseInkThreshold(histogram, threshold, &dark);
  if (static_cast<double>(dark) / static_cast<double>(total - dark + 1) >= 1.8) {
    for (int y = 0; y < height; ++y) {
      uint8_t* row = grey + stride * static_cast<std::size_t>(y);
      for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
    }
    threshold = 255 - threshold;
  }
  return threshold;
}

}  // namespace mirrit::travel
