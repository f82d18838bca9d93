#include "recognition/image/turned_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MIRRIT_AVX2_TURN 1
#endif

namespace mirrit {
namespace {

// The plain loop, each point checked against the source.
void SampleChecked(const TurnedRows& t) {
  for (std::size_t r = 0; r < t.starts_x.size(); ++r) {
    double x = t.starts_x[r], y = t.starts_y[r];
    uint8_t* out = t.target + r * t.target_stride;
    for (int32_t k = 0; k < t.target_width; ++k) {
      const int32_t column = static_cast<int32_t>(x), row = static_cast<int32_t>(y);
      const bool inside = column >= 0 && column < t.width && row >= 0 && row < t.height;
      out[k] = inside ? t.source[static_cast<std::size_t>(row) * t.source_stride + static_cast<std::size_t>(column)]
                      : uint8_t{255};
      x += t.step_x;
      y += t.step_y;
    }
  }
}

// The source inside a white frame wide enough for every point sampled, so
// that no point needs a check: a point outside the source reads the frame.
struct Framed {
  std::vector<uint8_t> pixels;
  const uint8_t* origin = nullptr;  // source pixel (0, 0)
  int32_t stride = 0;
};

// Frame widths from the extreme points of the rows (the last point of a
// row computed directly; the running sum lies within a hair of it) and two
// pixels to spare. Empty when the frame would be unreasonably large.
bool MakeFrame(const TurnedRows& t, Framed& f) {
  double low_x = 0.0, high_x = t.width, low_y = 0.0, high_y = t.height;
  const double last = t.target_width > 0 ? t.target_width - 1 : 0;
  for (std::size_t r = 0; r < t.starts_x.size(); ++r) {
    const double x0 = t.starts_x[r], y0 = t.starts_y[r];
    const double x1 = x0 + last * t.step_x, y1 = y0 + last * t.step_y;
    low_x = std::min({low_x, x0, x1});
    high_x = std::max({high_x, x0, x1});
    low_y = std::min({low_y, y0, y1});
    high_y = std::max({high_y, y0, y1});
  }
  const double limit = 4.0 * (t.width + t.height);
  if (!(high_x - low_x < limit && high_y - low_y < limit)) return false;  // also false for NaN
  const auto left = static_cast<int64_t>(std::ceil(-low_x)) + 2, top = static_cast<int64_t>(std::ceil(-low_y)) + 2;
  const auto right = static_cast<int64_t>(std::ceil(high_x - t.width)) + 2;
  const auto bottom = static_cast<int64_t>(std::ceil(high_y - t.height)) + 2;
  const int64_t stride = left + t.width + right, rows = top + t.height + bottom;
  if (stride * rows >= (int64_t{1} << 31)) return false;
  f.pixels.assign(static_cast<std::size_t>(stride * rows), 255);
  f.stride = static_cast<int32_t>(stride);
  uint8_t* origin = f.pixels.data() + top * stride + left;
  for (int32_t y = 0; y < t.height; ++y)
    std::memcpy(origin + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                t.source + static_cast<std::size_t>(y) * t.source_stride, static_cast<std::size_t>(t.width));
  f.origin = origin;
  return true;
}

// One row at a time, two rows side by side (their sums are independent, so
// the processor overlaps them).
void SamplePadded(const TurnedRows& t, const Framed& f) {
  const std::ptrdiff_t stride = f.stride;
  const std::size_t rows = t.starts_x.size();
  std::size_t r = 0;
  for (; r + 2 <= rows; r += 2) {
    double x0 = t.starts_x[r], y0 = t.starts_y[r], x1 = t.starts_x[r + 1], y1 = t.starts_y[r + 1];
    uint8_t* out0 = t.target + r * t.target_stride;
    uint8_t* out1 = out0 + t.target_stride;
    for (int32_t k = 0; k < t.target_width; ++k) {
      const uint8_t a = f.origin[static_cast<int32_t>(y0) * stride + static_cast<int32_t>(x0)];
      const uint8_t b = f.origin[static_cast<int32_t>(y1) * stride + static_cast<int32_t>(x1)];
      out0[k] = a;
      out1[k] = b;
      x0 += t.step_x;
      y0 += t.step_y;
      x1 += t.step_x;
      y1 += t.step_y;
    }
  }
  for (; r < rows; ++r) {
    double x = t.starts_x[r], y = t.starts_y[r];
    uint8_t* out = t.target + r * t.target_stride;
    for (int32_t k = 0; k < t.target_width; ++k) {
      out[k] = f.origin[static_cast<int32_t>(y) * stride + static_cast<int32_t>(x)];
      x += t.step_x;
      y += t.step_y;
    }
  }
}

#if defined(MIRRIT_AVX2_TURN)
// Four rows side by side in the lanes of one register: each lane adds the
// same steps in the same order as its row's plain loop.
__attribute__((target("avx2"))) void SamplePaddedWide(const TurnedRows& t, const Framed& f) {
  const __m256d step_x = _mm256_set1_pd(t.step_x), step_y = _mm256_set1_pd(t.step_y);
  const __m128i stride = _mm_set1_epi32(f.stride);
  const std::size_t rows = t.starts_x.size();
  std::size_t r = 0;
  for (; r + 4 <= rows; r += 4) {
    __m256d x = _mm256_loadu_pd(t.starts_x.data() + r), y = _mm256_loadu_pd(t.starts_y.data() + r);
    uint8_t* out0 = t.target + r * t.target_stride;
    uint8_t* out1 = out0 + t.target_stride;
    uint8_t* out2 = out1 + t.target_stride;
    uint8_t* out3 = out2 + t.target_stride;
    for (int32_t k = 0; k < t.target_width; ++k) {
      const __m128i at =
          _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(y), stride), _mm256_cvttpd_epi32(x));
      out0[k] = f.origin[_mm_cvtsi128_si32(at)];
      out1[k] = f.origin[_mm_extract_epi32(at, 1)];
      out2[k] = f.origin[_mm_extract_epi32(at, 2)];
      out3[k] = f.origin[_mm_extract_epi32(at, 3)];
      x = _mm256_add_pd(x, step_x);
      y = _mm256_add_pd(y, step_y);
    }
  }
  TurnedRows rest = t;
  rest.starts_x = t.starts_x.subspan(r);
  rest.starts_y = t.starts_y.subspan(r);
  rest.target = t.target + r * t.target_stride;
  SamplePadded(rest, f);
}
#endif

bool HasWideWay() {
#if defined(MIRRIT_AVX2_TURN)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

void SampleTurnedRows(const TurnedRows& rows, TurnedRowsWay way) {
  if (rows.source == nullptr || rows.target == nullptr || rows.width <= 0 || rows.height <= 0 ||
      rows.target_width <= 0 || rows.starts_x.size() != rows.starts_y.size())
    return;
  Framed frame;
  if (way == TurnedRowsWay::kChecked || !MakeFrame(rows, frame)) {
    SampleChecked(rows);
    return;
  }
  if ((way == TurnedRowsWay::kChosen || way == TurnedRowsWay::kPaddedWide) && HasWideWay()) {
#if defined(MIRRIT_AVX2_TURN)
    SamplePaddedWide(rows, frame);
    return;
#endif
  }
  SamplePadded(rows, frame);
}

}  // namespace mirrit
