#include "recognition/shared/glyph_features.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recognition/shared/contour_direction_table.h"

namespace mirrit::shared {
namespace {

constexpr int kCellsPerPlane = 64;
constexpr int kOrthogonalCells = 32;
constexpr int kSecondContourPlane = 4;

// The twelve scans of line position a (1..62), n = 63 - a.
struct ScanRule {
  int (*row)(int a);
  int (*col)(int a);
  int row_step, col_step;
  int (*length)(int a);
  int cell_base;
  int zone_shift;  // cell = base + (a >> zone_shift)
};

int Zero(int) { return 0; }
int Last(int) { return kGlyphSide - 1; }
int Self(int a) { return a; }
int Full(int) { return 32; }
int HalfA(int a) { return a / 2; }
int HalfN(int a) { return (63 - a) / 2; }

constexpr ScanRule kScanRules[] = {
    {.row = Self, .col = Zero, .row_step = 0, .col_step = 1, .length = Full, .cell_base = 0, .zone_shift = 3},
    {.row = Self, .col = Last, .row_step = 0, .col_step = -1, .length = Full, .cell_base = 8, .zone_shift = 3},
    {.row = Zero, .col = Self, .row_step = 1, .col_step = 0, .length = Full, .cell_base = 16, .zone_shift = 3},
    {.row = Last, .col = Self, .row_step = -1, .col_step = 0, .length = Full, .cell_base = 24, .zone_shift = 3},
    {.row = Self, .col = Last, .row_step = 1, .col_step = -1, .length = HalfN, .cell_base = 32, .zone_shift = 4},
    {.row = Zero, .col = Self, .row_step = 1, .col_step = -1, .length = HalfA, .cell_base = 36, .zone_shift = 4},
    {.row = Self, .col = Zero, .row_step = -1, .col_step = 1, .length = HalfA, .cell_base = 40, .zone_shift = 4},
    {.row = Last, .col = Self, .row_step = -1, .col_step = 1, .length = HalfN, .cell_base = 44, .zone_shift = 4},
    {.row = Self, .col = Zero, .row_step = 1, .col_step = 1, .length = HalfN, .cell_base = 48, .zone_shift = 4},
    {.row = Zero, .col = Self, .row_step = 1, .col_step = 1, .length = HalfN, .cell_base = 52, .zone_shift = 4},
    {.row = Self, .col = Last, .row_step = -1, .col_step = -1, .length = HalfA, .cell_base = 56, .zone_shift = 4},
    {.row = Last, .col = Self, .row_step = -1, .col_step = -1, .length = HalfA, .cell_base = 60, .zone_shift = 4},
};

// The glyph's ink as 64-bit lines in four directions: rows (bit = column),
// columns, diagonals (index row - column + 63) and anti-diagonals (index
// row + column), the last three with bit = row.
enum class LineFamily : std::uint8_t { kRow, kColumn, kDiagonal, kAntiDiagonal };

constexpr int kDiagonalLines = 2 * kGlyphSide - 1;
// Where each family's lines start among the words of InkLines.
constexpr int kFirstWord[4] = {0, kGlyphSide, 2 * kGlyphSide, 2 * kGlyphSide + kDiagonalLines};
constexpr int kInkWords = 2 * kGlyphSide + 2 * kDiagonalLines;

struct InkLines {
  std::array<std::uint64_t, kInkWords> words;
  std::uint64_t* Family(LineFamily f) { return words.data() + kFirstWord[static_cast<int>(f)]; }
};

std::uint64_t RowInk(const std::uint8_t* row) {
  std::uint64_t ink = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int q = 0; q < 4; ++q) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * q));
    const auto white = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
    ink |= static_cast<std::uint64_t>(~white & 0xFFFFu) << (16 * q);
  }
#else
  for (int c = 0; c < kGlyphSide; ++c) ink |= static_cast<std::uint64_t>(row[c] != 0) << c;
#endif
  return ink;
}

