#include "recognition/travel/characters/label_glyph_sampling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirrit::travel {
namespace {

// Source columns read at once into a row's ink: wider spans (a glyph
// sampled from a box several times wider than 62) read each sample alone.
constexpr int kSpanRoom = 512;

// The values that hold a label in lo..hi, as 16-bit values: a pixel v
// holds one exactly when v - first, taken as unsigned 16 bits, is at most
// range (a value below first wraps past every range).
struct HeldValues {
  uint16_t first = 0;
  uint16_t range = 0;
  bool any = false;
};
HeldValues HeldBy(int lo, int hi) {
  const int first = std::max(lo + 1, static_cast<int>(INT16_MIN));
  const int last = std::min(hi + 1, static_cast<int>(INT16_MAX));
  if (last < first) return {};
  return {static_cast<uint16_t>(first), static_cast<uint16_t>(last - first), true};
}
bool Held(int16_t value, HeldValues held) {
  return static_cast<uint16_t>(static_cast<uint16_t>(value) - held.first) <= held.range;
}

// Ink of `count` pixels from `from` on.
void RowInk(const int16_t* from, int count, HeldValues held, uint8_t* ink) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i vfirst = _mm_set1_epi16(static_cast<int16_t>(held.first));
  const __m128i vrange = _mm_set1_epi16(static_cast<int16_t>(held.range));
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi8(1);
  for (; x + 16 <= count; x += 16) {
    const __m128i a = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), vfirst);
    const __m128i b = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 8)), vfirst);
    // Zero beyond the range: the pixel holds such a label.
    const __m128i in_a = _mm_cmpeq_epi16(_mm_subs_epu16(a, vrange), zero);
    const __m128i in_b = _mm_cmpeq_epi16(_mm_subs_epu16(b, vrange), zero);
    const __m128i bytes = _mm_and_si128(_mm_packs_epi16(in_a, in_b), one);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ink + x), bytes);
  }
#endif
  for (; x < count; ++x) ink[x] = Held(from[x], held) ? 1 : 0;
}

#if defined(__x86_64__) || defined(__i386__)
// A row's samples picked from at most 64 ink bytes by byte shuffles, the
// 62 samples (and two white bytes after them) sixteen at a time: block b's
// byte j takes ink byte at[16b + j] from the sixteen of table t holding it
// (index 0x80, white, in every other table).
constexpr int kShuffledSpan = 64;
struct ShufflePlan {
  alignas(16) uint8_t pick[4][4][16];  // block, table, byte
  int tables = 0;
};

void PlanShuffles(const int* at, int span, ShufflePlan* plan) {
  plan->tables = (span + 15) / 16;
  for (int b = 0; b < 4; ++b)
    for (int t = 0; t < 4; ++t)
      for (int j = 0; j < 16; ++j) {
        const int c = 16 * b + j;
        const int from = c < kGlyphSamples && at[c] < span ? at[c] - 16 * t : -1;
        plan->pick[b][t][j] = from >= 0 && from < 16 ? static_cast<uint8_t>(from) : 0x80;
      }
}

// Writes 64 bytes from `out` on: the 62 samples, then two white bytes.
__attribute__((target("ssse3"))) void PickSamples(const uint8_t* ink, const ShufflePlan& plan, uint8_t* out) {
  __m128i table[4];
  for (int t = 0; t < plan.tables; ++t) table[t] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ink + 16 * t));
  for (int b = 0; b < 4; ++b) {
    __m128i bytes = _mm_setzero_si128();
    for (int t = 0; t < plan.tables; ++t)
      bytes = _mm_or_si128(bytes, _mm_shuffle_epi8(table[t], _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                                 plan.pick[b][t]))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * b), bytes);
  }
}

bool CanShuffle() {
  static const bool can = __builtin_cpu_supports("ssse3");
  return can;
}
#endif

}  // namespace

void SampleLabelGlyph(const int16_t* image, int stride, const int* rows, const int* cols, const uint8_t* inside,
                      int lo, int hi, uint8_t* glyph) {
  const HeldValues held = HeldBy(lo, hi);
  if (!held.any) return;
  int span_first = 0, span_last = -1;
  for (int c = 0; c < kGlyphSamples; ++c) {
    if (inside != nullptr && inside[c] == 0) continue;
    if (span_last < span_first) {
      span_first = span_last = cols[c];
    } else {
      span_first = std::min(span_first, cols[c]);
      span_last = std::max(span_last, cols[c]);
    }
  }
  if (span_last < span_first) return;  // no column inside
  const int span = span_last - span_first + 1;
  // Each sample's place in the row's ink; outside columns read the white
  // entry after the span.
  int at[kGlyphSamples];
  for (int c = 0; c < kGlyphSamples; ++c)
    at[c] = inside != nullptr && inside[c] == 0 ? span : cols[c] - span_first;
  uint8_t ink[kSpanRoom + 1];
  ink[std::min(span, kSpanRoom)] = 0;
#if defined(__x86_64__) || defined(__i386__)
  ShufflePlan plan;
  const bool shuffled = span <= kShuffledSpan && CanShuffle();
  if (shuffled) {
    PlanShuffles(at, span, &plan);
    std::memset(ink, 0, kShuffledSpan);  // the tables' bytes past the span
  }
#endif
  const uint8_t* previous = nullptr;
  int previous_row = -1;
  for (int r = 0; r < kGlyphSamples; ++r) {
    if (rows[r] < 0) continue;
    uint8_t* out = glyph + (r + 1) * kSampledGlyphSide + 1;
    if (previous != nullptr && rows[r] == previous_row) {
      std::memcpy(out, previous, kGlyphSamples);
      continue;
    }
    const int16_t* line = image + static_cast<long>(rows[r]) * stride;
    if (span <= kSpanRoom) {
      RowInk(line + span_first, span, held, ink);
#if defined(__x86_64__) || defined(__i386__)
      if (shuffled) {
        PickSamples(ink, plan, out);
        previous = out;
        previous_row = rows[r];
        continue;
      }
#endif
      for (int c = 0; c < kGlyphSamples; ++c) out[c] = ink[at[c]];
    } else {
      for (int c = 0; c < kGlyphSamples; ++c)
        out[c] = at[c] < span && Held(line[cols[c]], held) ? 1 : 0;
    }
    previous = out;
    previous_row = rows[r];
  }
}

}  // namespace mirrit::travel
