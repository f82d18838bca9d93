#include "recognition/idcard/segmentation/large_components.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/shared/run_lengths.h"

namespace mirrit::idcard {
using shared::RightRunLengths;

namespace {

// First-pass labels stop short of this value.
constexpr int kLabelLimit = 8190;
// A component is large when max - min exceeds this in either direction.
constexpr int kLargeExtent = 40;
// Runs longer than this survive the long-stroke filter.
constexpr int kLongStroke = 30;

struct Box {
  int32_t left, right, top, bottom;
  void Add(int32_t l, int32_t r, int32_t y) {
    left = std::min(left, l);
    right = std::max(right, r);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  void Unite(const Box& b) {
    left = std::min(left, b.left);
    right = std::max(right, b.right);
    top = std::min(top, b.top);
    bottom = std::max(bottom, b.bottom);
  }
};

// The first column at or after x whose pixel is not 0, or width; masks
// are mostly background, so eight (then four) pixels are tested at a time.
int32_t SkipBackground(const int16_t* row, int32_t x, int32_t width) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 8 <= width; x += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const auto ink = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(eight, zero))) & 0xFFFFu;
    if (ink != 0) return x + std::countr_zero(ink) / 2;
  }
#endif
  for (; x + 4 <= width; x += 4) {
    uint64_t four;
    std::memcpy(&four, row + x, sizeof four);
    if (four != 0) break;
  }
  while (x < width && row[x] == 0) ++x;
  return x;
}

// The first column at or after x whose pixel is 0, or width; eight pixels
// are tested at a time.
int32_t SkipInk(const int16_t* row, int32_t x, int32_t width) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 8 <= width; x += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const auto paper = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(eight, zero)));
    if (paper != 0) return x + std::countr_zero(paper) / 2;
  }
#endif
  while (x < width && row[x] != 0) ++x;
  return x;
}

}  // namespace

