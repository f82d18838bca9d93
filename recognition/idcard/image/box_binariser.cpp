#include "recognition/idcard/image/box_binariser.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/idcard/image/smoothing_filters.h"

namespace mirrit::idcard {
namespace {

constexpr int kBlock = 16;
constexpr int kBackgroundRows = 8;

// Threshold of one 16 x 16 block from the histogram of its halved values.
// Only the bins from the darkest to the palest halved value can be filled,
// and the search below never leaves them, so only they are set up and
// summed.
int BlockThreshold(const uint8_t* pixels, int32_t stride, int32_t x0, int32_t y0) {
  uint8_t darkest = 255, palest = 0;
#if defined(__SSE2__)
  __m128i low = _mm_set1_epi8(static_cast<char>(255)), high = _mm_setzero_si128();
  for (int y = 0; y < kBlock; ++y) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + static_cast<int64_t>(y0 + y) * stride + x0));
    low = _mm_min_epu8(low, v);
    high = _mm_max_epu8(high, v);
  }
  alignas(16) uint8_t lows[16], highs[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
  _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
  for (int i = 0; i < 16; ++i) {
    darkest = std::min(darkest, lows[i]);
    palest = std::max(palest, highs[i]);
  }
#else
  for (int y = 0; y < kBlock; ++y)
    for (int x = 0; x < kBlock; ++x) {
      const uint8_t v = pixels[static_cast<int64_t>(y0 + y) * stride + x0 + x];
      darkest = std::min(darkest, v);
      palest = std::max(palest, v);
    }
#endif
  const int first = darkest / 2, last = palest / 2;
  // One halved value: every count is 256 or 0, and nothing is separated.
  if (first == last) return 0;
  const int bins = last - first + 1;
  // Four part histograms in turn, so that a flat block's equal values do
  // not wait on each other's counts.
  uint16_t part[4][128];
  for (auto& p : part) std::fill_n(p + first, bins, uint16_t{0});
  for (int y = 0; y < kBlock; ++y) {
    const uint8_t* row = pixels + static_cast<int64_t>(y0 + y) * stride + x0;
    for (int x = 0; x < kBlock; x += 4)
      for (int k = 0; k < 4; ++k) ++part[k][row[x + k] / 2];
  }
  // C[k]: pixels with a value of at least k; S[k]: their sum (C is 256
  // and S the whole sum below `first`, both 0 above `last`).
  int64_t count[129], sum[129];
  count[last + 1] = 0;
  sum[last + 1] = 0;
  for (int k = last; k >= first; --k) {
    const int32_t hist = part[0][k] + part[1][k] + part[2][k] + part[3][k];
    count[k] = count[k + 1] + hist;
    sum[k] = sum[k + 1] + static_cast<int64_t>(k) * hist;
  }
  const int64_t whole = sum[first];
  int k = first;
  while (k <= last && count[k] > 203) ++k;
  int64_t best = -1;
  int best_k = 0;
  for (; k <= last && count[k] > 53; ++k) {
    // Sums of at most 256 halved values square below 2^32 and the
    // divisors lie in 53..203 here, so 32-bit divisions give the same
    // quotients.
    const auto low_sum = static_cast<uint32_t>(whole - sum[k]);
    const auto high_sum = static_cast<uint32_t>(sum[k]);
    const int64_t score = (low_sum * low_sum) / static_cast<uint32_t>(256 - count[k]) +
                          (high_sum * high_sum) / static_cast<uint32_t>(count[k]);
    if (score > best) {
      best = score;
      best_k = k;
    }
  }
  // A block without a score (flat, or nearly so) has nothing to separate.
  return best < 0 ? 0 : 2 * best_k;
}

// Byte b with its bits in reverse order.
constexpr std::array<uint8_t, 256> kReversedBits = [] {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (1 << i)) table[b] |= static_cast<uint8_t>(0x80 >> i);
  return table;
}();

// Sets the bit of every pixel of the row darker than its threshold less the
// offset (positive thresholds only), the leftmost pixel in the top bit.
void MarkInk(const uint8_t* row, const int16_t* t, int32_t w, int offset, uint8_t* out) {
  int32_t x = 0;
#if defined(__SSE2__)
  // Sixteen pixels at a time in 16-bit lanes (thresholds are byte values,
  // so with a byte-sized offset nothing overflows); the lanes' signs give
  // the bits, lowest lane first, so each byte is reversed.
  const __m128i zero = _mm_setzero_si128();
  const __m128i shift = _mm_set1_epi16(static_cast<short>(offset));
  const bool lanes_fit = offset >= -255 && offset <= 255;
  for (; lanes_fit && x + 16 <= w; x += 16) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    __m128i ink[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i th = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + x + 8 * half));
      const __m128i v = half == 0 ? _mm_unpacklo_epi8(pixels, zero) : _mm_unpackhi_epi8(pixels, zero);
      ink[half] = _mm_and_si128(_mm_cmpgt_epi16(th, zero), _mm_cmplt_epi16(v, _mm_sub_epi16(th, shift)));
    }
    const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(ink[0], ink[1])));
    out[x >> 3] |= kReversedBits[bits & 0xFF];
    out[(x >> 3) + 1] |= kReversedBits[bits >> 8];
  }