// Transposes a 64 x 64 bit matrix in place: bit c of word r goes to bit r
// of word c (blocks of 32, 16, ... exchanged across the diagonal).
#if defined(__SSE2__)
// Two words at a time: the pairs k, k + j of a level lie in runs of j
// words, and for j = 1 the two words of a pair share one register.
void Transpose64(std::uint64_t* a) {
  std::uint64_t mask = 0x00000000FFFFFFFFull;
  for (int j = 32; j > 1; j >>= 1, mask ^= mask << j) {
    const __m128i m = _mm_set1_epi64x(static_cast<long long>(mask));
    const __m128i shift = _mm_cvtsi32_si128(j);
    for (int base = 0; base < kGlyphSide; base += 2 * j)
      for (int k = base; k < base + j; k += 2) {
        auto* low = reinterpret_cast<__m128i*>(a + k);
        auto* high = reinterpret_cast<__m128i*>(a + k + j);
        const __m128i x = _mm_loadu_si128(low), y = _mm_loadu_si128(high);
        const __m128i t = _mm_and_si128(_mm_xor_si128(_mm_srl_epi64(x, shift), y), m);
        _mm_storeu_si128(low, _mm_xor_si128(x, _mm_sll_epi64(t, shift)));
        _mm_storeu_si128(high, _mm_xor_si128(y, t));
      }
  }
  // j = 1: words k and k + 1 in the low and high lane.
  const __m128i m = _mm_set1_epi64x(static_cast<long long>(mask));
  for (int k = 0; k < kGlyphSide; k += 2) {
    auto* pair = reinterpret_cast<__m128i*>(a + k);
    const __m128i v = _mm_loadu_si128(pair);
    const __m128i swapped = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128i t = _mm_and_si128(_mm_xor_si128(_mm_srli_epi64(v, 1), swapped), m);  // low lane
    _mm_storeu_si128(pair, _mm_xor_si128(v, _mm_unpacklo_epi64(_mm_slli_epi64(t, 1), t)));
  }
}
#if defined(__x86_64__) && defined(__GNUC__)
#define MIRRIT_WIDE_TRANSPOSE 1
// Four words at a time on processors with the wider registers: for j of 4
// and more the pairs k, k + j lie in runs of four; for j = 2 the two pairs
// of four words share one register (its halves swapped), for j = 1 each
// 128-bit lane holds one pair as the narrower way's j = 1 does.
__attribute__((target("avx2"))) void Transpose64Wide(std::uint64_t* a) {
  std::uint64_t mask = 0x00000000FFFFFFFFull;
  for (int j = 32; j > 2; j >>= 1, mask ^= mask << j) {
    const __m256i m = _mm256_set1_epi64x(static_cast<long long>(mask));
    const __m128i shift = _mm_cvtsi32_si128(j);
    for (int base = 0; base < kGlyphSide; base += 2 * j)
      for (int k = base; k < base + j; k += 4) {
        auto* low = reinterpret_cast<__m256i*>(a + k);
        auto* high = reinterpret_cast<__m256i*>(a + k + j);
        const __m256i x = _mm256_loadu_si256(low), y = _mm256_loadu_si256(high);
        const __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srl_epi64(x, shift), y), m);
        _mm256_storeu_si256(low, _mm256_xor_si256(x, _mm256_sll_epi64(t, shift)));
        _mm256_storeu_si256(high, _mm256_xor_si256(y, t));
      }
  }
  // j = 2: words k, k + 1 in the low half, k + 2, k + 3 in the high half.
  {
    const __m256i m = _mm256_set1_epi64x(static_cast<long long>(mask));
    for (int k = 0; k < kGlyphSide; k += 4) {
      auto* four = reinterpret_cast<__m256i*>(a + k);
      const __m256i v = _mm256_loadu_si256(four);
      const __m256i swapped = _mm256_permute4x64_epi64(v, _MM_SHUFFLE(1, 0, 3, 2));
      const __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi64(v, 2), swapped), m);  // low half
      const __m256i moved = _mm256_permute4x64_epi64(t, _MM_SHUFFLE(1, 0, 1, 0));  // t in both halves
      _mm256_storeu_si256(four, _mm256_xor_si256(v, _mm256_blend_epi32(_mm256_slli_epi64(moved, 2), moved, 0xF0)));
    }
    mask ^= mask << 1;
  }
  // j = 1: words k and k + 1 in the low and high word of each lane.
  const __m256i m = _mm256_set1_epi64x(static_cast<long long>(mask));
  for (int k = 0; k < kGlyphSide; k += 4) {
    auto* four = reinterpret_cast<__m256i*>(a + k);
    const __m256i v = _mm256_loadu_si256(four);
    const __m256i swapped = _mm256_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    const __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi64(v, 1), swapped), m);  // low words
    _mm256_storeu_si256(four, _mm256_xor_si256(v, _mm256_unpacklo_epi64(_mm256_slli_epi64(t, 1), t)));
  }
}
#endif
#else
void Transpose64(std::uint64_t* a) {
  std::uint64_t mask = 0x00000000FFFFFFFFull;
  for (int j = 32; j != 0; j >>= 1, mask ^= mask << j) {
    for (int k = 0; k < kGlyphSide; k = ((k | j) + 1) & ~j) {
      const std::uint64_t t = ((a[k] >> j) ^ a[k | j]) & mask;
      a[k] ^= t << j;
      a[k | j] ^= t;
    }
  }
}
#endif

