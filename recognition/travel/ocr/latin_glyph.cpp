#include "recognition/travel/ocr/latin_glyph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "recognition/shared/glyph_features.h"
#include "recognition/shared/numeric_helpers.h"
#include "recognition/travel/characters/label_glyph_sampling.h"
#include "recognition/travel/model/glyph_feature_memo.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace mirrit::travel {
using shared::ExtractContourFeatures;
using shared::ExtractGlyphFeatures;
using shared::Glyph;
using shared::kContourFeatureCount;
using shared::RoundToInt;

namespace {

constexpr int kSampled = 62;
constexpr double kThinStrokeRatio = 2.5;
constexpr int kContourFeatures = 512;

// Sample positions 0..61 of an axis starting at `origin` with step s, in
// single precision as (k + 1) x s + (origin - s).
void SamplePositions(int origin, int size, int* positions) {
  const float step = static_cast<float>(size - 1) * (1.0f / 61.0f);
  const float base = static_cast<float>(origin) - step;
  for (int k = 0; k < kSampled; ++k) positions[k] = RoundToInt(static_cast<float>(k + 1) * step + base);
}

bool Ink(const uint8_t* g, int row, int col) { return g[row * kGlyphSide + col] != 0; }

}  // namespace

int NormaliseGlyph64(const LabelImage& image, uint8_t* glyph, int lo, int hi, int left, int top, int right, int bottom,
                     int* out_width, int* out_height) {
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  *out_width = width;
  *out_height = height;
  if (width < 1 || height < 1) return 0;
  std::memset(glyph, 0, kGlyphBytes);
  int cols[kSampled];
  int rows[kSampled];
  SamplePositions(left, width, cols);
  SamplePositions(top, height, rows);
  // A pixel is ink when it holds a label in lo..hi; pixels outside the
  // image are white.
  uint8_t inside[kSampled];
  for (int c = 0; c < kSampled; ++c) inside[c] = cols[c] >= 0 && cols[c] < image.width ? 1 : 0;
  for (int r = 0; r < kSampled; ++r)
    if (rows[r] >= image.height) rows[r] = -1;
  static_assert(kSampled == kGlyphSamples && kGlyphSide == kSampledGlyphSide);
  SampleLabelGlyph(image.pixels, image.width, rows, cols, inside, lo, hi, glyph);
  return 1;
}

namespace {

#if defined(__SSE2__)
// Ink and edge pixels of the glyph, sixteen columns at a time: a pixel of
// rows and columns 1-62 is an edge when it is ink and not all four of its
// neighbours are. Any non-zero byte is ink.
void CountInkAndEdges(const uint8_t* glyph, int* ink, int* edge) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi8(1);
  __m128i ink_sum = zero;
  for (int i = 0; i < kGlyphBytes; i += 16)
    ink_sum = _mm_add_epi64(ink_sum, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(glyph + i)), zero));
  // Columns 1-62 of a row in four blocks, the last one columns 47-62 with
  // 47 and 48 masked off: no load reaches past the glyph's last byte.
  alignas(16) static constexpr uint8_t kLastBlock[16] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const __m128i last_mask = _mm_load_si128(reinterpret_cast<const __m128i*>(kLastBlock));
  auto bit = [&](const uint8_t* at) {
    return _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), one);
  };
  __m128i edge_sum = zero;
  for (int row = 1; row <= kSampled; ++row) {
    for (int col : {1, 17, 33, 47}) {
      const uint8_t* at = glyph + row * kGlyphSide + col;
      const __m128i around = _mm_and_si128(_mm_and_si128(bit(at - kGlyphSide), bit(at + kGlyphSide)),
                                           _mm_and_si128(bit(at - 1), bit(at + 1)));
      __m128i edges = _mm_andnot_si128(around, bit(at));
      if (col == 47) edges = _mm_and_si128(edges, last_mask);
      edge_sum = _mm_add_epi64(edge_sum, _mm_sad_epu8(edges, zero));
    }
  }
  *ink = _mm_cvtsi128_si32(ink_sum) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(ink_sum, ink_sum));
  *edge = _mm_cvtsi128_si32(edge_sum) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(edge_sum, edge_sum));
}
#else
void CountInkAndEdges(const uint8_t* glyph, int* ink, int* edge) {
  *ink = 0;
  *edge = 0;
  for (int i = 0; i < kGlyphBytes; ++i) *ink += glyph[i];
  for (int row = 1; row <= kSampled; ++row)
    for (int col = 1; col <= kSampled; ++col)
      if (Ink(glyph, row, col) &&
          Ink(glyph, row - 1, col) + Ink(glyph, row + 1, col) + Ink(glyph, row, col - 1) + Ink(glyph, row, col + 1) < 4)
        ++*edge;
}
#endif

}  // namespace

