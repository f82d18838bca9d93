#include "recognition/idcard/segmentation/seeded_labelling.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirrit::idcard {
namespace {

// The first column at or after x (before end) whose value is exactly 1
// (unlabelled ink), or, with `labelled`, above 1; end when there is none.
// Eight values are tested at a time.
template <bool labelled>
int32_t NextInRow(const int16_t* row, int32_t x, int32_t end) {
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi16(1);
  for (; x + 8 <= end; x += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i hit = labelled ? _mm_cmpgt_epi16(eight, one) : _mm_cmpeq_epi16(eight, one);
    const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(hit));
    if (bits != 0) return x + std::countr_zero(bits) / 2;
  }
#endif
  for (; x < end; ++x)
    if (labelled ? row[x] > 1 : row[x] == 1) return x;
  return end;
}

}  // namespace

void RowRunLengthsRight(const int16_t* source, int32_t width, int32_t height, int16_t* destination) {
  std::copy_n(source, static_cast<int64_t>(width) * height, destination);
  for (int32_t y = 0; y < height; ++y) {
    int16_t* d = destination + static_cast<int64_t>(y) * width;
    for (int32_t x = width - 2; x >= 0; --x)
      if (d[x] != 0) d[x] = static_cast<int16_t>(d[x + 1] + 1);
  }
}

int LabelRunsSeeded(int16_t* labels, int32_t width, int32_t height, const int16_t* run_lengths) {
  auto at = [&](int32_t x, int32_t y) -> int16_t& { return labels[static_cast<int64_t>(y) * width + x]; };
  int highest = 1;
  for (int32_t y = 0; y < height; ++y) {
    const int16_t* row = labels + static_cast<int64_t>(y) * width;
    for (int32_t j = NextInRow<false>(row, 0, width); j < width; j = NextInRow<false>(row, j, width)) {
      const int32_t length = std::max<int32_t>(1, run_lengths[static_cast<int64_t>(y) * width + j]);
      const int32_t end = std::min(width, j + length);
      int seed = 0;
      if (y > 0) {
        if (j > 0 && at(j - 1, y - 1) > 1)
          seed = at(j - 1, y - 1);
        else if (end < width && at(end, y - 1) > 1)
          seed = at(end, y - 1);
      }
      for (int32_t k = j; k < end && seed == 0; ++k) {
        if (at(k, y) > 1)
          seed = at(k, y);
        else if (y > 0 && at(k, y - 1) > 1)
          seed = at(k, y - 1);
      }
      if (seed == 0) {
        if (highest >= kMaxSeededLabel) {
          for (int32_t k = j; k < end; ++k)
            if (at(k, y) == 1) at(k, y) = 0;
          j = end;
          continue;
        }
        seed = ++highest;
      }
      // The label spreads up and down each column of the run while the
      // column holds ink, onto unlabelled ink of the column and its two
      // neighbours. Taking only turns 1 into the label (both ink), so the
      // order of the steps does not matter.
      const auto label = static_cast<int16_t>(seed);
      const int64_t last_row = static_cast<int64_t>(height - 1) * width;
      for (int32_t k = j; k < end; ++k) {
        int16_t* column = labels + k;
        const bool left = k > 0, right = k + 1 < width;
        const auto take = [&](int64_t row) {
          int16_t* p = column + row;
          if (*p == 1) *p = label;
          if (left && p[-1] == 1) p[-1] = label;
          if (right && p[1] == 1) p[1] = label;
        };
        for (int64_t row = static_cast<int64_t>(y) * width; row >= 0 && column[row] != 0; row -= width) take(row);
        for (int64_t row = static_cast<int64_t>(y) * width + width; row <= last_row && column[row] != 0; row += width)
          take(row);
      }
      j = end;
    }
  }
  if (highest <= 1) return highest;

  // Final merge of touching labels. Scanning in order, a neighbour's label
  // is renamed everywhere to the scanning pixel's current label; the
  // renames are kept in a union-find with a name per set and applied in one
  // rewrite, which gives the same image as rewriting it on every merge.
  std::vector<int32_t> parent(static_cast<std::size_t>(highest) + 1), name(parent.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::iota(name.begin(), name.end(), 0);
  auto find = [&](int32_t v) {
    while (parent[v] != v) {
      parent[v] = parent[parent[v]];
      v = parent[v];
    }
    return v;
  };
  auto current = [&](int16_t v) { return v > 1 ? name[find(v)] : static_cast<int32_t>(v); };
  for (int32_t y = 0; y < height; ++y) {
    const int16_t* row = labels + static_cast<int64_t>(y) * width;
    // The right neighbour's rows in scanning order: this row, the one
    // above, the one below (where they exist).
    const int16_t* neighbours[3] = {row, y > 0 ? row - width : nullptr, y + 1 < height ? row + width : nullptr};
    for (int32_t x = NextInRow<true>(row, 0, width - 1); x + 1 < width; x = NextInRow<true>(row, x + 1, width - 1)) {
      const int16_t v = row[x];
      for (const int16_t* other : neighbours) {
        if (other == nullptr) continue;
        const int16_t n = other[x + 1];
        // The same label is always in the same set.
        if (n <= 1 || n == v) continue;
        const int32_t mine = current(v);
        if (current(n) == mine) continue;
        const int32_t a = find(v), b = find(n);
        parent[b] = a;
        name[a] = mine;
      }
    }
  }
  std::vector<int16_t> final_label(parent.size());
  for (int32_t v = 2; v <= highest; ++v) final_label[v] = static_cast<int16_t>(name[find(v)]);
  for (int32_t y = 0; y < height; ++y) {
    int16_t* row = labels + static_cast<int64_t>(y) * width;
    for (int32_t x = NextInRow<true>(row, 0, width); x < width; x = NextInRow<true>(row, x + 1, width))
      row[x] = final_label[row[x]];
  }
  return highest;
}

}  // namespace mirrit::idcard