// The transpose the processor runs fastest, the same bits either way.
void TransposeBits(std::uint64_t* a) {
#if defined(MIRRIT_WIDE_TRANSPOSE)
  if (__builtin_cpu_supports("avx2")) return Transpose64Wide(a);
#endif
  Transpose64(a);
}

// The four families from the rows by bit-matrix transposes. For the two
// diagonal families each row is first shifted into a 128-bit row so that
// its pixels line up by their diagonal: pixel (r, c) at bit c + 63 - r for
// the diagonals (index r - c + 63 = 126 - that bit) and at bit r + c for
// the anti-diagonals; the transposed low and high halves are those lines.
void FillInkLines(const Glyph& g, InkLines& lines) {
  std::uint64_t* rows = lines.Family(LineFamily::kRow);
  std::uint64_t* columns = lines.Family(LineFamily::kColumn);
  std::uint64_t* diagonals = lines.Family(LineFamily::kDiagonal);
  std::uint64_t* anti_diagonals = lines.Family(LineFamily::kAntiDiagonal);
  for (int r = 0; r < kGlyphSide; ++r) rows[r] = RowInk(g.data() + r * kGlyphSide);
  std::copy(rows, rows + kGlyphSide, columns);
  TransposeBits(columns);
  std::uint64_t low[kGlyphSide], high[kGlyphSide];
  for (int r = 0; r < kGlyphSide; ++r) {
    const int shift = kGlyphSide - 1 - r;
    low[r] = rows[r] << shift;
    high[r] = shift == 0 ? 0 : rows[r] >> (kGlyphSide - shift);
  }
  TransposeBits(low);
  TransposeBits(high);
  for (int k = 0; k < kDiagonalLines; ++k) {
    const int bit = 2 * kGlyphSide - 2 - k;
    diagonals[k] = bit < kGlyphSide ? low[bit] : high[bit - kGlyphSide];
  }
  for (int r = 0; r < kGlyphSide; ++r) {
    low[r] = rows[r] << r;
    high[r] = r == 0 ? 0 : rows[r] >> (kGlyphSide - r);
  }
  TransposeBits(low);
  TransposeBits(high);
  for (int k = 0; k < kDiagonalLines; ++k) anti_diagonals[k] = k < kGlyphSide ? low[k] : high[k - kGlyphSide];
}

// One scan line as a stretch lo..hi of one ink line, walked from lo up or
// from hi down, and its cell.
struct ScanLine {
  LineFamily family;
  bool downward;
  int index;
  int lo, hi;
  int cell;
};

ScanLine MakeScanLine(const ScanRule& r, int a) {
  const int row = r.row(a), col = r.col(a), length = r.length(a);
  ScanLine s{.family = LineFamily::kRow, .downward = false, .index = row, .lo = col, .hi = col, .cell = 0};
  int step = r.col_step;
  if (r.row_step != 0) {
    step = r.row_step;
    s.lo = s.hi = row;
    if (r.col_step == 0) {
      s.family = LineFamily::kColumn;
      s.index = col;
    } else if (r.col_step == r.row_step) {
      s.family = LineFamily::kDiagonal;
      s.index = row - col + kGlyphSide - 1;
    } else {
      s.family = LineFamily::kAntiDiagonal;
      s.index = row + col;
    }
  }
  s.downward = step < 0;
  if (s.downward)
    s.lo -= length - 1;
  else
    s.hi += length - 1;
  s.cell = r.cell_base + (a >> r.zone_shift);
  return s;
}

std::uint64_t BitsFrom(int lo) { return ~std::uint64_t{0} << lo; }
std::uint64_t BitsUpTo(int hi) { return ~std::uint64_t{0} >> (kGlyphSide - 1 - hi); }

// A scan line ready to walk: its ink line's word, its stretch as a mask,
// the glyph byte of its bit p at base + p x step, and its cell.
struct WalkPlan {
  std::uint64_t stretch;
  std::int16_t word;
  std::int16_t base;
  std::int16_t step;
  std::int16_t cell;
};