namespace {

// The glyph's ink as 64 rows of bits; false when a byte is neither 0 nor 1
// (such a glyph is not kept in the memo).
bool PackGlyph(const uint8_t* glyph, uint64_t* rows) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i most = zero;
  for (int r = 0; r < kGlyphSide; ++r) {
    uint64_t bits = 0;
    for (int q = 0; q < 4; ++q) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glyph + r * kGlyphSide + 16 * q));
      most = _mm_max_epu8(most, v);
      const auto white = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
      bits |= static_cast<uint64_t>(~white & 0xFFFFu) << (16 * q);
    }
    rows[r] = bits;
  }
  return _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_min_epu8(most, _mm_set1_epi8(2)), _mm_set1_epi8(1))) == 0;
#else
  for (int r = 0; r < kGlyphSide; ++r) {
    uint64_t bits = 0;
    for (int c = 0; c < kGlyphSide; ++c) {
      const uint8_t v = glyph[r * kGlyphSide + c];
      if (v > 1) return false;
      bits |= static_cast<uint64_t>(v) << c;
    }
    rows[r] = bits;
  }
  return true;
#endif
}

}  // namespace

namespace {

bool ThinStrokes(int ink, int edge) { return edge != 0 && static_cast<double>(ink) / edge < kThinStrokeRatio; }

// ThickenLatinGlyph on a glyph of 0 and 1 given also as its rows of ink
// bits: the same counts and the same pixels set, a row of bits at a time.
// Only the glyph's original ink spreads, so each row gains its own ink one
// column to the left and the next row's ink widened by a column each way.
struct InkAndEdges {
  int ink = 0, edge = 0;
};

// The glyph's ink pixels, and its edge pixels among rows and columns 1-62
// (ink whose four neighbours are not all ink).
[[gnu::always_inline]] inline InkAndEdges CountRowBits(const uint64_t* rows) {
  constexpr uint64_t kInnerColumns = 0x7FFFFFFFFFFFFFFEull;  // 1-62
  InkAndEdges n;
  n.ink = std::popcount(rows[0]) + std::popcount(rows[kGlyphSide - 1]);
  for (int row = 1; row <= kSampled; ++row) {
    const uint64_t r = rows[row];
    n.ink += std::popcount(r);
    const uint64_t around = rows[row - 1] & rows[row + 1] & (r << 1) & (r >> 1);
    n.edge += std::popcount(r & kInnerColumns & ~around);
  }
  return n;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with the processor's own bit count where it has one.
__attribute__((target("popcnt"))) InkAndEdges CountRowBitsWide(const uint64_t* rows) { return CountRowBits(rows); }
#endif

InkAndEdges CountInkAndEdgeBits(const uint64_t* rows) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("popcnt")) return CountRowBitsWide(rows);
#endif
  return CountRowBits(rows);
}

