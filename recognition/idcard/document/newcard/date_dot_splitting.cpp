#include "recognition/idcard/document/newcard/date_dot_splitting.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace mirrit::idcard {
namespace {

enum class Column { kEmpty, kLow, kMid, kTall };

struct ColumnInk {
  int32_t top = -1;
  int32_t bottom = -1;
};

std::vector<ColumnInk> InkOfColumns(const int16_t* labels, int32_t width, int32_t height) {
  std::vector<ColumnInk> ink(static_cast<std::size_t>(width));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      if (labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] == 0)
        continue;
      ColumnInk& c = ink[static_cast<std::size_t>(x)];
      if (c.top < 0) c.top = y;
      c.bottom = y;
    }
  return ink;
}

int32_t Percentile(std::vector<int32_t> values, int percent) {
  if (values.empty()) return 0;
  const std::size_t at = values.size() * static_cast<std::size_t>(percent) / 100;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

// The baseline (the middle of the inked columns' bottom rows) and the
// digit height (of the columns standing on the baseline, past the feet and
// dots that stand there too).
struct LineMetrics {
  int32_t base = 0;
  int32_t digit_height = 0;
};

LineMetrics MetricsOf(const std::vector<ColumnInk>& ink) {
  std::vector<int32_t> bottoms;
  for (const ColumnInk& c : ink)
    if (c.top >= 0) bottoms.push_back(c.bottom);
  LineMetrics m;
  m.base = Percentile(bottoms, 50);
  std::vector<int32_t> heights;
  for (const ColumnInk& c : ink)
    if (c.top >= 0 && std::abs(c.bottom - m.base) <= 2) heights.push_back(m.base - c.top + 1);
  m.digit_height = Percentile(heights, 60);
  return m;
}

void ClearColumn(int16_t* labels, int32_t width, int32_t height, int32_t x) {
  for (int32_t y = 0; y < height; ++y)
    labels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 0;
}

struct Run {
  int32_t first = 0;
  int32_t last = 0;
  bool dash = false;  // a run of columns inked only about the middle
  bool touches_left = false;
  bool touches_right = false;
  int32_t Width() const { return last - first + 1; }
};

bool Overlaps(const Run& r, const std::vector<ColumnSpan>& spans) {
  return std::any_of(spans.begin(), spans.end(),
                     [&](const ColumnSpan& s) { return s.first <= r.last + 1 && s.last + 1 >= r.first; });
}

}  // namespace

int SplitDotsFromDigits(int16_t* labels, int32_t width, int32_t height, const std::vector<ColumnSpan>& spans) {
  if (labels == nullptr || width <= 2 || height <= 2 || spans.empty()) return 0;
  const std::vector<ColumnInk> ink = InkOfColumns(labels, width, height);
  const LineMetrics m = MetricsOf(ink);
  if (m.digit_height < 10) return 0;
  // Dots stand within the lowest third of the digit height; a hanzi stands
  // a sixth taller than the digits.
  const int32_t low_top = m.base - m.digit_height * 32 / 100;
  const int32_t mid_top = m.base - m.digit_height * 78 / 100;
  const int32_t hanzi_top = m.base - m.digit_height * 118 / 100;
  std::vector<Column> kind(static_cast<std::size_t>(width), Column::kEmpty);
  int32_t end = width;
  for (int32_t x = 0; x < width; ++x) {
    const ColumnInk& c = ink[static_cast<std::size_t>(x)];
    if (c.top < 0) continue;
    if (c.top < hanzi_top && 2 * x >= width) {
      end = x;
      break;
    }
    Column k = Column::kTall;
    if (c.top > low_top && c.bottom >= m.base - 3)
      k = Column::kLow;
    else if (c.top > mid_top && c.bottom < m.base - 3)
      k = Column::kMid;
    kind[static_cast<std::size_t>(x)] = k;
  }
  std::vector<Run> runs;
  for (int32_t x = 0; x < end; ++x) {
    const Column k = kind[static_cast<std::size_t>(x)];
    if (k != Column::kLow && k != Column::kMid) continue;
    Run r{x, x, k == Column::kMid};
    while (r.last + 1 < end && kind[static_cast<std::size_t>(r.last + 1)] == k) ++r.last;
    r.touches_left = x > 0 && kind[static_cast<std::size_t>(x - 1)] == Column::kTall;
    r.touches_right = r.last + 1 < end && kind[static_cast<std::size_t>(r.last + 1)] == Column::kTall;
    runs.push_back(r);
    x = r.last;
  }
  std::vector<int32_t> free_widths;
  for (const Run& r : runs)
    if (!r.dash && !r.touches_left && !r.touches_right && r.Width() >= 2 && 2 * r.Width() <= m.digit_height)
      free_widths.push_back(r.Width());
  const int32_t dot = free_widths.empty() ? std::max(3, (m.digit_height + 2) / 5) : Percentile(free_widths, 50);
  int cleared = 0;
  for (const Run& r : runs) {
    if (!Overlaps(r, spans)) continue;
    if (r.dash) {
      // A dash, standing free or joined to the side of the digit before it.
      // Joined only to what follows, it is the crossbar of a 4 left of the
      // 4's slant.
      if (4 * r.Width() < m.digit_height || (r.touches_right && !r.touches_left)) continue;
    } else if (!r.touches_left && !r.touches_right) {
      // A dot standing free, which the segmenter can still take with a
      // neighbour.
      if (r.Width() < 2 || 2 * r.Width() > m.digit_height) continue;
    } else {
      // A dot joined to a digit, maybe with the digit's foot or bar end (a
      // digit keeps its stem without them); a bar end alone is narrower.
      if (r.Width() + 1 < dot || r.Width() < 3) continue;
    }
    for (int32_t x = r.first; x <= r.last; ++x) ClearColumn(labels, width, height, x);
    cleared += r.Width();
  }
  return cleared;
}

}  // namespace mirrit::idcard