int LabelLargeComponents(int16_t* mask, int32_t width, int32_t height, SegmentTable& table) {
  if (mask == nullptr || width <= 0 || height <= 0) return 0;
  // Tables indexed by label hold only the labels given out (label 0 is
  // background), so a sparse mask costs little to set up; their room is
  // reserved whole up front, so they grow without allocating.
  std::vector<Box> boxes;
  std::vector<int16_t> root;
  try {
    boxes.reserve(kLabelLimit + 1);
    root.reserve(kLabelLimit + 1);
    boxes.push_back(Box{width, 0, height, 0});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  auto px = [&](int32_t x, int32_t y) -> int16_t& { return mask[static_cast<int64_t>(y) * width + x]; };

  // Run lengths, then the first pass: one label per run, taken from the
  // row above at the run's first pixel.
  RightRunLengths(mask, width, height);
  // Where each row's ink begins and ends (one past), so that the later
  // passes read only that stretch; empty rows have an empty stretch.
  std::vector<int32_t> ink_begin, ink_end;
  try {
    ink_begin.assign(static_cast<std::size_t>(height), 0);
    ink_end.assign(static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int next = 1;
  bool overflow = false;
  for (int32_t y = 0; y < height && !overflow; ++y) {
    ink_begin[y] = SkipBackground(&px(0, y), 0, width);
    for (int32_t x = ink_begin[y]; x < width; x = SkipBackground(&px(0, y), x, width)) {
      const int16_t length = px(x, y);
      int label = 0;
      if (y > 0) {
        if (x > 0 && px(x - 1, y - 1) > 0)
          label = px(x - 1, y - 1);
        else if (px(x, y - 1) > 0)
          label = px(x, y - 1);
        else if (x + 1 < width && px(x + 1, y - 1) > 0)
          label = px(x + 1, y - 1);
      }
      if (label == 0) {
        if (next >= kLabelLimit) {
          for (int32_t yy = y; yy < height; ++yy) std::fill_n(&px(0, yy), width, int16_t{0});
          overflow = true;
          break;
        }
        boxes.push_back(Box{width, 0, height, 0});
        label = next++;
      }
      const int32_t end = std::min(width, x + length);
      for (int32_t k = x; k < end; ++k) px(k, y) = static_cast<int16_t>(label);
      boxes[label].Add(x, end - 1, y);
      ink_end[y] = end;
      x = end;
    }
  }

  // Second pass: merge the labels that touch, the whole table rewritten on
  // each union (bounded by the label count).
  root.resize(static_cast<std::size_t>(next));
  for (int i = 0; i < next; ++i) root[i] = static_cast<int16_t>(i);
  for (int32_t y = 1; y < height; ++y) {
    const int32_t end = ink_end[y];
    for (int32_t x = SkipBackground(&px(0, y), ink_begin[y], end); x < end; x = SkipBackground(&px(0, y), x + 1, end)) {
      const int16_t v = px(x, y);
      const int16_t own = root[v];
      int16_t n = 0;
      if (x > 0 && px(x - 1, y - 1) > 0)
        n = px(x - 1, y - 1);
      else if (px(x, y - 1) > 0)
        n = px(x, y - 1);
      if ((n == 0 || root[n] == own) && x + 1 < width && px(x + 1, y - 1) > 0) n = px(x + 1, y - 1);
      if (n == 0 || root[n] == own) continue;
      const int16_t target = root[n];
      for (int i = 1; i < next; ++i)
        if (root[i] == own) root[i] = target;
      boxes[target].Unite(boxes[own]);
    }
  }

  // Renumbering from the left, column by column.
  // A component's place is that of its first pixel met column by column;
  // those pixels are found in one row-by-row sweep (no component is left
  // unnumbered: there are fewer than kLabelLimit).
  std::vector<int64_t> first_met(static_cast<std::size_t>(next), INT64_MAX);
  for (int32_t y = 0; y < height; ++y) {
    const int16_t* row = &px(0, y);
    const int32_t end = ink_end[y];
    for (int32_t x = SkipBackground(row, ink_begin[y], end); x < end; x = SkipBackground(row, x + 1, end)) {
      int64_t& met = first_met[root[row[x]]];
      met = std::min(met, static_cast<int64_t>(x) * height + y);
    }
  }
  std::vector<int16_t> order;
  for (int i = 1; i < next; ++i)
    if (first_met[i] != INT64_MAX) order.push_back(static_cast<int16_t>(i));
  std::sort(order.begin(), order.end(), [&](int16_t a, int16_t b) { return first_met[a] < first_met[b]; });
  std::vector<int16_t> final_number(static_cast<std::size_t>(next), 0);
  std::vector<Box> numbered;
  for (const int16_t r : order) {
    numbered.push_back(boxes[r]);
    final_number[r] = static_cast<int16_t>(numbered.size());
  }

  // Selection of the large components, in that order.
  std::vector<int16_t> entry(numbered.size() + 1, 0);
  int kept = 0;
  for (std::size_t i = 0; i < numbered.size() && kept < kMaxLargeComponents; ++i) {
    const Box& b = numbered[i];
    if (b.right - b.left <= kLargeExtent && b.bottom - b.top <= kLargeExtent) continue;
    table.left[kept] = static_cast<int16_t>(b.left);
    table.right[kept] = static_cast<int16_t>(b.right);
    table.top[kept] = static_cast<int16_t>(b.top);
    table.bottom[kept] = static_cast<int16_t>(b.bottom);
    table.width[kept] = static_cast<int16_t>(b.right - b.left + 1);
    table.height[kept] = static_cast<int16_t>(b.bottom - b.top + 1);
    ++kept;
    entry[i + 1] = static_cast<int16_t>(kept);
  }
  for (int32_t y = 0; y < height; ++y) {
    int16_t* row = &px(0, y);
    const int32_t end = ink_end[y];
    for (int32_t x = SkipBackground(row, ink_begin[y], end); x < end; x = SkipBackground(row, x + 1, end))
      row[x] = entry[final_number[root[row[x]]]];
  }
  return kept;
}

void RowRunLengthsFull(const int16_t* source, int32_t width, int32_t height, int16_t* destination) {
  for (int32_t y = 0; y < height; ++y) {
    const int16_t* s = source + static_cast<int64_t>(y) * width;
    int16_t* d = destination + static_cast<int64_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) d[x] = s[x] != 0 ? static_cast<int16_t>((x > 0 ? d[x - 1] : 0) + 1) : 0;
    for (int32_t x = width - 2; x >= 0; --x)
      if (d[x] != 0 && d[x + 1] != 0) d[x] = d[x + 1];
  }
}

void ColumnRunLengthsFull(const int16_t* source, int32_t width, int32_t height, int16_t* destination) {
  // Down and back up every column, walked row by row (the same sums, read
  // in memory order).
  for (int32_t y = 0; y < height; ++y) {
    const int16_t* s = source + static_cast<int64_t>(y) * width;
    int16_t* d = destination + static_cast<int64_t>(y) * width;
    const int16_t* above = y > 0 ? d - width : nullptr;
    for (int32_t x = 0; x < width; ++x) d[x] = s[x] != 0 ? static_cast<int16_t>((above ? above[x] : 0) + 1) : 0;
  }
  for (int32_t y = height - 2; y >= 0; --y) {
    int16_t* d = destination + static_cast<int64_t>(y) * width;
    const int16_t* below = d + width;
    for (int32_t x = 0; x < width; ++x)
      if (d[x] != 0 && below[x] != 0) d[x] = below[x];
  }
}

void KeepLongStrokes(int16_t* mask, int32_t width, int32_t height) {
  if (mask == nullptr || width <= 0 || height <= 0) return;
  // Ink on a long run is marked in place; a column's run is marked once the
  // run ends, from the running count kept per column (heights fit 16 bits).
  constexpr int16_t kOnLongRun = 2;
  std::vector<int16_t> column_run;
  try {
    column_run.assign(static_cast<std::size_t>(width), 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  auto mark_column = [&](int32_t x, int32_t end_row) {
    for (int32_t y = end_row - column_run[x]; y < end_row; ++y) mask[static_cast<int64_t>(y) * width + x] = kOnLongRun;
  };
  for (int32_t y = 0; y < height; ++y) {
    int16_t* row = mask + static_cast<int64_t>(y) * width;
    for (int32_t x = SkipBackground(row, 0, width); x < width; x = SkipBackground(row, x, width)) {
      const int32_t end = SkipInk(row, x, width);
      if (end - x > kLongStroke) std::fill(row + x, row + end, kOnLongRun);
      x = end;
    }
    int32_t x = 0;
#if defined(__SSE2__)
    // Eight columns at a time: a run that ends here is marked when long,
    // then every count grows on ink and restarts on paper.
    const __m128i zero = _mm_setzero_si128();
    const __m128i long_stroke = _mm_set1_epi16(kLongStroke);
    const __m128i one = _mm_set1_epi16(1);
    for (; x + 8 <= width; x += 8) {
      const __m128i paper = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), zero);
      auto* counts = reinterpret_cast<__m128i*>(column_run.data() + x);
      const __m128i run = _mm_loadu_si128(counts);
      const auto ended = static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(paper, _mm_cmpgt_epi16(run, long_stroke))));
      for (uint32_t lanes = ended; lanes != 0; lanes &= lanes - 1) {
        const int32_t lane = std::countr_zero(lanes) / 2;
        mark_column(x + lane, y);
        lanes &= lanes - 1;  // each lane holds two mask bits
      }
      _mm_storeu_si128(counts, _mm_andnot_si128(paper, _mm_add_epi16(run, one)));
    }
#endif
    for (; x < width; ++x) {
      if (row[x] != 0) {
        ++column_run[x];
        continue;
      }
      if (column_run[x] > kLongStroke) mark_column(x, y);
      column_run[x] = 0;
    }
  }
  for (int32_t x = 0; x < width; ++x)
    if (column_run[x] > kLongStroke) mark_column(x, height);
  // Back to 0 and 1 (a loop the compiler widens), then the row smoothing,
  // whose every pixel reads the smoothed one before it. Where that one and
  // the pixel are clear, every pixel up to the one before the next set
  // pixel stays clear, so the sweep jumps there.
  for (int32_t y = 0; y < height; ++y) {
    int16_t* row = mask + static_cast<int64_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) row[x] = static_cast<int16_t>(row[x] == kOnLongRun ? 1 : 0);
    int previous = row[0];
    for (int32_t x = 1; x + 1 < width; ++x) {
      if (previous == 0 && row[x] == 0) {
        const int32_t next_set = SkipBackground(row, x + 1, width);
        if (next_set >= width) break;
        x = next_set - 1;
      }
      previous = (previous + row[x] + row[x + 1]) / 2;
      row[x] = static_cast<int16_t>(previous);
    }
  }
}

}  // namespace mirrit::idcard