void ThickenPackedGlyph(uint8_t* glyph, const uint64_t* rows) {
  constexpr uint64_t kSpreadColumns = 0x3FFFFFFFFFFFFFFCull;  // 2-61
  const InkAndEdges counted = CountInkAndEdgeBits(rows);
  if (!ThinStrokes(counted.ink, counted.edge)) return;
  for (int row = 1; row <= kSampled - 1; ++row) {
    const uint64_t own = rows[row] & kSpreadColumns;
    const uint64_t below = row + 1 <= kSampled - 1 ? rows[row + 1] & kSpreadColumns : 0;
    const uint64_t own_spread = row >= 2 ? own >> 1 : 0;
    uint64_t added = ((below << 1) | below | (below >> 1) | own_spread) & ~rows[row];
    while (added != 0) {
      glyph[row * kGlyphSide + std::countr_zero(added)] = 1;
      added &= added - 1;
    }
  }
}

}  // namespace

void ThickenLatinGlyph(uint8_t* glyph) {
  uint64_t rows[kGlyphSide];
  if (PackGlyph(glyph, rows)) return ThickenPackedGlyph(glyph, rows);
  int ink = 0;
  int edge = 0;
  CountInkAndEdges(glyph, &ink, &edge);
  if (!ThinStrokes(ink, edge)) return;
  // Pixels set here lie behind the scan: only the original ink spreads.
  for (int row = 2; row <= kSampled - 1; ++row)
    for (int col = 2; col <= kSampled - 1; ++col)
      if (Ink(glyph, row, col)) {
        uint8_t* above = glyph + (row - 1) * kGlyphSide + col;
        above[-1] = above[0] = above[1] = 1;
        glyph[row * kGlyphSide + col - 1] = 1;
      }
}

void LatinFeatureBlock(const uint8_t* glyph, uint8_t* features) {
  mirrit::shared::Glyph g;
  std::memcpy(g.data(), glyph, kGlyphBytes);
  mirrit::shared::ExtractContourFeatures(
      g, std::span<uint8_t, mirrit::shared::kContourFeatureCount>(features, mirrit::shared::kContourFeatureCount));
  // Each 4 x 4 block's ink, kept to its low 8 bits as byte additions do.
  uint8_t* density = features + kContourFeatures;
#if defined(__SSE2__)
  // Four rows added byte by byte, then each run of four bytes summed into
  // the low byte of its 32-bit lane: sums modulo 256 throughout, the same
  // low bits as adding the sixteen pixels one by one.
  const __m128i low_byte = _mm_set1_epi32(0xFF);
  for (int band = 0; band < kGlyphSide / 4; ++band) {
    const uint8_t* rows = glyph + 4 * band * kGlyphSide;
    __m128i sums[4];
    for (int q = 0; q < 4; ++q) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + 16 * q));
      for (int r = 1; r < 4; ++r)
        v = _mm_add_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + r * kGlyphSide + 16 * q)));
      v = _mm_add_epi8(v, _mm_srli_epi32(v, 8));
      v = _mm_add_epi8(v, _mm_srli_epi32(v, 16));
      sums[q] = _mm_and_si128(v, low_byte);
    }
    const __m128i words = _mm_packs_epi32(sums[0], sums[1]);
    const __m128i more = _mm_packs_epi32(sums[2], sums[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(density + 16 * band), _mm_packus_epi16(words, more));
  }
#else
  for (int band = 0; band < kGlyphSide / 4; ++band) {
    const uint8_t* rows = glyph + 4 * band * kGlyphSide;
    for (int block = 0; block < kGlyphSide / 4; ++block) {
      unsigned sum = 0;
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) sum += rows[r * kGlyphSide + 4 * block + c];
      density[16 * band + block] = static_cast<uint8_t>(sum);
    }
  }