WalkPlan PlanOf(const ScanLine& s) {
  WalkPlan w{.stretch = BitsFrom(s.lo) & BitsUpTo(s.hi),
             .word = static_cast<std::int16_t>(kFirstWord[static_cast<int>(s.family)] + s.index),
             .base = 0,
             .step = 0,
             .cell = static_cast<std::int16_t>(s.cell)};
  // Bit p of a row is its column; of the other families, the row p at
  // column index, p - (index - 63) and index - p.
  switch (s.family) {
    case LineFamily::kRow:
      w.base = static_cast<std::int16_t>(s.index * kGlyphSide);
      w.step = 1;
      break;
    case LineFamily::kColumn:
      w.base = static_cast<std::int16_t>(s.index);
      w.step = kGlyphSide;
      break;
    case LineFamily::kDiagonal:
      w.base = static_cast<std::int16_t>(kGlyphSide - 1 - s.index);
      w.step = kGlyphSide + 1;
      break;
    case LineFamily::kAntiDiagonal:
      w.base = static_cast<std::int16_t>(s.index);
      w.step = kGlyphSide - 1;
      break;
  }
  return w;
}

// Every scan line that examines a pixel, those walked upwards and those
// walked downwards apart; built once. The counts are sums, so the order the
// lines are walked in does not change them.
struct WalkPlans {
  std::vector<WalkPlan> upward, downward;
};

const WalkPlans& Plans() {
  static const WalkPlans plans = [] {
    WalkPlans out;
    for (int a = 1; a <= kGlyphSampled; ++a)
      for (const ScanRule& r : kScanRules) {
        if (r.length(a) <= 0) continue;
        const ScanLine s = MakeScanLine(r, a);
        (s.downward ? out.downward : out.upward).push_back(PlanOf(s));
      }
    return out;
  }();
  return plans;
}

// The 8-neighbourhood code of the pixel at `p` (see the direction table).
inline int NeighbourhoodCode(const std::uint8_t* p) {
  constexpr int w = kGlyphSide;
  if constexpr (std::endian::native == std::endian::little) {
    // Three reads of four bytes instead of eight of one: the eight
    // neighbours (each 0 or 1) moved into the eight bytes of one word, the
    // first neighbour lowest, whose product with the constant below holds
    // each byte i at bit 7 - i of its top byte, every other partial
    // product at a place of its own lower down, so nothing carries.
    std::uint32_t above, beside, below;
    std::memcpy(&above, p - w - 1, 4);   // p[-w-1], p[-w], p[-w+1] (and p[-w+2])
    std::memcpy(&beside, p - 1, 4);      // p[-1], p itself, p[1] (and p[2])
    std::memcpy(&below, p + w - 2, 4);   // (p[w-2]) p[w-1], p[w], p[w+1]
    const std::uint64_t bytes = (above & 0xFFFFFFu) | static_cast<std::uint64_t>(beside & 0xFFu) << 24 |
                                static_cast<std::uint64_t>(beside & 0xFF0000u) << 16 |
                                static_cast<std::uint64_t>(below & 0xFFFFFF00u) << 32;
    return static_cast<int>((bytes * 0x8040201008040201ull) >> 56);
  }
  return p[-w - 1] << 7 | p[-w] << 6 | p[-w + 1] << 5 | p[-1] << 4 | p[1] << 3 | p[w - 1] << 2 | p[w] << 1 | p[w + 1];
}

// Per neighbourhood code, its four direction counts as the four bytes of a
// 32-bit word (horizontal lowest), so that one addition counts them all.
const std::array<std::uint32_t, 256>& PackedDirections() {
  static const std::array<std::uint32_t, 256> packed = [] {
    std::array<std::uint32_t, 256> out{};
    for (int code = 0; code < 256; ++code)
      for (int d = 0; d < 4; ++d) out[code] |= static_cast<std::uint32_t>(ContourDirectionTable[d][code]) << (8 * d);
    return out;
  }();
  return packed;
}

// The counts of each cell's first four planes, then of its second four,
// each as one 32-bit word of four bytes; a byte holds at most the 16 scan
// lines of a zone, so additions never carry into the next plane.
using CellCounts = std::array<std::array<std::uint32_t, 2>, kCellsPerPlane>;

}  // namespace