#endif
  for (; x < w; ++x) {
    const bool ink = t[x] > 0 && row[x] < t[x] - offset;
    out[x >> 3] |= static_cast<uint8_t>(ink << (7 - (x & 7)));
  }
}

}  // namespace

int BinariseBox(const uint8_t* image, int32_t width, int32_t height, const PixelWindow& box,
                std::vector<uint8_t>* bitmap, int offset) {
  bitmap->clear();
  if (image == nullptr || box.left < 0 || box.top < 0 || box.right >= width || box.bottom >= height ||
      box.right < box.left || box.bottom < box.top)
    return -1;
  const int32_t w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  const int32_t stride = GreyStride(w), src_stride = GreyStride(width), out_stride = BitmapStride(w);
  std::vector<uint8_t> work;
  std::vector<int16_t> thresholds;
  try {
    work.assign(static_cast<std::size_t>(stride) * h, 255);
    thresholds.assign(static_cast<std::size_t>(w) * h, 0);
    bitmap->assign(static_cast<std::size_t>(out_stride) * h, 0);
  } catch (const std::bad_alloc&) {
    bitmap->clear();
    return -1;
  }
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(image + static_cast<int64_t>(box.top + y) * src_stride + box.left, w,
                work.begin() + static_cast<int64_t>(y) * stride);
  SmoothFilter3x3(work.data(), w, h);

  const int32_t bw = w / kBlock, bh = h / kBlock;
  if (bw == 0 || bh == 0) return 0;  // no full block: all background
  std::vector<int> centre(static_cast<std::size_t>(bw) * bh);
  for (int32_t by = 0; by < bh; ++by)
    for (int32_t bx = 0; bx < bw; ++bx)
      centre[by * bw + bx] = BlockThreshold(work.data(), stride, bx * kBlock, by * kBlock);
  auto at = [&](int32_t bx, int32_t by) { return centre[std::clamp(by, 0, bh - 1) * bw + std::clamp(bx, 0, bw - 1)]; };

  // Interpolation between every 2 x 2 neighbouring centres: down the two
  // columns, then across by rounded midpoints.
  for (int32_t by = 0; by < std::max(1, bh - 1); ++by) {
    const bool last_row_of_cells = by + 1 >= bh - 1;
    for (int32_t bx = 0; bx < std::max(1, bw - 1); ++bx) {
      const int a = at(bx, by), b = at(bx + 1, by), c = at(bx, by + 1), d = at(bx + 1, by + 1);
      const int rows = last_row_of_cells ? kBlock + 1 : kBlock;
      for (int r = 0; r < rows; ++r) {
        const int32_t y = kBlock / 2 + by * kBlock + r;
        if (y >= h) break;
        int v[17];
        v[0] = (16 * a + r * (c - a) + 8) / 16;
        v[16] = (16 * b + r * (d - b) + 8) / 16;
        v[8] = (v[0] + v[16] + 1) / 2;
        v[4] = (v[0] + v[8] + 1) / 2;
        v[12] = (v[8] + v[16] + 1) / 2;
        for (int p = 2; p < 16; p += 4) v[p] = (v[p - 2] + v[p + 2] + 1) / 2;
        for (int p = 1; p < 16; p += 2) v[p] = (v[p - 1] + v[p + 1] + 1) / 2;
        for (int p = 0; p <= 16; ++p) {
          const int32_t x = kBlock / 2 + bx * kBlock + p;
          if (x < w) thresholds[static_cast<std::size_t>(y) * w + x] = static_cast<int16_t>(v[p]);
        }
      }
    }
  }
  // Outside the lattice: the nearest lattice value.
  const int32_t x_first = kBlock / 2, y_first = kBlock / 2;
  const int32_t x_last = std::min(w - 1, kBlock / 2 + (bw - 1) * kBlock);
  const int32_t y_last = std::min(h - 1, kBlock / 2 + (bh - 1) * kBlock);
  // Lattice values are only read here, never written, so rows and columns
  // can be filled in any order.
  for (int32_t y = 0; y < h; ++y) {
    const int32_t sy = std::clamp(y, y_first, y_last);
    int16_t* row = thresholds.data() + static_cast<std::size_t>(y) * w;
    const int16_t* source = thresholds.data() + static_cast<std::size_t>(sy) * w;
    if (sy != y) std::copy(source + x_first, source + x_last + 1, row + x_first);
    std::fill(row, row + x_first, source[x_first]);
    std::fill(row + x_last + 1, row + w, source[x_last]);
  }

  for (int32_t y = kBackgroundRows; y < h - kBackgroundRows; ++y)
    MarkInk(work.data() + static_cast<int64_t>(y) * stride, thresholds.data() + static_cast<std::size_t>(y) * w, w,
            offset, bitmap->data() + static_cast<int64_t>(y) * out_stride);
  return 0;
}

}  // namespace mirrit::idcard