#endif
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define MIRRIT_AVX2_PROJECTION 1
// Thirty-two products at a time on processors with the wider registers:
// unsigned features by signed weights summed in pairs to 16 bits, which
// cannot saturate while every feature is at most 127 (the caller checks),
// then in fours to 32 bits. The same integer sum as the plain loop.
__attribute__((target("avx2"))) void ProjectWide(const uint8_t* features, const int8_t (*weights)[kLatinFeatures],
                                                 uint8_t* vector) {
  static_assert(kLatinVectorSize % 4 == 0);
  const __m256i ones = _mm256_set1_epi16(1);
  // Four outputs at a time, each block of features loaded once for them.
  for (int k = 0; k < kLatinVectorSize; k += 4) {
    __m256i acc[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                      _mm256_setzero_si256()};
    for (int m = 0; m < kLatinFeatures; m += 32) {
      const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(features + m));
      for (int i = 0; i < 4; ++i) {
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights[k + i] + m));
        acc[i] = _mm256_add_epi32(acc[i], _mm256_madd_epi16(_mm256_maddubs_epi16(f, w), ones));
      }
    }
    // Each accumulator's eight lanes summed, the four sums side by side.
    const __m256i pairs = _mm256_hadd_epi32(_mm256_hadd_epi32(acc[0], acc[1]), _mm256_hadd_epi32(acc[2], acc[3]));
    const __m128i sums = _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
    // (s >> 6) + 128 held to 0-255: saturating packs to 16 bits, then to
    // unsigned bytes, hold it there.
    const __m128i shifted = _mm_add_epi32(_mm_srai_epi32(sums, 6), _mm_set1_epi32(128));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(shifted, shifted), _mm_setzero_si128());
    const auto four = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
    std::memcpy(vector + k, &four, 4);
  }
}
#endif

}  // namespace

void ProjectLatinFeatures(const uint8_t* features, const int8_t (*weights)[kLatinFeatures], uint8_t* vector) {
#if defined(MIRRIT_AVX2_PROJECTION)
  static_assert(kLatinFeatures % 32 == 0);
  if (__builtin_cpu_supports("avx2") && *std::max_element(features, features + kLatinFeatures) <= 127) {
    ProjectWide(features, weights, vector);
    return;
  }
#endif
  for (int k = 0; k < kLatinVectorSize; ++k) {
    int32_t s = 0;
    int m = 0;
#if defined(__SSE2__)
    // Sixteen products at a time, features and weights widened to 16 bits
    // (the weights with their sign) and summed in pairs into 32-bit lanes:
    // integer arithmetic, so the sum equals the one byte by byte.
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    for (; m + 16 <= kLatinFeatures; m += 16) {
      const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(features + m));
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights[k] + m));
      const __m128i f_low = _mm_unpacklo_epi8(f, zero), f_high = _mm_unpackhi_epi8(f, zero);
      const __m128i w_low = _mm_srai_epi16(_mm_unpacklo_epi8(w, w), 8), w_high = _mm_srai_epi16(_mm_unpackhi_epi8(w, w), 8);
      acc = _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(f_low, w_low), _mm_madd_epi16(f_high, w_high)));
    }
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    s = _mm_cvtsi128_si32(acc);
#endif
    for (; m < kLatinFeatures; ++m) s += features[m] * weights[k][m];
    vector[k] = static_cast<uint8_t>(std::clamp((s >> 6) + 128, 0, 255));
  }
}

void ExtractGlyphFeatures(uint8_t* glyph, uint8_t* vector) {
  static_assert(kMemoGlyphRows == kGlyphSide && kMemoVectorSize == kLatinVectorSize);
  GlyphFeatureMemo& memo = TravelEngine().glyph_memo;
  uint64_t rows[kGlyphSide];
  const bool packed = PackGlyph(glyph, rows);
  // Callers read the glyph as it was thickened, a vector kept or not.
  if (packed)
    ThickenPackedGlyph(glyph, rows);
  else
    ThickenLatinGlyph(glyph);
  const bool kept = memo.active && packed;
  if (kept) {
    if (const uint8_t* known = FindMemoVector(memo, rows)) {
      std::memcpy(vector, known, kLatinVectorSize);
      return;
    }
  }
  uint8_t features[kLatinFeatures];
  LatinFeatureBlock(glyph, features);
  ProjectLatinFeatures(features, Tables().trained.latin_projection, vector);
  if (kept) KeepMemoVector(memo, rows, vector);
}

}  // namespace mirrit::travel