void ExtractContourFeatures(const Glyph& glyph, std::span<std::uint8_t, kContourFeatureCount> features) {
  // The first ink pixel of each scan line counts for the first contour
  // planes; the first ink pixel after a white one behind it for the second.
  InkLines lines;
  FillInkLines(glyph, lines);
  const std::uint64_t* words = lines.words.data();
  CellCounts counts{};
  const std::array<std::uint32_t, 256>& packed = PackedDirections();
  const std::uint8_t* g = glyph.data();
  const auto add = [&](const WalkPlan& w, int p, int group) {
    counts[w.cell][group] += packed[NeighbourhoodCode(g + w.base + p * w.step)];
  };
  const WalkPlans& plans = Plans();
  for (const WalkPlan& w : plans.upward) {
    const std::uint64_t line = words[w.word];
    const std::uint64_t ink = line & w.stretch;
    if (ink == 0) continue;
    const int first = std::countr_zero(ink);
    add(w, first, 0);
    const std::uint64_t white = ~line & w.stretch & BitsFrom(first);
    if (white == 0) continue;
    const std::uint64_t further = ink & BitsFrom(std::countr_zero(white));
    if (further != 0) add(w, std::countr_zero(further), 1);
  }
  for (const WalkPlan& w : plans.downward) {
    const std::uint64_t line = words[w.word];
    const std::uint64_t ink = line & w.stretch;
    if (ink == 0) continue;
    // Walking down, the highest bits come first.
    const int first = kGlyphSide - 1 - std::countl_zero(ink);
    add(w, first, 0);
    const std::uint64_t white = ~line & w.stretch & BitsUpTo(first);
    if (white == 0) continue;
    const std::uint64_t further = ink & BitsUpTo(kGlyphSide - 1 - std::countl_zero(white));
    if (further != 0) add(w, kGlyphSide - 1 - std::countl_zero(further), 1);
  }
  for (int plane = 0; plane < 8; ++plane)
    for (int cell = 0; cell < kCellsPerPlane; ++cell) {
      const auto count = static_cast<std::uint8_t>(counts[cell][plane / 4] >> (8 * (plane % 4)));
      features[plane * kCellsPerPlane + cell] = static_cast<std::uint8_t>(cell < kOrthogonalCells ? 2 * count : count);
    }
}

void ExtractDensityFeatures(const Glyph& glyph, std::span<std::uint8_t, kDensityFeatureCount> features) {
#if defined(__SSE2__)
  // Four blocks at a time: the band's four rows added as 16-bit columns,
  // then pairs of columns, then pairs of pairs.
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi16(1);
  const auto blocks = [&](__m128i columns, int at) {
    const __m128i pairs = _mm_madd_epi16(columns, ones);
    const __m128i quads = _mm_add_epi32(pairs, _mm_srli_epi64(pairs, 32));
    features[at] = static_cast<std::uint8_t>(2 * static_cast<unsigned>(_mm_cvtsi128_si32(quads)));
    features[at + 1] = static_cast<std::uint8_t>(2 * static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(quads, 8))));
  };
  for (int band = 0; band < kGlyphSide / 4; ++band) {
    const std::uint8_t* rows = glyph.data() + 4 * band * kGlyphSide;
    for (int q = 0; q < kGlyphSide / 16; ++q) {
      __m128i low = zero, high = zero;
      for (int r = 0; r < 4; ++r) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + r * kGlyphSide + 16 * q));
        low = _mm_add_epi16(low, _mm_unpacklo_epi8(v, zero));
        high = _mm_add_epi16(high, _mm_unpackhi_epi8(v, zero));
      }
      blocks(low, 16 * band + 4 * q);
      blocks(high, 16 * band + 4 * q + 2);
    }
  }
#else
  for (int band = 0; band < kGlyphSide / 4; ++band) {
    const std::uint8_t* rows = glyph.data() + 4 * band * kGlyphSide;
    for (int block = 0; block < kGlyphSide / 4; ++block) {
      // The feature keeps the low 8 bits, as adding byte by byte did.
      unsigned sum = 0;
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) sum += rows[r * kGlyphSide + 4 * block + c];
      features[16 * band + block] = static_cast<std::uint8_t>(2 * sum);
    }
  }
#endif
}

void ExtractGlyphFeatures(const Glyph& glyph, FeatureBlock& features) {
  ExtractContourFeatures(glyph, std::span<std::uint8_t, kContourFeatureCount>(features.data(), kContourFeatureCount));
  ExtractDensityFeatures(glyph, std::span<std::uint8_t, kDensityFeatureCount>(features.data() + kContourFeatureCount,
                                                                              kDensityFeatureCount));
}

}  // namespace mirrit::shared
