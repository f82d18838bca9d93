#include "recognition/idcard/classifier/glyph_thickening.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirrit::idcard {
using shared::Glyph;
using shared::GlyphAt;
using shared::kGlyphSampled;
using shared::kGlyphSide;

namespace {

constexpr double kThinRatio = 2.5;

#if defined(__SSE2__)

__m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Sum of sixteen bytes.
int ByteSum(__m128i v) {
  const __m128i halves = _mm_sad_epu8(v, _mm_setzero_si128());
  return _mm_cvtsi128_si32(halves) + _mm_extract_epi16(halves, 4);
}

// Sixteen pixels from column 16 q on: 0xFF where the value is 0.
__m128i White(const std::uint8_t* p) { return _mm_cmpeq_epi8(Load(p), _mm_setzero_si128()); }

// The ink sum, and the ink pixels of rows and columns 1..62 with a white
// pixel above, below or beside them, sixteen at a time.
void CountInkAndEdges(const Glyph& g, int& ink, int& edge) {
  ink = 0;
  edge = 0;
  for (int i = 0; i < kGlyphSide * kGlyphSide; i += 16) ink += ByteSum(Load(g.data() + i));
  const __m128i one = _mm_set1_epi8(1);
  for (int row = 1; row <= kGlyphSampled; ++row)
    for (int q = 0; q < 4; ++q) {
      const std::uint8_t* p = g.data() + row * kGlyphSide + 16 * q;
      const __m128i open = _mm_or_si128(_mm_or_si128(White(p - 1), White(p + 1)),
                                        _mm_or_si128(White(p - kGlyphSide), White(p + kGlyphSide)));
      __m128i counted = _mm_andnot_si128(White(p), open);
      // Columns 0 and 63 are not examined.
      if (q == 0) counted = _mm_and_si128(counted, _mm_slli_si128(_mm_set1_epi8(-1), 1));
      if (q == 3) counted = _mm_and_si128(counted, _mm_srli_si128(_mm_set1_epi8(-1), 1));
      edge += ByteSum(_mm_and_si128(counted, one));
    }
}

// Every pixel inked by an original ink pixel of rows and columns 2..61 to
// its south-east, south, south-west or east becomes 1; the rest keeps its
// value. Reading the spreading pixels from a copy gives the same as
// spreading them one by one in scan order, where every pixel set lies
// behind the scan.
void Dilate(Glyph& g) {
  Glyph spreading{};
  for (int row = 2; row <= kGlyphSampled - 1; ++row)
    for (int col = 2; col <= kGlyphSampled - 1; ++col)
      spreading[row * kGlyphSide + col] = GlyphAt(g, row, col) != 0 ? 0xFF : 0;
  const __m128i one = _mm_set1_epi8(1);
  for (int row = 1; row <= kGlyphSampled - 1; ++row)
    for (int q = 0; q < 4; ++q) {
      const int at = row * kGlyphSide + 16 * q;
      const std::uint8_t* below = spreading.data() + at + kGlyphSide;
      const __m128i set = _mm_or_si128(_mm_or_si128(Load(below - 1), Load(below)),
                                       _mm_or_si128(Load(below + 1), Load(spreading.data() + at + 1)));
      const __m128i kept = _mm_andnot_si128(set, Load(g.data() + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(g.data() + at), _mm_or_si128(kept, _mm_and_si128(set, one)));
    }
}

#else

bool HasWhiteNeighbour(const Glyph& g, int row, int col) {
  return !GlyphAt(g, row, col - 1) || !GlyphAt(g, row, col + 1) || !GlyphAt(g, row - 1, col) ||
         !GlyphAt(g, row + 1, col);
}

void CountInkAndEdges(const Glyph& g, int& ink, int& edge) {
  ink = 0;
  edge = 0;
  for (std::uint8_t p : g) ink += p;
  for (int row = 1; row <= kGlyphSampled; ++row)
    for (int col = 1; col <= kGlyphSampled; ++col)
      if (GlyphAt(g, row, col) && HasWhiteNeighbour(g, row, col)) ++edge;
}

// Every pixel set here lies behind the scan, so only original ink spreads.
void Dilate(Glyph& g) {
  for (int row = 2; row <= kGlyphSampled - 1; ++row)
    for (int col = 2; col <= kGlyphSampled - 1; ++col)
      if (GlyphAt(g, row, col)) {
        GlyphAt(g, row - 1, col - 1) = 1;
        GlyphAt(g, row - 1, col) = 1;
        GlyphAt(g, row - 1, col + 1) = 1;
        GlyphAt(g, row, col - 1) = 1;
      }
}

#endif

}  // namespace

void ThickenThinGlyph(Glyph& glyph) {
  int ink = 0, edge = 0;
  CountInkAndEdges(glyph, ink, edge);
  if (static_cast<double>(ink) / (edge + 1) >= kThinRatio) return;
  Dilate(glyph);
}

}  // namespace mirrit::idcard
