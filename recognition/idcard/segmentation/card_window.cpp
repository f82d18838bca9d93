#include "recognition/idcard/segmentation/card_window.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/idcard/segmentation/large_components.h"

namespace mirrit::idcard {
namespace {

// Portrait sizes: first pass, and the smaller second-pass block.
bool PortraitSize(int32_t w, int32_t h) { return h >= 300 && h <= 400 && w >= 200 && w <= 350; }
bool SmallPortraitSize(int32_t w, int32_t h) { return h >= 150 && h <= 399 && w >= 200 && w <= 349; }

// Left half and low (an upside-down card), or left third and high.
bool PortraitPlace(int32_t left, int32_t top, int32_t cw, int32_t ch) {
  return (left > cw / 2 && top > 15 && top < ch / 4) || (left < cw / 3 && top > std::min(ch / 3, 250));
}

// Whether the `count` pixels from `row` hold a run of at least `length`
// white pixels. Sixteen at a time when a run must be longer than sixteen:
// only the white ends of each sixteen can then join a run long enough.
bool RowHasWhiteRun(const uint8_t* row, int32_t count, int32_t length) {
  if (length <= 0) return true;
  int32_t run = 0, k = 0;
#if defined(__SSE2__)
  if (length > 16) {
    const __m128i white_value = _mm_set1_epi8(static_cast<char>(255));
    for (; k + 16 <= count && run + (count - k) >= length; k += 16) {
      const auto white = static_cast<uint32_t>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k)), white_value)));
      if (white == 0xFFFFu) {
        run += 16;
      } else {
        if (run + std::countr_one(white) >= length) return true;
        run = std::countl_one(white << 16);
      }
      if (run >= length) return true;
    }
  }
#endif
  for (; k < count && run + (count - k) >= length; ++k) {
    run = row[k] == 255 ? run + 1 : 0;
    if (run >= length) return true;
  }
  return false;
}

// The longest run of white pixels down each column x0..x1 over rows
// y0..y1, row by row. Runs are counted in 16 bits, eight columns at a
// time, when the rows are fewer than 2^15.
std::vector<int32_t> LongestColumnWhiteRuns(const uint8_t* grey, int32_t stride, int32_t x0, int32_t x1, int32_t y0,
                                            int32_t y1) {
  const auto n = static_cast<std::size_t>(x1 - x0 + 1);
  std::vector<int32_t> longest(n, 0);
  if (y1 - y0 + 1 < 32768) {
    std::vector<int16_t> run(n, 0), best(n, 0);
    for (int32_t y = y0; y <= y1; ++y) {
      const uint8_t* row = grey + static_cast<int64_t>(y) * stride + x0;
      std::size_t i = 0;
#if defined(__SSE2__)
      const __m128i white = _mm_set1_epi16(255), one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
      for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)), zero);
        auto* r = reinterpret_cast<__m128i*>(run.data() + i);
        auto* b = reinterpret_cast<__m128i*>(best.data() + i);
        const __m128i grown = _mm_and_si128(_mm_add_epi16(_mm_loadu_si128(r), one), _mm_cmpeq_epi16(v, white));
        _mm_storeu_si128(r, grown);
        _mm_storeu_si128(b, _mm_max_epi16(_mm_loadu_si128(b), grown));
      }
#endif
      for (; i < n; ++i) {
        run[i] = row[i] == 255 ? static_cast<int16_t>(run[i] + 1) : int16_t{0};
        best[i] = std::max(best[i], run[i]);
      }
    }
    std::copy(best.begin(), best.end(), longest.begin());
    return longest;
  }
  std::vector<int32_t> run(n, 0);
  for (int32_t y = y0; y <= y1; ++y) {
    const uint8_t* row = grey + static_cast<int64_t>(y) * stride + x0;
    for (std::size_t i = 0; i < n; ++i) {
      run[i] = row[i] == 255 ? run[i] + 1 : 0;
      longest[i] = std::max(longest[i], run[i]);
    }
  }
  return longest;
}

// out[x] = 1 where row[x] is below the threshold, else 0; sixteen pixels at
// a time (a value is below t when it equals its minimum with t - 1).
void MarkDark(const uint8_t* row, int32_t count, int threshold, int16_t* out) {
  int32_t x = 0;
#if defined(__SSE2__)
  if (threshold >= 1 && threshold <= 255) {
    const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold - 1));
    const __m128i one = _mm_set1_epi16(1);
    for (; x + 16 <= count; x += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i dark = _mm_cmpeq_epi8(_mm_min_epu8(v, limit), v);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(_mm_unpacklo_epi8(dark, dark), one));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8), _mm_and_si128(_mm_unpackhi_epi8(dark, dark), one));
    }
  }
