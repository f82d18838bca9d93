/*
 * Measures runs in place, reusing cells already rewritten as running totals: one pass over a
 * profile forwards and one back, or a single leftward pass per image row, which skips blank
 * stretches in blocks.
 */
#include "recognition/shared/run_lengths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirrit::shared {

void FillRunLengths(int16_t* values, int32_t count) {
  for (int32_t i = 1; i < count; ++i) {
    if (values[i] != 0) values[i] = static_cast<int16_t>(values[i - 1] + 1);
  }
  // The forward pass left the full length only at a run's end; this carries it back: 1 1 0 becomes
  // 1 2 0, then 2 2 0.
  for (int32_t i = count - 2; i >= 0; --i) {
    if (values[i] != 0 && values[i + 1] != 0) values[i] = values[i + 1];
  }
}

void RightRunLengths(int16_t* image, int width, int height) {
  for (int y = 0; y < height; ++y) {
    int16_t* row = image + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = width - 2; x >= 0; --x) {
      // Background changes nothing: eight or four zero pixels are passed at
      // once.
#if defined(__SSE2__)
      if (x >= 7) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 7));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(eight, _mm_setzero_si128())) == 0xFFFF) {
          // The loop's own step passes the eighth pixel.
          x -= 7;
          continue;
        }
      }
#endif
      std::uint64_t four = 1;
      if (x >= 3) std::memcpy(&four, row + x - 3, sizeof four);
      if (four == 0) {
        x -= 3;
        continue;
      }
      if (row[x] != 0 && row[x + 1] != 0) row[x] = static_cast<int16_t>(row[x] + row[x + 1]);
    }
  }
}

}  // namespace mirrit::shared
