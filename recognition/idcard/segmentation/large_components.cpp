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

namespace mirrit::idcard {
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
  // The mask is read once into runs of ink per row; labels, unions and
  // boxes then work on runs, and only the kept runs are written back.
  // Every run takes a first-pass label from the row above at its first
  // pixel (the pixel above-left, above, then above-right), or a new one;
  // the boxes are kept per first-pass label, so that a run given a label
  // on the row where the labels run out widens the same box as before.
  struct Run {
    int32_t left, right;  // inclusive
    int32_t label;        // first-pass label
  };
  std::vector<Run> runs;
  std::vector<int32_t> row_first;  // index of each row's first run; one past the end at the back
  std::vector<Box> boxes;
  try {
    runs.reserve(4096);
    row_first.reserve(static_cast<std::size_t>(height) + 1);
    boxes.reserve(kLabelLimit + 1);
    boxes.push_back(Box{width, 0, height, 0});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int next = 1;
  // Rows at and after this one are cleared: the labels ran out there.
  int32_t inked_rows = height;
  try {
    for (int32_t y = 0; y < height && inked_rows == height; ++y) {
      const int16_t* row = mask + static_cast<int64_t>(y) * width;
      const std::size_t above_first = y > 0 ? static_cast<std::size_t>(row_first[y - 1]) : 0;
      const std::size_t above_end = runs.size();
      row_first.push_back(static_cast<int32_t>(runs.size()));
      std::size_t above = above_first;
      // The first-pass label of pixel p of the row above (0 on paper);
      // p never decreases between calls within a row.
      const auto label_above = [&](int32_t p) {
        while (above < above_end && runs[above].right < p) ++above;
        return above < above_end && runs[above].left <= p ? runs[above].label : 0;
      };
      for (int32_t x = SkipBackground(row, 0, width); x < width; x = SkipBackground(row, x, width)) {
        const int32_t end = SkipInk(row, x, width);
        int label = 0;
        if (y > 0) {
          if (x > 0) label = label_above(x - 1);
          if (label == 0) label = label_above(x);
          if (label == 0 && x + 1 < width) label = label_above(x + 1);
        }
        if (label == 0) {
          if (next >= kLabelLimit) {
            inked_rows = y;
            break;
          }
          boxes.push_back(Box{width, 0, height, 0});
          label = next++;
        }
        boxes[label].Add(x, end - 1, y);
        runs.push_back(Run{x, end - 1, label});
        x = end;
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::vector<int32_t> parent, order;
  std::vector<Box> component;
  std::vector<int64_t> first_met;
  std::vector<int16_t> entry;
  try {
    parent.resize(static_cast<std::size_t>(next));
    order.reserve(static_cast<std::size_t>(next));
    component.assign(static_cast<std::size_t>(next), Box{width, 0, height, 0});
    first_met.assign(static_cast<std::size_t>(next), INT64_MAX);
    entry.assign(static_cast<std::size_t>(next), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The row where the labels ran out widened its labels' boxes but keeps
  // no ink.
  if (inked_rows < height) {
    runs.resize(static_cast<std::size_t>(row_first[inked_rows]));
    for (int32_t y = inked_rows; y < height; ++y) std::fill_n(mask + static_cast<int64_t>(y) * width, width, int16_t{0});
  }
  row_first.resize(static_cast<std::size_t>(inked_rows));
  row_first.push_back(static_cast<int32_t>(runs.size()));

  // Runs touching (8-connected) across neighbouring rows are united.
  for (int i = 0; i < next; ++i) parent[i] = i;
  const auto find = [&](int32_t a) {
    while (parent[a] != a) {
      parent[a] = parent[parent[a]];
      a = parent[a];
    }
    return a;
  };
  for (int32_t y = 1; y < inked_rows; ++y) {
    std::size_t above = static_cast<std::size_t>(row_first[y - 1]);
    const std::size_t above_end = static_cast<std::size_t>(row_first[y]);
    const std::size_t row_end = static_cast<std::size_t>(row_first[y + 1]);
    for (std::size_t r = above_end; r < row_end; ++r) {
      const Run& run = runs[r];
      while (above < above_end && runs[above].right < run.left - 1) ++above;
      for (std::size_t q = above; q < above_end && runs[q].left <= run.right + 1; ++q) {
        const int32_t a = find(run.label), b = find(runs[q].label);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
      }
    }
  }

  // A component's box is the union of its labels' boxes; its place is that
  // of its first pixel met column by column (x * height + y, the leftmost
  // pixel of some run).
  for (int i = 1; i < next; ++i) component[find(i)].Unite(boxes[i]);
  for (int32_t y = 0; y < inked_rows; ++y)
    for (int32_t r = row_first[y]; r < row_first[y + 1]; ++r) {
      int64_t& met = first_met[find(runs[r].label)];
      met = std::min(met, static_cast<int64_t>(runs[r].left) * height + y);
    }
  for (int i = 1; i < next; ++i)
    if (first_met[i] != INT64_MAX) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return first_met[a] < first_met[b]; });

  // Selection of the large components, in that order.
  int kept = 0;
  for (std::size_t i = 0; i < order.size() && kept < kMaxLargeComponents; ++i) {
    const Box& b = component[order[i]];
    if (b.right - b.left <= kLargeExtent && b.bottom - b.top <= kLargeExtent) continue;
    table.left[kept] = static_cast<int16_t>(b.left);
    table.right[kept] = static_cast<int16_t>(b.right);
    table.top[kept] = static_cast<int16_t>(b.top);
    table.bottom[kept] = static_cast<int16_t>(b.bottom);
    table.width[kept] = static_cast<int16_t>(b.right - b.left + 1);
    table.height[kept] = static_cast<int16_t>(b.bottom - b.top + 1);
    ++kept;
    entry[order[i]] = static_cast<int16_t>(kept);
  }
  for (int32_t y = 0; y < inked_rows; ++y) {
    int16_t* row = mask + static_cast<int64_t>(y) * width;
    for (int32_t r = row_first[y]; r < row_first[y + 1]; ++r)
      std::fill(row + runs[r].left, row + runs[r].right + 1, entry[find(runs[r].label)]);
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