#endif
  for (; x < count; ++x) out[x] = row[x] < threshold ? 1 : 0;
}

}  // namespace

bool LocatePortraitBlock(uint8_t* grey, int32_t width, const PixelWindow& window, PixelWindow& portrait, int threshold,
                         SegmentTable& table) {
  const int32_t cw = window.right - window.left + 1, ch = window.bottom - window.top + 1;
  if (cw <= 0 || ch <= 0) return true;
  const int32_t stride = GreyStride(width);
  // Every mask pixel is written below, so the buffer is left uninitialised.
  std::unique_ptr<int16_t[]> mask(new (std::nothrow) int16_t[static_cast<std::size_t>(cw) * ch]);
  if (!mask) return false;
  for (int32_t y = 0; y < ch; ++y)
    MarkDark(grey + static_cast<int64_t>(window.top + y) * stride + window.left, cw, threshold,
             mask.get() + static_cast<std::size_t>(y) * cw);
  KeepLongStrokes(mask.get(), cw, ch);
  const int count = LabelLargeComponents(mask.get(), cw, ch, table);

  bool found = false;
  auto take = [&](int k) {
    portrait = {table.left[k] + window.left, table.right[k] + window.left, table.top[k] + window.top,
                table.bottom[k] + window.top};
    found = true;
  };
  std::vector<bool> whiten(static_cast<std::size_t>(count) + 1, false);
  bool any_whitened = false;
  for (int k = 0; k < count; ++k) {
    const int32_t w = table.width[k], h = table.height[k];
    if (!found && PortraitSize(w, h) && PortraitPlace(table.left[k], table.top[k], cw, ch)) take(k);
    if (h > 400 || (w > 500 && h > 70)) {
      whiten[k + 1] = true;
      any_whitened = true;
    }
  }
  if (any_whitened) {
    for (int32_t y = 0; y < ch; ++y) {
      uint8_t* row = grey + static_cast<int64_t>(window.top + y) * stride + window.left;
      for (int32_t x = 0; x < cw; ++x) {
        const int16_t label = mask[static_cast<std::size_t>(y) * cw + x];
        if (label > 0 && whiten[label]) row[x] = 255;
      }
    }
  }
  for (int k = 1; !found && count > 1 && k < count; ++k)
    if (SmallPortraitSize(table.width[k], table.height[k]) && PortraitPlace(table.left[k], table.top[k], cw, ch))
      take(k);
  return true;
}

int TrimCardWindow(uint8_t* grey, int32_t width, PixelWindow& window, PixelWindow& portrait, int threshold,
                   SegmentTable& table) {
  if (!LocatePortraitBlock(grey, width, window, portrait, threshold, table)) return -1;
  const int32_t cw = window.right - window.left + 1, ch = window.bottom - window.top + 1;
  const int32_t stride = GreyStride(width);
  // The columns are tried over the window's rows before these are trimmed,
  // so each column's longest white run is found once for all of them.
  const int32_t first_column = window.left;
  std::vector<int32_t> longest;
  try {
    longest = LongestColumnWhiteRuns(grey, stride, window.left, window.right, window.top, window.bottom);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  auto column_open = [&](int32_t x) { return longest[static_cast<std::size_t>(x - first_column)] >= ch / 3; };
  auto row_open = [&](int32_t y) {
    return RowHasWhiteRun(grey + static_cast<int64_t>(y) * stride + window.left, window.right - window.left + 1, cw / 3);
  };
  for (int32_t x = window.right - cw / 3; x <= window.right - 1; ++x)
    if (x >= window.left && column_open(x)) {
      window.right = x;
      break;
    }
  for (int32_t x = window.left + cw / 3; x >= window.left + 1; --x)
    if (x <= window.right && column_open(x)) {
      window.left = x;
      break;
    }
  for (int32_t y = window.bottom - ch / 3; y <= window.bottom - 1; ++y)
    if (y >= window.top && row_open(y)) {
      window.bottom = y;
      break;
    }
  for (int32_t y = window.top + ch / 3; y >= window.top + 1; --y)
    if (y <= window.bottom && row_open(y)) {
      window.top = y;
      break;
    }
  return 0;
}

}  // namespace mirrit::idcard
