/*
 * Counts the greys of rows and cuts rows into ink and background. Counts add up from row to row
 * until they are summed; the marking keeps no state.
 */
#include "recognition/travel/document/dark_pixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirrit::travel {

void GreyCounts::AddRow(const uint8_t* row, int count) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    ++part_[0][row[x]];
    ++part_[1][row[x + 1]];
    ++part_[2][row[x + 2]];
    ++part_[3][row[x + 3]];
  }
  // The last one to three pixels go to the first part; Into sums all four, so the split does not
  // matter.
  for (; x < count; ++x) ++part_[0][row[x]];
}

void GreyCounts::Into(int* histogram) const {
  for (int v = 0; v < 256; ++v) histogram[v] = part_[0][v] + part_[1][v] + part_[2][v] + part_[3][v];
}

void MarkDarkPixels(const uint8_t* row, int count, int threshold, int16_t* out) {
  int x = 0;
#if defined(__SSE2__)
  // A threshold outside a byte would wrap in the cast, 256 becoming 0, so it takes the plain loop,
  // where 256 marks every pixel and -1 none.
  if (threshold >= 0 && threshold <= 255) {
    const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold));
    const __m128i one = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= count; x += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      // v <= threshold exactly where min(v, threshold) is v.
      const __m128i ink = _mm_and_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v), one);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi8(ink, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8), _mm_unpackhi_epi8(ink, zero));
    }
  }
#endif
  for (; x < count; ++x) out[x] = row[x] <= threshold ? 1 : 0;
}

}  // namespace mirrit::travel
